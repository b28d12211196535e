/*
 * Switches a group of bodies between kinematic and dynamic by setting each one's flag, and
 * remembers the last switch in limp_.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

Ragdoll Ragdoll::Of(GameObject& root) {
    return Ragdoll(root.GetComponentsInChildren<Rigidbody>());
}

void Ragdoll::FollowAnimation() {
    for (Rigidbody* b : bodies_) b->SetIsKinematic(true);
    limp_ = false;
}

void Ragdoll::GoLimp() {
    for (Rigidbody* b : bodies_) b->SetIsKinematic(false);
    limp_ = true;
}
