/*
 * Sets a soldier up, tears it down, moves it, and answers orders and questions about its target.
 * OnEnable gathers the components and, unless a spawner made it, calls SpawnNPC, which starts the
 * footsteps and one of three sequences: attack, patrol or guard. Movement runs through speedAmt: a
 * caller sets it, then TravelToPoint hands it to the agent and to SetSpeed, which picks the
 * animation and the step interval. attackFinished holds movement back while a shot is running. A
 * list of all instances lets a destroyed soldier be forgotten by the others.
 */
#include "game/combat/npc/AI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/PlayerSide.h"
#include "game/combat/npc/WaypointGroup.h"

namespace {
constexpr float kAgentAcceleration = 60.0f;  // m/s²
constexpr float kSourceReach = 10.0f;        // m: voice and footsteps fall silent beyond this
constexpr float kCommandInterval = 0.5f;     // s between two follow/stay orders at least
constexpr float kJokePressGap = 0.5f;        // s: presses closer than this count as rapid

std::vector<AI*>& AllInstances() {
    // Built on first use, so it is ready whichever file's statics are set up first.
    static std::vector<AI*> all;
    return all;
}

AudioSource& MakeSource(GameObject& go, float volume) {
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 1.0f;
    s.pitch = 1.0f;
    s.maxDistance = kSourceReach;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.volume = volume;
    return s;
}
}  // namespace

AI::AI() = default;

AI::~AI() {
    // OnDestroy erases too; a second erase finds nothing and does no harm.
    std::erase(AllInstances(), this);
}

const std::vector<AI*>& AI::Instances() {
    return AllInstances();
}

float AI::Now() const {
    return static_cast<float>(Time::time);
}

void AI::Awake() {
    AllInstances().push_back(this);
}

void AI::OnDestroy() {
    // It leaves the list first, so the loop below visits only the others. After that no soldier,
    // registry or spawner should hold a pointer to it.
    std::erase(AllInstances(), this);
    for (AI* other : AllInstances()) other->ForgetReferencesTo(*this);
    if (NPCRegistryComponent) NPCRegistryComponent->UnregisterNPC(*this);
    if (NPCSpawnerComponent) NPCSpawnerComponent->Forget(*this);
}

void AI::ForgetReferencesTo(const AI& gone) {
    // The target may be known by its AI or only by a transform under the gone soldier, so both are
    // tested. Sight and hearing flags go with it, as they described that target.
    if (TargetAIComponent == &gone || (target && target->IsChildOf(gone.transform()))) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        heardTarget = false;
    }
}

void AI::FindPlayer() {
    // The body comes first because the walker and weapons are looked up from it.
    playerObj = PlayerSide::FindPlayer();
    playerTransform = playerObj ? &playerObj->transform() : nullptr;
    FPSWalker = PlayerSide::FindWalker(playerObj);
    PlayerWeaponsComponent = PlayerSide::FindWeapons(playerObj);
}

void AI::OnEnable() {
    myTransform = &transform();
    upVec = Vec3::up;
    startPosition = myTransform->position();
    attackedTime = -16.0f;
    timeout = 0.0f;
    // Puts the last joke far enough back that CommandNPC does not take it for still playing: with
    // a 3 s clip, -6 + 3 is before time 0.
    if (jokeFx) jokePlaying = -2.0f * jokeFx->length();
    collisionState = false;
    if (!sourcesMade_) {
        // Made once: a re-enabled NPC keeps its two sources.
        footstepsFx = &MakeSource(gameObject(), footStepVol);
        vocalFx = &MakeSource(gameObject(), vocalVol);
        sourcesMade_ = true;
    }
    searchMask = (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);
    if (!objectWithAnims) objectWithAnims = myTransform;
    AnimatorComponent = objectWithAnims->gameObject().GetComponent<Animator>();
    FindPlayer();
    NPCAttackComponent = GetComponent<NPCAttack>();
    CharacterDamageComponent = GetComponent<CharacterDamage>();
    agent = GetComponent<NavMeshAgent>();
    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = kAgentAcceleration;
    }
    colliders = gameObject().GetComponentsInChildren<Collider>(true);
    // Copied before SpawnNPC, which raises attackRange to 2048 for a hunter.
    attackRangeAmt = attackRange;
    if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", 0);
    if (!spawned) SpawnNPC();
}

