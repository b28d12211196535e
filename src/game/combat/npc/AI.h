#pragma once
// The brain of a soldier (enemy or partner): guarding a post, walking a waypoint route, fighting
// the current target, and the two life-long sequences (model yaw, footsteps). Detection is a
// sight ray along searchMask, hearing the player's gunfire, and the registry's search for the
// nearest enemy of another faction. Factions: 1 the player's side, 2 and 3 hostile sides.
//
// Sits on the NPC's root next to its CharacterDamage, NPCAttack and NavMeshAgent; the animator
// is on objectWithAnims. Times are game seconds (Time::time), distances metres, angles degrees.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

class Animator;
class AudioSource;
class CharacterDamage;
class Collider;
class PlayerStance;
class NavMeshAgent;
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
class PlayerArms;
class WaypointGroup;
class HeldWeapon;

class AI : public Component {
  public:
    // Tuning
    float randomSpawnChance = 1.0f;        // 0..1: chance to stay in the level at start
    float runSpeed = 6.0f;                 // m/s
    float walkSpeed = 1.0f;                // m/s
    float idleYaw = 0.0f;                  // degrees: model yaw offset when standing
    float movingYaw = 0.0f;                // degrees: model yaw offset when moving
    Transform* objectWithAnims = nullptr;  // child with the animator and model; own when unset
    int factionNum = 1;
    bool ignoreFriendlyFire = false;  // the player's shots never provoke it
    bool huntPlayer = false;          // always targets and chases the player
    bool patrolOnce = false;          // stop at the last waypoint instead of turning back
    bool walkOnPatrol = true;         // patrol walking (else running)
    WaypointGroup* waypointGroup = nullptr;
    int firstWaypoint = 1;    // 1-based
    bool standWatch = false;  // guard the start position even with a route
    bool followPlayer = false;
    bool followOnUse = false;       // the player's use action toggles following and staying
    bool leadPlayer = false;        // left out of group move orders
    bool followed = false;          // a move trigger has sent it and it has not arrived yet
    float pickNextDestDist = 2.5f;  // m: arrival distance
    float vocalVol = 0.7f;
    AudioClipPtr stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2;
    AudioClipPtr jokeFx, jokeFx2;
    int jokeActivate = 33;  // rapid use actions before a joke
    std::vector<AudioClipPtr> tauntSnds;
    bool cancelAttackTaunt = false;  // a shot cuts the voice
    float tauntDelay = 2.0f;         // s between taunts at least
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<AudioClipPtr> alertSnds;
    float alertVol = 0.7f;
    std::vector<AudioClipPtr> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1.0f;     // s between footsteps walking
    float runStepTime = 1.0f;      // s between footsteps running
    float shootRange = 15.0f;      // m: stops and shoots inside this
    float attackRange = 30.0f;     // m: sight and engagement distance
    float listenRange = 30.0f;     // m: hearing distance
    float shotDuration = 0.0f;     // s: lower bound of the random pause after a shot
    float sneakRangeMod = 0.4f;    // detection factor for a crouching player
    float shootAngle = 3.0f;       // degrees off the facing the target may be to shoot
    float delayShootTime = 0.35f;  // s: aim time, and part of the pause after a shot
    float eyeHeight = 0.4f;        // m above the position

