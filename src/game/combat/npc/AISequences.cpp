// The AI's timed sequences: guarding, patrolling, fighting, shooting, turning, and the two that
// run for the NPC's whole life (model yaw, footsteps).
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/PlayerSide.h"
#include "game/combat/npc/WaypointGroup.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kCycle = 0.3f;            // s between guard, patrol and fight cycles
constexpr float kPostShotPause = 2.0f;    // s a shot holds guard and patrol movement
constexpr float kSearchTime = 6.0f;       // s a lost target is searched for
constexpr float kModelTurnRate = 180.0f;  // degrees/s of the model's yaw offset
}  // namespace

Sequence AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        if (WatchStep()) co_await AttackTarget();
        if (attackTime < Now()) {
            if (followPlayer && !orderedMove) {
                FollowPlayerStep();
            } else if (Vec3::Distance(myTransform->position(), startPosition) > pickNextDestDist) {
                speedAmt = orderedMove ? runSpeed : walkSpeed;
                InitializeAnim();
                TravelToPoint(startPosition);
            } else if (!MakeWay()) {
                StandStill();
            }
        }
        if (animInit) {
            co_await NextFrame{};
        } else {
            co_await WaitForSeconds{kCycle};
        }
    }
}

Sequence AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        const int n = waypointGroup && curWayPoint ? waypointGroup->IndexOf(curWayPoint) : -1;
        if (n < 0) {
            StartCoroutine("StandWatch", StandWatch());
            co_return;
        }
        const int last = static_cast<int>(waypointGroup->wayPoints.size()) - 1;
        const glm::vec3 p = curWayPoint->position();
        const float dist = Vec3::Distance(myTransform->position(), p);
        const bool arrived = dist < pickNextDestDist;
        if ((patrolOnce && n == last && arrived) ||
            (!(patrolOnce && n == last) && arrived && last == 0)) {
            speedAmt = 0.0f;
            startPosition = p;
            StartCoroutine("StandWatch", StandWatch());
            co_return;
        }
        if (!(patrolOnce && n == last) && arrived) {
            curWayPoint = PickNextWaypoint(curWayPoint, n);
            if (spawned) walkOnPatrol = true;  // spawned NPCs run to their first point only
        }

        if (WatchStep()) {
            co_await AttackTarget();
            co_await WaitForSeconds{kCycle};
            continue;
        }

        if (attackTime < Now()) {
            if (orderedMove && !followPlayer) {
                if (Vec3::Distance(myTransform->position(), startPosition) > pickNextDestDist) {
                    speedAmt = runSpeed;
                    TravelToPoint(startPosition);
                } else {
                    StandStill();
                    StartCoroutine("StandWatch", StandWatch());
                    co_return;
                }
            } else if (followPlayer && !orderedMove) {
                FollowPlayerStep();
            } else {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(p);
            }
        }
        co_await WaitForSeconds{kCycle};
    }
}

// The target is gone (or a soldier it was no longer fights): the attack ends and the soldier
// forgets what it heard. True when it does.
bool AI::AttackLost() {
    if (!target || (TargetAIComponent && !TargetAIComponent->isActiveAndEnabled() && !huntPlayer)) {
        timeout = 0.0f;
        heardPlayer = heardTarget = damaged = false;
        TargetAIComponent = nullptr;
        return true;
    }
    return false;
}

// An alert call when the fight starts, then a taunt now and then; quiet once the game is over.
void AI::TauntStep() {
    if (!GlobalConstant::isGameOver) {
        if (lastTauntTime + tauntDelay < Now() && Random::value() < tauntChance &&
            (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
            Say(tauntSnds[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(tauntSnds.size())))],
                tauntVol, 1.0f);
            lastTauntTime = Now();
        }
        if (!alertTaunt && !alertSnds.empty()) {
            Say(alertSnds[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(alertSnds.size())))],
                alertVol, 1.0f);
            lastTauntTime = Now();
            alertTaunt = true;
        }
    }
}

// Runs at the player when hunting, searches where a heard target was, and gives up a target
// beyond the attack range. False when the attack ends.
bool AI::ChaseStep(float distance) {
    if (huntPlayer) {
        InitializeAnim();
        target = playerTransform;
        TargetAIComponent = nullptr;
        speedAmt = runSpeed;
        if (playerTransform) TravelToPoint(playerTransform->position());
    } else {
        if (heardPlayer && (TargetIsPlayer() || TargetIsLeanObject())) {
            InitializeAnim();
            speedAmt = runSpeed;
            SearchTarget(lastVisibleTargetPosition);
        }
        if (heardTarget) {
            InitializeAnim();
            speedAmt = runSpeed;
            SearchTarget(lastVisibleTargetPosition);
        }
        if (distance > attackRangeAmt) {
            speedAmt = walkSpeed;
            target = nullptr;
            return false;
        }
    }
    return true;
}

// Where the target was last seen: the lean object when pursuing a leaning player.
void AI::AimPointStep() {
    Transform* lean = PlayerSide::LeanObj(FPSWalker);
    if (pursueTarget && lean) {
        lastVisibleTargetPosition = lean->position();
    } else {
        lastVisibleTargetPosition = target->position() + target->up() * targetEyeHeight;
    }
}

