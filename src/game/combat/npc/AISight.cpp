// The AI's senses: hearing the player's gunfire, the sight ray along searchMask, the behind
// test, and the shared first part of a guard or patrol cycle.
#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/PlayerSide.h"

namespace {
constexpr float kBlindAfterSpawn = 1.0f;   // s an NPC neither sees nor hears after starting
constexpr float kDropQuiet = 2.5f;         // s after dropping an object the player is not heard
constexpr float kShotHeardFor = 2.0f;      // s a shot stays audible
constexpr float kSearchTime = 6.0f;        // s an NPC that heard something keeps searching
constexpr float kProvokedTime = 6.0f;      // s after a hit the NPC is alert
constexpr float kBehindDot = -0.45f;       // facing·direction below this: the player is behind
constexpr float kLeanReach = 2.0f;         // m: nearer than this a leaning player is seen whole
constexpr float kLeanThreshold = 0.1f;     // |leanAmt| above this counts as leaning
constexpr float kAlertRangeFactor = 6.0f;  // detection range multiplier after a hit
}  // namespace

// Blind just after spawning; a target that has gone is dropped. True when there is nothing to
// look for this time.
bool AI::SightReset(float now) {
    if (now < spawnTime + kBlindAfterSpawn) {
        targetVisible = false;
        return true;
    }
    if ((TargetAIComponent && !TargetAIComponent->isActiveAndEnabled()) ||
        (target && !target->gameObject().activeInHierarchy())) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        heardTarget = false;
        return true;
    }
    return false;
}

// The player's side of the sight test: a shot the soldier hears turns it to the player (true:
// it heard one, and looks no further this time), a hunt targets the player, and near enough a
// leaning player is aimed at through the lean object.
bool AI::ListenForPlayer(float now, Collider* capsule, Transform* lean, const glm::vec3& eye) {
    const float quarter = PlayerSide::CapsuleHeight(capsule) * 0.25f;
    const glm::vec3 chest = playerTransform->position() + upVec * quarter;
    const float d = Vec3::Distance(eye, chest);
    const bool onPlayerSide = !target || target == playerTransform || (lean && target == lean);
    if (!heardPlayer && !huntPlayer && PlayerSide::DropTime(FPSWalker) + kDropQuiet < now &&
        d < listenRange && onPlayerSide) {
        WeaponBehaviorComponent = PlayerSide::CurrentWeapon(PlayerWeaponsComponent);
        if (WeaponBehaviorComponent &&
            PlayerSide::ShootStartTime(WeaponBehaviorComponent) + kShotHeardFor > now &&
            !PlayerSide::SilentShots(WeaponBehaviorComponent)) {
            if (lean && target == lean) {
                targetEyeHeight = 0.0f;
                pursueTarget = true;
            } else {
                target = playerTransform;
                TargetAIComponent = nullptr;
                targetEyeHeight = quarter;
            }
            timeout = now + kSearchTime;
            heardPlayer = true;
            targetVisible = false;
            return true;
        }
    }
    if (huntPlayer) {
        target = playerTransform;
        TargetAIComponent = nullptr;
        targetEyeHeight = quarter;
    }
    if (d < attackRangeAmt) {
        const float leaning = std::fabs(PlayerSide::LeanAmt(FPSWalker));
        if (lean && d > kLeanReach && leaning > kLeanThreshold && target == playerTransform &&
            (attackedTime + kProvokedTime > now || heardPlayer)) {
            target = lean;
            targetEyeHeight = 0.0f;
        }
        if (lean && (d < kLeanReach || leaning < kLeanThreshold) && target == lean) {
            target = playerTransform;
            targetEyeHeight = quarter;
        }
    }
    return false;
}

// Whether something solid stands between the eye and the target along the cast line (the
// soldier's own body and the target's never do; a partner counts the player as in the way).
bool AI::LineBlocked(Collider* capsule) const {
    Collider* leanCol = PlayerSide::LeanCol(FPSWalker);
    const bool sparePlayer = factionNum == 1 && !playerAttacked;
    bool blocked = false;
    for (const RaycastHit& h : hits) {
        if (!h.transform || !PlayerSide::Solid(h)) continue;
        if (sparePlayer && h.collider && (h.collider == capsule || h.collider == leanCol)) {
            blocked = true;  // a partner does not shoot through the player
            break;
        }
        if (BelongsToTarget(*h.transform)) break;
        if (h.transform->IsChildOf(*myTransform)) continue;
        blocked = true;
        break;
    }
    return blocked;
}

void AI::CanSeeTarget() {
    const float now = Now();
    if (SightReset(now)) return;

    Collider* capsule = PlayerSide::Capsule(FPSWalker, playerObj);
    Transform* lean = PlayerSide::LeanObj(FPSWalker);
    const glm::vec3 eye = myTransform->position() + upVec * eyeHeight;
    if ((factionNum != 1 || playerAttacked) && capsule && playerTransform &&
        ListenForPlayer(now, capsule, lean, eye))
        return;

    if (!TargetIsLive()) {
        targetVisible = false;
        return;
    }
    targetPos = target->position() + target->up() * targetEyeHeight;
    targetDistance = Vec3::Distance(eye, targetPos);
    targetDirection = Vec3::Normalized(targetPos - eye);
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    if (PhysicsWorld* world = Physics::activeWorld()) {
        world->RaycastAll(eye, targetDirection, hits, targetDistance, searchMask,
                          QueryTriggerInteraction::Collide);
    } else {
        hits.clear();
    }
    sightBlocked = false;

    if (!huntPlayer && timeout < now && attackedTime + kProvokedTime < now &&
        target == playerTransform && !heardPlayer && !PlayerSide::SprintActive(FPSWalker) &&
        glm::dot(targetDirection, myTransform->forward()) < kBehindDot) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;

    const bool blocked = LineBlocked(capsule);
    if (!blocked) {
        targetVisible = true;
        pursueTarget = lean && target == lean;
        return;
    }
    targetVisible = false;
    if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
        targetDistance < listenRange) {
        timeout = now + kSearchTime;
        heardTarget = true;
    }
}

bool AI::WatchStep() {
    const float now = Now();
    attackRangeAmt =
        attackedTime + kProvokedTime > now ? attackRange * kAlertRangeFactor : attackRange;
    if (!collisionState && playerObj && playerObj->activeInHierarchy()) {
        if (Collider* capsule = PlayerSide::Capsule(FPSWalker, playerObj)) {
            PlayerSide::IgnoreBody(colliders, *capsule);
            collisionState = true;
        }
    }
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    if (NPCRegistryComponent)
        NPCRegistryComponent->FindClosestTarget(&gameObject(), *this, myTransform->position(),
                                                attackRangeAmt, factionNum);
    return false;
}