    // State
    bool spawned = false;  // made by a spawner: does not start itself when enabled
    GameObject* playerObj = nullptr;
    Transform* playerTransform = nullptr;
    PlayerStance* FPSWalker = nullptr;
    PlayerArms* PlayerWeaponsComponent = nullptr;
    HeldWeapon* WeaponBehaviorComponent = nullptr;
    NPCAttack* NPCAttackComponent = nullptr;
    CharacterDamage* CharacterDamageComponent = nullptr;
    NPCRegistry* NPCRegistryComponent = nullptr;
    GameObject* NPCMgrObj = nullptr;
    NPCSpawner* NPCSpawnerComponent = nullptr;
    NavMeshAgent* agent = nullptr;
    std::vector<Collider*> colliders;
    bool collisionState = false;  // the colliders already ignore the player's capsule
    Animator* AnimatorComponent = nullptr;
    float speedAmt = 1.0f;
    float lastRunTime = 0.0f;
    float yawAmt = 0.0f;
    bool playerAttacked = false;  // the player shot it (makes faction 1 hostile to him)
    float attackedTime = -16.0f;  // last hit
    Transform* myTransform = nullptr;
    glm::vec3 upVec{0.0f, 1.0f, 0.0f};
    Transform* curWayPoint = nullptr;
    bool countBackwards = false;
    bool orderedMove = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0.0f;
    float talkedTime = 0.0f;
    glm::vec3 startPosition{0.0f};
    float spawnTime = 0.0f;
    float jokePlaying = 0.0f;
    int jokeCount = 0;
    float lastTauntTime = 0.0f;
    bool alertTaunt = false;
    AudioSource* vocalFx = nullptr;
    AudioSource* footstepsFx = nullptr;
    float stepInterval = -1.0f;  // s; -1 standing
    float attackRangeAmt = 30.0f;
    Transform* target = nullptr;
    AI* TargetAIComponent = nullptr;  // none when the target is the player
    bool targetVisible = false;
    glm::vec3 targetPos{0.0f};
    float targetDistance = 0.0f;
    glm::vec3 targetDirection{0.0f};
    std::vector<RaycastHit> hits;
    bool sightBlocked = false;
    bool playerIsBehind = false;
    float targetEyeHeight = 0.0f;
    bool pursueTarget = false;  // the visible target is the player's lean object
    glm::vec3 lastVisibleTargetPosition{0.0f};
    float timeout = 0.0f;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    float attackTime = -16.0f;  // end of the post-shot pause
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    uint32_t searchMask = 0;

    AI();
    ~AI() override;

    void SpawnNPC();
    Sequence StandWatch();
    Sequence Patrol();
    Sequence AttackTarget();
    Sequence Shoot();
    Sequence RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer,
                           bool attacking);
    Sequence UpdateModelYaw();
    Sequence PlayFootSteps();
    void CanSeeTarget();
    void SearchTarget(const glm::vec3& position);
    void TravelToPoint(const glm::vec3& position);
    Transform* PickNextWaypoint(Transform* currentWaypoint, int currentIndex);
    void SetSpeed(float speed);
    void InitializeAnim();
    void CommandNPC();
    void GoToPosition(const glm::vec3& position, bool runToPos);
    void ChangeFaction(int factionChange);

    // The player's transform, the lean object's, or an enabled NPC's: a target worth a shot.
    bool TargetIsLive() const;
    bool TargetIsPlayer() const { return target && target == playerTransform; }
    bool TargetIsLeanObject() const;
    // A quarter of the player's capsule height: where the NPCs aim on him.
    float PlayerEyeHeight() const;
    // Every AI alive in the process; a destroyed AI clears the references others hold to it.
    static const std::vector<AI*>& Instances();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    friend class NPCRegistry;
    bool WatchStep();  // the shared first part of a guard or patrol cycle; true: fight now
    // The steps of the sight test (CanSeeTarget).
    bool SightReset(float now);
    bool ListenForPlayer(float now, Collider* capsule, Transform* lean, const glm::vec3& eye);
    bool LineBlocked(Collider* capsule) const;
    // The steps of one attack cycle (AttackTarget).
    bool AttackLost();
    void TauntStep();
    bool ChaseStep(float distance);
    void AimPointStep();
    bool EngageStep(float distance);
    bool SearchStep();
    void StandStill();
    void FollowPlayerStep();
    // A partner the player walks into steps off the player's line; true while it does.
    bool MakeWay();
    void Say(const AudioClipPtr& clip, float volume, float blend);
    void ForgetReferencesTo(const AI& gone);
    void FindPlayer();
    bool BelongsToTarget(const Transform& hit) const;
    float Now() const;

    bool sourcesMade_ = false;
};
