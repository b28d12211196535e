#pragma once
// The player's movement as functions of (settings, state, command, world), in the manner of a
// classic player-move routine: everything the body does is decided here from the fields below,
// the input of one frame or physics step, and the answers of a small world interface (casts
// against the level and the body's own velocity). FPSRigidBodyWalker feeds it from the scene;
// tests and replays can feed it directly. Units: metres, seconds, degrees.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

// Tuning, with its construction defaults (a scene may override any of them).
struct WalkerSettings {
    enum class sprintType { hold = 0, toggle = 1, both = 2 };

    float walkSpeed = 4.0f, sprintSpeed = 9.0f, swimSpeed = 4.0f, climbSpeed = 4.0f;  // m/s
    float jumpSpeed = 4.0f;        // jump strength; rescaled once at start
    float InputLerpSpeed = 12.0f;  // smoothing rate of the movement input, 1/s
    float diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f, strafeSpeedPercentage = 0.8f;
    float crouchSpeedPercentage = 0.55f, proneSpeedPercentage = 0.45f, zoomSpeedPercentage = 0.6f;
    bool allowSprinting = true;
    sprintType sprintMode = sprintType::both;
    bool limitedSprint = true, sprintRegenWait = true;
    float staminaForSprint = 5.0f;  // seconds of sprinting
    float sprintRegenTime = 3.0f;   // wait after an emptied stamina, s
    bool catchBreathSound = true;
    bool forwardSprintOnly = true;
    bool sprintReload = false;
    bool jumpCancelsSprint = false;
    bool allowJumping = true, allowCrouch = true, allowProne = true, allowLeaning = true;
    float leanDistance = 0.75f;
    float standLeanAmt = 1.0f, crouchLeanAmt = 1.0f;
    bool lowerGunForSwim = true, lowerGunForClimb = true, lowerGunForHold = true;
    float holdBreathDuration = 15.0f;  // s under water before drowning damage
    float drownDamage = 7.0f;          // per tick
    int slopeLimit = 40;               // steepest walkable slope, degrees
    float maxStepHeight = 0.8f;        // highest ledge stepped onto
    float stepDelay = 0.1f;            // s between two step-ups
    bool lowerMoveFriction = true;
    float verticalSpeedLimit = 9.0f;               // m/s upwards
    float fallDamageThreshold = 5.5f;              // m
    float fallDamageMultiplier = 2.0f;             // damage per metre of fall
    float antiBunnyHopFactor = 0.35f;              // s after landing before the next jump
    float crouchDelay = 0.57f, proneDelay = 0.8f;  // s between stance toggles
    float standingCamHeight = 0.89f, crouchingCamHeight = 0.45f, proneCamHeight = -0.2f;
    float standingCapsuleheight = 2.0f, crouchingCapsuleHeight = 1.25f;
    float eyeHeight = -0.4f;    // eye below the top of the capsule
    int maxVelocityChange = 5;  // m/s per step, horizontal
    uint32_t clipMask = ~0u;    // layers the body's casts collide with
};

// Run-time state (all start false or 0 unless given).
struct WalkerState {
    float moveSpeedMult = 1.0f;  // bullet time raises it
    float sprintDelay = 0.4f;    // from sprintMode
    float inputX = 0, inputY = 0;
    float inputXSmoothed = 0, inputYSmoothed = 0;
    float InputXLerpSpeed = 12.0f, InputYLerpSpeed = 12.0f;
    float speed = 0;
    float speedAmtX = 1, speedAmtY = 1, crouchSpeedAmt = 1, proneSpeedAmt = 1, zoomSpeedAmt = 1;
    bool zoomSpeed = false;  // aiming (set by the aiming view)
    glm::vec3 moveDirection{0.0f}, velocityChange{0.0f}, velocity{0.0f}, checkDirection{0.0f};
    bool grounded = false, rayTooSteep = false, capsuleTooSteep = false;
    bool sprintActive = false, canRun = false, cancelSprint = false;
    float sprintStart = -2.0f, sprintEnd = 0.0f;
    bool sprintStartState = false, sprintEndState = false;
    float sprintStopTime = 0.0f;
    bool sprintStopState = true;
    float staminaForSprintAmt = 5.0f;
    bool staminaDepleted = false, breathFxState = false;
    bool crouched = false, crouchRisen = false, crouchState = false;
    float lastCrouchTime = 0.0f;
    bool prone = false, proneRisen = false, proneState = false, proneMove = false;
    float lastProneTime = 0.0f;
    bool moving = false;
    float midPos = 0.9f;          // camera target height above the body, read by the camera rig
    float camDampSpeed = 0.1f;    // smoothing time of that height, s
    float camSmoothSpeed = 0.0f;  // written to the camera rig each grounded step
    bool jumping = false;
    float jumpTimer = 0.0f;
    bool jumpBtn = true, jumpfxstate = true;
    float landStartTime = 0.0f;
    bool landState = false;
    float airTime = 0.0f;
    bool airTimeState = false, falling = false;
    float fallStartLevel = 0.0f, fallingDistance = 0.0f;
    float lastStepTime = -64.0f, stepDist = 0.0f;
    bool inWater = false, swimming = false, belowWater = false, holdingBreath = false;
    bool canWaterJump = true;
    float swimmingVerticalSpeed = 0.0f, swimStartTime = 0.0f, diveStartTime = 0.0f;
    bool drowning = false;
    float drownStartTime = 0.0f;
    float verticalSpeedAmt = 4.0f;
    bool climbing = false;
    bool hideWeapon = false, hideState = false;
    bool holdingObject = false;
    float dropTime = 0.0f;
    float leanAmt = 0.0f, leanPos = 0.0f, leanVel = 0.0f, leanFactorAmt = 1.0f;
    glm::vec3 leanCheckPos{0.0f}, leanCheckPos2{0.0f};
    bool playerParented = false, parentState = false;
    float lowpos = 0.0f;
    bool frictionState = false;  // the standing friction is applied
    glm::vec3 eyePos{0.0f};
    glm::vec3 p1{0.0f}, p2{0.0f}, sweepBase{0.0f}, sweepHeight{0.0f};
    float capsuleCastDist = 0.0f;
    // Derived at start
    float capsuleCheckRadius = 0.36f, capsuleCastHeight = 0.9f, rayCastHeight = 2.6f;
    float playerHeightMod = -0.24f;
    float limitStrafeSpeed = 1.0f;
    float cameraSmoothSpeedAmt = 0.0f;
    // The surface under the body: its tag, for the footsteps and the landing sound.
    std::string groundTag;         // by the slope ray: what the footsteps play
    bool groundIsTerrain = false;  // that ray hit the scene's terrain
    std::string landTag;           // by the ground cast: which landing sound
    float jumpSpeedAmt = 0.0f;     // jumpSpeed after the start-up rescale
};