// The target in sight: close in, or stop and turn to it within the shooting range. True when it
// is in range and in the shooting angle and the last shot has finished.
bool AI::EngageStep(float distance) {
    timeout = Now() + kSearchTime;
    if (distance > shootRange) {
        if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
    } else {
        if (!turning) {
            StopCoroutine("RotateTowards");
            StartCoroutine("RotateTowards",
                           RotateTowards(lastVisibleTargetPosition, 20.0f, 2.0f, true));
        }
        speedAmt = 0.0f;
        SetSpeed(0.0f);
        if (agent) agent->speed = 0.0f;
    }
    InitializeAnim();
    speedAmt = runSpeed;
    const glm::vec3 eye = myTransform->position() + upVec * eyeHeight;
    glm::vec3 toTarget = lastVisibleTargetPosition - eye;
    toTarget.y = 0.0f;
    glm::vec3 facing = myTransform->forward();
    facing.y = 0.0f;
    if (!(distance < shootRange && Vec3::Angle(toTarget, facing) < shootAngle)) return false;
    if (attackFinished) return true;
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    if (agent) agent->Stop();
    return false;
}

// The target out of sight: search where it was until the search times out. False when the
// soldier gives up.
bool AI::SearchStep() {
    if (timeout > Now()) {
        InitializeAnim();
        speedAmt = runSpeed;
        SetSpeed(runSpeed);
        SearchTarget(lastVisibleTargetPosition);
    } else {
        heardPlayer = heardTarget = alertTaunt = false;
        speedAmt = 0.0f;
        SetSpeed(0.0f);
        if (agent) agent->Stop();
        target = nullptr;
        return false;
    }
    return true;
}

Sequence AI::AttackTarget() {
    for (;;) {
        if (Time::timeSinceLevelLoad < 1.0) co_await WaitForSeconds{1.0f};
        if (AttackLost()) co_return;
        TauntStep();
        const float distance = Vec3::Distance(myTransform->position(), target->position());
        if (!ChaseStep(distance) || !target) co_return;
        AimPointStep();
        CanSeeTarget();
        if (targetVisible) {
            if (EngageStep(distance)) co_await Shoot();
        } else if (!huntPlayer && attackFinished) {
            if (!SearchStep()) co_return;
        }
        if (animInit) {
            co_await NextFrame{};
        } else {
            co_await WaitForSeconds{kCycle};
        }
    }
}

Sequence AI::Shoot() {
    attackFinished = false;
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    if (agent) agent->Stop();
    if (AnimatorComponent) {
        AnimatorComponent->SetInteger("AnimState", 3);
        AnimatorComponent->SetTrigger("Attack");
    }
    co_await WaitForSeconds{delayShootTime};
    if (!GlobalConstant::isGameOver) {
        if (NPCAttackComponent) NPCAttackComponent->Fire();
        if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    }
    attackTime = Now() + kPostShotPause;
    co_await WaitForSeconds{delayShootTime + Random::Range(shotDuration, shotDuration + 0.75f)};
    attackFinished = true;
}

Sequence AI::RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer,
                           bool attacking) {
    const float start = Now();
    SetSpeed(0.0f);
    if (agent) agent->Stop();
    while (Now() - start < turnTimer && !cancelRotate) {
        turning = true;
        Transform* lean = PlayerSide::LeanObj(FPSWalker);
        if (pursueTarget && lean) {
            lastVisibleTargetPosition = lean->position();
        } else if (attacking && target &&
                   (TargetIsPlayer() ||
                    (TargetAIComponent && TargetAIComponent->isActiveAndEnabled()))) {
            lastVisibleTargetPosition = target->position() + target->up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = position;
        }
        glm::vec3 dir = lastVisibleTargetPosition - myTransform->position();
        dir.y = 0.0f;
        // Only a point straight above or below gives no direction; a target lying exactly
        // along a world axis is turned to like any other.
        if (dir.x == 0.0f && dir.z == 0.0f) break;
        const glm::quat goal = Quat::LookRotation(dir);
        const glm::quat turned =
            Quat::Slerp(myTransform->rotation(), goal, rotationSpeed * Time::deltaTime);
        const glm::vec3 f = turned * Vec3::forward;
        myTransform->SetRotation(Quat::Euler(0.0f, std::atan2(f.x, f.z) * Mathf::Rad2Deg, 0.0f));
        co_await NextFrame{};
    }
    cancelRotate = false;
    turning = false;
}

Sequence AI::UpdateModelYaw() {
    bool placed = false;
    for (;;) {
        const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
        const float next = Mathf::MoveTowards(yawAmt, goal, kModelTurnRate * Time::deltaTime);
        // An unchanged yaw is not written again: the model's bones stay clean.
        if (next != yawAmt || !placed) {
            yawAmt = next;
            objectWithAnims->SetLocalRotation(Quat::Euler(0.0f, yawAmt, 0.0f));
            placed = true;
        }
        co_await NextFrame{};
    }
}

Sequence AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0.0f && footstepsFx) {
            footstepsFx->clip = footSteps[static_cast<size_t>(
                Random::Range(0, static_cast<int>(footSteps.size())))];
            footstepsFx->pitch = 1.0f;
            footstepsFx->volume = footStepVol;
            footstepsFx->Play();
        }
        if (stepInterval > 0.0f) {
            co_await WaitForSeconds{stepInterval};
        } else {
            co_await NextFrame{};
        }
    }
}