void AI::Start() {
    NPCMgrObj = SceneManager::Get().Find("NPC Manager");
    NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->GetComponent<NPCRegistry>() : nullptr;
    if (NPCRegistryComponent) NPCRegistryComponent->Register(*this);
    // A chance of 0.25 removes about three soldiers in four.
    if (Random::value() > randomSpawnChance) {
        // Removed from the level: it leaves the lists it joined, so no dead entry stays behind.
        if (NPCRegistryComponent) NPCRegistryComponent->UnregisterNPC(*this);
        if (spawned && NPCSpawnerComponent) NPCSpawnerComponent->UnregisterSpawnedNPC(*this);
        StopAllCoroutines();
        Destroy(gameObject());
    }
}

void AI::SpawnNPC() {
    // Ends whatever ran before, so a second call does not leave two behaviours driving one agent.
    // Off the navmesh it stops here, with no sequence started.
    StopAllCoroutines();
    if (!agent || !agent->isOnNavMesh()) {
        Log::Debug(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
            "reposition NPC closer to navmesh.");
        return;
    }
    spawnTime = Now();
    StartCoroutine("PlayFootSteps", PlayFootSteps());
    if (objectWithAnims && objectWithAnims != myTransform)
        StartCoroutine("UpdateModelYaw", UpdateModelYaw());

    const std::vector<Transform*>* route = waypointGroup ? &waypointGroup->wayPoints : nullptr;
    // firstWaypoint 1 becomes index 0. A number of 0 or past the end of the route fails the test
    // below, and the soldier stands guard instead.
    const int first = firstWaypoint - 1;  // 1-based here
    if (huntPlayer) {
        factionNum = 2;
        target = playerTransform;
        TargetAIComponent = nullptr;
        targetEyeHeight = PlayerEyeHeight();
        if (playerTransform)
            lastVisibleTargetPosition = playerTransform->position() + Vec3::up * targetEyeHeight;
        attackRange = 2048.0f;
        StartCoroutine("AttackTarget", AttackTarget());
        // Must precede TravelToPoint, which copies speedAmt to the agent.
        speedAmt = runSpeed;
        if (playerTransform) TravelToPoint(playerTransform->position());
    } else if (!standWatch && route && first >= 0 && first < static_cast<int>(route->size()) &&
               (*route)[static_cast<size_t>(first)]) {
        curWayPoint = (*route)[static_cast<size_t>(first)];
        speedAmt = runSpeed;
        // The first waypoint replaces the spot it was enabled on as its start position.
        startPosition = curWayPoint->position();
        TravelToPoint(startPosition);
        StartCoroutine("Patrol", Patrol());
    } else {
        TravelToPoint(startPosition);
        StartCoroutine("StandWatch", StandWatch());
    }
}

void AI::TravelToPoint(const glm::vec3& position) {
    if (!attackFinished || !agent) return;  // never start moving in the middle of a shot
    agent->SetDestination(position);
    agent->Resume();
    agent->speed = speedAmt;
    // Comes after SetDestination because SetSpeed shows walking or running only while the agent
    // has a path.
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    // Without a path any speed counts as standing. With one, and walkSpeed 1, a speed of 6 runs
    // (state 2) and exactly 1 walks (state 1).
    const bool path = agent && agent->hasPath();
    if (speed > walkSpeed && path) {
        if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", 2);
        stepInterval = runStepTime;
    } else if (speed > 0.0f && path) {
        if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", 1);
        stepInterval = walkStepTime;
    } else {
        // During a shot or the pause after it the animator keeps its state, so standing does not
        // cut the attack short.
        if (attackFinished && attackTime < Now() && AnimatorComponent)
            AnimatorComponent->SetInteger("AnimState", 0);
        stepInterval = -1.0f;
    }
}

