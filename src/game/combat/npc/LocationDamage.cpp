/*
 * Passes a hit on one body part to the CharacterDamage held by its AI, then reads the hit points
 * left to decide whether a head-shot sound, and perhaps bullet time, follows. OnEnable re-arms
 * that effect and caches the part's own Rigidbody, which goes along with the hit as the body to
 * push. Apart from damage, a collision with a part whose AI is disabled makes the two colliders
 * ignore each other.
 */
#include "game/combat/npc/LocationDamage.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/PlayAudioAtPos.h"
#include "game/combat/npc/PlayerSide.h"

namespace {
constexpr float kHeadShotReach = 15.0f;  // m: farther shooters get no head-shot effect
}

void LocationDamage::OnEnable() {
    headShotState = false;
    myTransform = &transform();
    thisRigidBody = GetComponent<Rigidbody>();
}

void LocationDamage::ApplyDamage(float damage, const glm::vec3& attackDir,
                                 const glm::vec3& attackerPos, Transform* attacker, bool isPlayer,
                                 bool isExplosion) {
    CharacterDamage* owner = AIComponent ? AIComponent->CharacterDamageComponent : nullptr;
    if (!owner) {
        Log::Debug(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main "
            "AI script component, please set reference in inspector.");
        return;
    }
    if (!isPlayer) {
        owner->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion,
                           thisRigidBody, damageForce);
        return;
    }
    // With damageMultiplier 4, a player's hit of 25 reaches the owner as 100. The call must come
    // before the head-shot test, which reads the hit points this hit has left.
    owner->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true,
                       isExplosion, thisRigidBody, damageForce);
    if (headShot && !headShotState && owner->hitPoints <= 0.0f &&
        Vec3::Distance(attackerPos, transform().position()) < kHeadShotReach && !isExplosion) {
        PlayAudioAtPos::PlayClipAt(headShot, transform().position(), 0.6f, 0.0f, 1.0f, 1.0f,
                                   500.0f);
        if (Random::value() <= sloMoKillChance)
            PlayerSide::ActivateBulletTime(PlayerSide::FindVitals(AIComponent->playerObj),
                                           sloMoTime);
        headShotState = true;
    }
}

void LocationDamage::OnCollisionEnter(const Collision& collision) {
    if (!AIComponent || !AIComponent->enabled() || !collision.collider) return;
    auto* other = collision.collider->GetComponent<LocationDamage>();
    // Goes on only when this part's AI is enabled and the other's is not, so two active NPCs keep
    // colliding.
    if (!other || !other->AIComponent || other->AIComponent->enabled()) return;
    Collider* mine = nullptr;
    // The contact tells which collider touched; GetComponent is the fallback when there is no
    // contact or it names none.
    if (!collision.contacts.empty()) mine = collision.contacts.front().thisCollider;
    if (!mine) mine = GetComponent<Collider>();
    if (mine && mine != collision.collider) Physics::IgnoreCollision(*mine, *collision.collider);
}
