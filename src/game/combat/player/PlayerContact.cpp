/*
 * Goes from a collider to the body that owns it, then to the walker, and accepts the walker only
 * if the collider is its capsule.
 */
#include "game/combat/player/PlayerContact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"

namespace PlayerContact {
FPSRigidBodyWalker* Walker(Collider& other) {
    if (!other.CompareTag("Player")) return nullptr;
    Rigidbody* body = other.attachedRigidbody();
    // A collider on a child object belongs to its rigid body's object, where the walker is looked
    // for.
    GameObject& owner = body ? body->gameObject() : other.gameObject();
    FPSRigidBodyWalker* walker = owner.GetComponent<FPSRigidBodyWalker>();
    // Both sides are compared as Collider pointers; this is what rejects the player's other
    // colliders.
    if (!walker || static_cast<Collider*>(walker->capsule) != &other) return nullptr;
    return walker;
}

FPSPlayer* Player(Collider& other) {
    FPSRigidBodyWalker* walker = Walker(other);
    return walker ? walker->GetComponent<FPSPlayer>() : nullptr;
}
}  // namespace PlayerContact