void AI::InitializeAnim() {
    // animInit is true only from the first call to the second; animInitialized stays set, so later
    // calls just clear it.
    if (!animInit && !animInitialized) {
        animInit = true;
        animInitialized = true;
    } else {
        animInit = false;
    }
}

void AI::StandStill() {
    speedAmt = 0.0f;
    if (agent) agent->Stop();
    SetSpeed(0.0f);
    if (attackFinished && attackTime < Now() && AnimatorComponent)
        AnimatorComponent->SetInteger("AnimState", 0);
}

bool AI::MakeWay() {
    constexpr float kRange = 1.8f;  // m from the player: closer than this he is in the way
    constexpr float kStep = 2.5f;   // m off the player's line
    if (factionNum != 1 || !playerTransform) return false;
    const glm::vec3 me = myTransform->position();
    glm::vec3 to = me - playerTransform->position();
    to.y = 0.0f;
    glm::vec3 facing = playerTransform->forward();
    facing.y = 0.0f;
    const float d = glm::length(to);
    // Too far off, or no usable direction: right on top of the player, or the player facing
    // straight up or down. Normalizing a zero vector would give no valid result.
    if (d > kRange || d < 1e-3f || glm::length(facing) < 1e-3f) return false;
    facing = glm::normalize(facing);
    // The dot product is d times the cosine of the angle, so 0.3 lets through soldiers within
    // about 73 degrees of the player's facing.
    if (glm::dot(to, facing) < 0.3f * d) return false;  // beside or behind: not in the way
    // At right angles to the facing on level ground: (0, 0, 1) gives (1, 0, 0).
    glm::vec3 side(facing.z, 0.0f, -facing.x);
    if (glm::dot(to, side) < 0.0f) side = -side;  // the nearer side
    speedAmt = runSpeed;
    InitializeAnim();
    // With the player at the origin facing (0, 0, 1) and the soldier at (0.2, 0, 1), the goal is
    // (2.7, 0, 1.5).
    TravelToPoint(me + side * kStep + facing * 0.5f);
    return true;
}

void AI::FollowPlayerStep() {
    if (!playerTransform) return StandStill();
    // Asked before the distance test: a partner in the way is within 1.8 m, which the default
    // arrival distance of 2.5 m would answer by standing still.
    if (MakeWay()) return;
    const glm::vec3 p = playerTransform->position();
    const float d = Vec3::Distance(myTransform->position(), p);
    if (d <= pickNextDestDist) return StandStill();
    // With pickNextDestDist 2.5 it stands up to 2.5 m and runs beyond 5 m. In between it walks,
    // but only 2 s after it last ran; until then speedAmt is left alone, which keeps it from
    // flickering between gaits at the 5 m edge.
    if (d > 2.0f * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = Now();
    } else if (lastRunTime + 2.0f < Now()) {
        speedAmt = walkSpeed;
    }
    InitializeAnim();
    TravelToPoint(p);
}

Transform* AI::PickNextWaypoint(Transform* currentWaypoint, int currentIndex) {
    if (!waypointGroup || waypointGroup->wayPoints.empty()) return currentWaypoint;
    const int last = static_cast<int>(waypointGroup->wayPoints.size()) - 1;
    int next = currentIndex;
    // Goes to and fro, with countBackwards holding the direction between calls: three points give
    // 0, 1, 2, 1, 0, 1.
    if (!countBackwards) {
        if (currentIndex < last) {
            next = currentIndex + 1;
        } else {
            countBackwards = true;
            next = currentIndex - 1;
        }
    } else if (currentIndex > 0) {
        next = currentIndex - 1;
    } else {
        countBackwards = false;
        next = 1;
    }
    // The clamp serves a route of one point, where the steps above give -1 or 1 and both must
    // become 0.
    return waypointGroup->wayPoints[static_cast<size_t>(std::clamp(next, 0, last))];
}