// One frame's or step's input and the facts of the rest of the player it depends on.
struct MoveCommand {
    float moveX = 0, moveY = 0, deadzone = 0.2f;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false;
    bool sprintHold = false, fireHold = false, zoomHold = false, reloadPress = false;
    bool leanLeftHold = false, leanRightHold = false;
    float lookPitch = 0.0f;  // the look component's pitch, positive upwards
    float hitPoints = 100.0f;
    bool zoomed = false, restarting = false, invulnerable = false, thirdPerson = false;
    bool hasWeapon = false, canZoom = false, canJumpZoom = false, meleeActive = false;
    float camHeightAboveBody = 0.9f;  // where the camera rig has the camera now
};

struct MoveClock {
    float now = 0.0f;  // game seconds
    float dt = 0.0f;   // this frame or step, game seconds
    float sinceLevelLoad = 0.0f;
    float timeScale = 1.0f;
};

struct MoveHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    bool hasRigidbody = false;  // the obstacle moves with a body (it can be pushed)
    bool isTerrain = false;     // the scene's active terrain
    std::string tag;
};

// What the movement asks of the world: casts that ignore triggers and the player's own
// colliders, the body's velocity and a few pushes.
class MoveWorld {
  public:
    virtual ~MoveWorld() = default;
    virtual glm::vec3 position() const = 0;  // body centre (capsule centre)
    virtual glm::quat rotation() const = 0;  // the body's heading (yaw only)
    virtual float capsuleRadius() const = 0;
    virtual float capsuleHeight() const = 0;
    virtual void SetCapsuleHeight(float height) = 0;
    virtual glm::vec3 velocity() const = 0;
    virtual void SetVerticalVelocity(float metresPerSecond) = 0;
    virtual void AddVelocityChange(const glm::vec3& change) = 0;
    virtual void AddForce(const glm::vec3& newtons) = 0;
    virtual void SetUseGravity(bool use) = 0;
    virtual void Lift(float metres) = 0;  // moves the body straight up
    virtual float mass() const = 0;
    virtual float gravityY() const = 0;  // m/s², negative
    virtual bool CapsuleCast(const glm::vec3& a, const glm::vec3& b, float radius,
                             const glm::vec3& direction, float distance, MoveHit* hit) = 0;
    virtual bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                         MoveHit* hit) = 0;
    virtual bool CheckCapsule(const glm::vec3& a, const glm::vec3& b, float radius) = 0;
    // The drawn weapon starts a reload if it may; true when it did.
    virtual bool CheckForReload() = 0;
};

// What a frame or step produced that other components act on (sounds, damage, animations).
struct MoveEvents {
    bool jumped = false;         // the jump animation and the camera's "CamJump"
    bool jumpSound = false;      // the jump sound
    bool landed = false;         // the camera's "CamLand"
    bool landSound = false;      // the landing sound and the weapon's land animation
    float fallDamage = 0.0f;     // fall distance to pass to CalculateFallingDamage
    float drownDamage = 0.0f;    // damage to deal now
    bool gasp = false;           // surfaced after drowning
    bool catchBreath = false;    // stamina ran out
    bool weaponLowered = false;  // the weapon was just lowered
    bool disableLook = false;    // dead or restarting: the view stops turning
    bool unzoom = false;         // running: the player stops aiming
};

namespace PlayerMove {
// Derived values and the stance defaults, once when the walker starts.
// jumpSpeed is rescaled for the capsule height here (once).
void Init(WalkerSettings& s, WalkerState& st, MoveWorld& world);
// Stance, friction and jumping, once per frame.
MoveEvents Frame(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& world,
                 const MoveClock& clock);
// Input, sprint, speeds, stance height, lean, water, ground, slope and the push, once per
// physics step. Does nothing while the time scale is 0 (dt 0).
MoveEvents Step(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& world,
                const MoveClock& clock);
// Room to stand, to stand up from a crouch, to crouch (no obstacle in the test capsule).
bool RoomToStand(const WalkerSettings& s, const WalkerState& st, MoveWorld& world);
bool RoomToRise(const WalkerSettings& s, const WalkerState& st, MoveWorld& world);
bool RoomToCrouch(const WalkerSettings& s, const WalkerState& st, MoveWorld& world);
}  // namespace PlayerMove