void AI::SearchTarget(const glm::vec3& /*position: not used*/) {
    if (!attackFinished) return;
    if (TargetIsLive()) {
        // A hunter gets no new destination here, though its target is live.
        if (!huntPlayer) {
            speedAmt = runSpeed;
            TravelToPoint(target->position());
        }
    } else {
        // The target is gone, so the search clock and the mark of having been hit are cleared.
        timeout = 0.0f;
        damaged = false;
    }
}

void AI::Say(const AudioClipPtr& clip, float volume, float blend) {
    if (!vocalFx || !clip) return;
    // There is one voice source, so a new line replaces the one playing. Volume and blend are set
    // each time because the last caller may have left others.
    vocalFx->clip = clip;
    vocalFx->volume = volume;
    vocalFx->pitch = Random::Range(0.94f, 1.0f);
    vocalFx->spatialBlend = blend;
    vocalFx->Play();
}

void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const float now = Now();
    // The order is limited to one per interval, but the joke count further down sees every call,
    // including those too quick to be orders.
    if (commandedTime + kCommandInterval < now) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerTransform) {
            StopCoroutine("RotateTowards");
            StartCoroutine("RotateTowards",
                           RotateTowards(playerTransform->position(), 10.0f, 2.0f, false));
        }
        // A running joke mutes only the spoken reply; the order itself still takes effect.
        const bool joking = jokeFx && jokePlaying + jokeFx->length() > now;
        auto sayPair = [&](const AudioClipPtr& one, const AudioClipPtr& two) {
            if (joking || !(one || two)) return;
            Say(Random::value() <= 0.5f ? two : one, vocalVol, 1.0f);
        };
        if (followPlayer) {
            sayPair(stayFx1, stayFx2);
            // Told to stay, it takes the place where it stands now as its post.
            startPosition = myTransform->position();
            followPlayer = false;
        } else {
            sayPair(followFx1, followFx2);
            followPlayer = true;
        }
    }
    if (!jokeFx) return;
    // The first press starts the clock, so it always passes the gap test and counts as 1.
    if (jokeCount == 0) talkedTime = now;
    if (talkedTime + kJokePressGap > now) {
        talkedTime = now;
        // With jokeActivate 33 the 34th rapid press plays the joke. A press that comes too late
        // sets the count to 0 and is not itself counted.
        if (++jokeCount > jokeActivate) {
            Say(jokeFx2 && Random::value() <= 0.5f ? jokeFx2 : jokeFx, vocalVol, 1.0f);
            jokePlaying = now;
            jokeCount = 0;
        }
    } else {
        jokeCount = 0;
    }
}

void AI::GoToPosition(const glm::vec3& position, bool runToPos) {
    // Only notes the order: no path is set here. cancelRotate asks a running turn to end.
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    // The old target may be on its own side now; until another is set, TargetIsLive answers false.
    target = nullptr;
    factionNum = factionChange;
}

bool AI::TargetIsLeanObject() const {
    if (!target) return false;
    Transform* lean = PlayerSide::LeanObj(FPSWalker);
    return lean && target == lean;
}

bool AI::TargetIsLive() const {
    if (!target) return false;
    // The player has no AI component, so he and his lean object are accepted before the test that
    // needs one.
    if (target == playerTransform || TargetIsLeanObject()) return true;
    return TargetAIComponent && TargetAIComponent->isActiveAndEnabled();
}

float AI::PlayerEyeHeight() const {
    // A capsule 2 m high gives 0.5 m.
    return PlayerSide::CapsuleHeight(PlayerSide::Capsule(FPSWalker, playerObj)) * 0.25f;
}

bool AI::BelongsToTarget(const Transform& hit) const {
    // A hit on a part below the target in the hierarchy counts as a hit on the target.
    return target && hit.IsChildOf(*target);
}
