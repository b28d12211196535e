#pragma once
// One weapon of the player's weapon list (slot 0 is the empty hands). Holds the weapon's tuning
// (damage, rate, magazine, spread, recoil, reload, projectile and melee settings), its
// ammunition counters and its firing and reload state. Only the drawn weapon runs: each frame it
// reads the player's input record and drives the shot through a timing gate, then a shot
// sequence that spends a round, spreads and casts the rays and hands the hits to the damage
// receivers. Refilling the magazine lives in WeaponBehaviorReload.cpp.
//
// Times are seconds of game time unless the audio clock (Time::dspTime) is named; distances
// metres; angles degrees. What the player's rig reads (magazine, block, zoom gates, aim line)
// is declared in DrawnWeapon.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/common/HeldWeapon.h"
#include "game/combat/player/DrawnWeapon.h"

class Animator;
class AudioSource;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class GameObject;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponEffects;
struct RaycastHit;

class WeaponBehavior : public Component, public HeldWeapon, public DrawnWeapon {
  public:
    // Identity and inventory
    int weaponNumber = 0;           // slot in PlayerWeapons.weaponOrder, set when the list starts
    bool haveWeapon = false;        // carried
    bool cycleSelect = true;        // reachable by the next/previous weapon commands
    bool droppable = true;          // can be thrown into the world
    bool addsToTotalWeaps = true;   // counts toward PlayerWeapons.totalWeapons
    bool dropWillDupe = false;      // dropping would leave a copy behind: never dropped
    bool doubleGun = false;         // alternates the "Fire" and "Fire2" animations
    bool isFire2 = false;           // the next shot plays "Fire2"
    bool verticalWeapon = false;    // switched with the deeper dip
    bool PistolSprintAnim = false;  // pistol sprint pose; shorter recovery after sprinting
    std::string weaponDropObj;      // template thrown into the world when dropped; empty: none
    bool isOffhandThrow = false;    // drawn right after an off-hand throw (shorter ready time)
    bool sprintAnimState = false;   // the model shows the sprint pose
    bool sprintState = false;       // the walker was sprinting when the weapon was put away

    // Ammunition
    int ammo = 150;                // reserve rounds (clamped to 0..maxAmmo at start)
    int maxAmmo = 999;             // reserve cap
    bool doReload = true;          // magazine weapon; false: each shot takes one round of ammo
    bool nonReloadWeapon = false;  // neither magazine nor reserve; kept visible at 0 rounds
    bool meleeIfNoAmmo = false;    // a press with no rounds at all swings instead

    // Damage and rays
    int damage = 10;              // per ray
    float damageAmt = 10.0f;      // this ray: damage, or offhandMeleeDamage in a melee attack
    int force = 200;              // push on bodies hit
    float range = 100.0f;         // ray length
    float rangeAmt = 100.0f;      // length of the current cast
    uint32_t bulletMask = ~0u;    // layers the shot rays hit
    uint32_t liquidMask = ~0u;    // bulletMask without layer 18: the cast through water
    int projectileCount = 1;      // rays (pellets) per shot
    int hitCount = 0;             // confirmed hits of the current shot
    float shotOriginDist = 0.5f;  // shot origin ahead of the muzzle
    bool useTracers = true;       // emit tracers along each ray
    bool silentShots = false;     // a silenced weapon: soldiers do not hear its shots

    // Rate of fire and fire modes
    bool semiAuto = false;      // one shot per press
    bool semiState = false;     // the press has been used
    bool burstFire = false;     // a press fires burstShots rounds
    bool burstAndAuto = false;  // the fire mode switches burst <-> automatic
    int burstShots = 3;
    bool burstState = false;  // a burst is under way
    int burstShotsFired = 0;
    bool burstHold = false;  // the trigger is still held after a burst
    bool fireModeSelectable = false;
    bool fireModeState = false;  // the fire-mode press is latched until released
    bool canShoot = true;        // in firing pose (not lowered for sprinting or hiding)
    bool disableFiring = false;  // no firing in third-person view
    bool fireableUnderwater = true;
    bool cantFireState = false;   // the empty click of this press has played
    bool waterFireState = false;  // the underwater refusal click has played

    // The shot clock: audio-clock seconds for fast weapons, game seconds otherwise
    double nextFireTime = 0.0;
    double lastFireTime = 0.0;
    double schedulingTime = 0.1;          // look-ahead of the scheduled shot sound
    double firingPauseMinimumTime = 0.0;  // a gap longer than this restarts the schedule
    double time = 0.0;                    // clock of the current gate check
    double oldTime = 0.0;                 // audio clock at the previous check
    bool audioDisabled = false;           // the gate runs on game time
    float firePitch = 1.0f;               // pitch of this shot's sound, 0.96..1.0

    // Spread and recoil
    float shotSpread = 0.0f;     // base spread (tangent of the cone's half-angle)
    float shotSpreadAmt = 0.0f;  // spread of the current shot
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 1.75f;
    float viewKickIncrease = 2.0f;
    int bulletsJustFired = 0;  // shots in the current string of fire
    bool useWeaponKick = true;
    float kickUp = 7.0f, kickSide = 2.0f, kickRoll = 15.0f;  // camera recoil, degrees
    float kickUpAmt = 0.0f, kickSideAmt = 0.0f, kickRollAmt = 0.0f, randZkick = 0.0f;
    glm::quat kickRotation{1, 0, 0, 0};
    bool useViewClimb = false;
    float viewClimbUp = 1.0f, viewClimbSide = 1.0f, viewClimbRight = 0.75f;

    // Readiness
    float readyTime = 0.6f;             // after being drawn
    float readyTimeAmt = 0.6f;          // the ready time in force
    float offhandThrowReadyMod = 0.4f;  // factor after an off-hand throw
    float startTime = 0.0f;             // when it was drawn
    float recoveryTime = 0.0f;          // when it came back up after sprinting or hiding
    float recoveryTimeAmt = 0.4f;

    // Fire on release (grenades, bows)
    bool fireOnRelease = false;
    float pullTime = 0.5f;     // shortest pull before a release counts
    float releaseTime = 0.5f;  // shortest time between releases
    float pullTimer = 0.0f, releaseTimer = -16.0f;
    bool fireOnReleaseState = false;  // pulled and waiting for the release
    bool doReleaseFire = false;       // the current shot is a release shot
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;  // fireHoldTimer / maxHoldTime

    // Projectiles
    int projectilePoolIndex = 0;     // non-zero: shots launch a projectile instead of rays
    std::string projectileTemplate;  // what the pool entry copies (and the fallback spawn)
    int projectilePoolSize = 6;      // copies made when the entry is added to the pool
    GameObject* projectile = nullptr;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0.0f;
    float projRotUp = 0.0f, projRotSide = 0.0f;  // random spin, degrees per second
    float projSpawnForward = 0.5f;
    float fuseTime = 2.0f;  // grenade fuse before cooking

    // Melee
    float lastMeleeTime = -16.0f;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDamage = 100.0f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDelay = 0.15f;
    bool allowDownwardMelee = false;
    bool swingSide = false;  // alternates left and right swings

    // Zoom and block (the block rules are in DrawnWeapon)
    float zoomSensitivity = 0.5f;  // look sensitivity factor while aiming
    float zoomFOV = 55.0f;         // field of view while aiming, degrees
    float zoomFOVTp = 0.0f;        // third-person zoom view (0: zoomFOV)
    float zoomFOVDz = 55.0f;       // zoom view while aiming in the look dead zone
    bool shootFromBlock = false;   // may fire while blocking

    // Crosshair rules
    bool showAimingCrosshair = true;  // crosshair shown at the hip

    // Weapon placement, read by Ironsights (metres in the weapon root's space)
    glm::vec3 unzoomPosition{0.0f};  // unzoomXPosition, unzoomYPosition, unzoomZPosition
    glm::vec3 zoomPosition{0.0f, 0.03f, 0.0f};
    glm::vec3 sprintPosition{0.05f, -0.06f, 0.0f};
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    float pullBackAmt = 0.0f;
    float idleSwayAmt = 1.0f, zoomIdleSwayAmt = 1.0f;

    // Sounds
    AudioClipPtr fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
    AudioClipPtr sightsUpSnd, sightsDownSnd;
    float fireVol = 0.9f;

    // Visuals: muzzle flash and shells (no gameplay effect)
    float muzzleLightDelay = 0.1f;
    float muzzleFlashReduction = 6.5f;
    bool spawnShell = false;

    // Aim line, world space
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the current ray (not normalised)

    // Reload (WeaponBehaviorReload.cpp)
    float reloadTime = 1.75f;        // magazine reload, or one shell step
    float reloadStartTime = -16.0f;  // start of the current reload
    float reloadEndTime = -16.0f;    // time of the last inserted step
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    bool sprintReloadState = false;  // the player started this reload (button or sprint)

    // References, found when the weapon is drawn (the scene may set them first)
    PlayerWeapons* PlayerWeaponsComponent = nullptr;
    FPSPlayer* FPSPlayerComponent = nullptr;
    InputControl* InputComponent = nullptr;
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;
    Ironsights* IronsightsComponent = nullptr;
    SmoothMouseLook* MouseLookComponent = nullptr;
    CameraControl* CameraControlComponent = nullptr;
    WeaponEffects* WeaponEffectsComponent = nullptr;
    Transform* mainCamTransform = nullptr;
    Transform* muzzle = nullptr;       // the barrel's tip; the object itself when unset
    GameObject* weaponMesh = nullptr;  // the view model (child "Model")
    Animator* WeaponAnimatorComponent = nullptr;
    Animator* CameraAnimatorComponent = nullptr;
    GameObject* muzzleFlash = nullptr;              // shown for muzzleLightDelay after a shot
    AudioSource* otherfx = nullptr;                 // reload, ready and click sounds
    AudioSource* firefx = nullptr;                  // shot sounds played at once
    AudioSource* aSources[2] = {nullptr, nullptr};  // the two alternating scheduled shot sources
    int altSource = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Called by the inventory when the weapon is drawn: finds references and readies it.
    void InitializeWeapon();
    // The timing gate: starts one shot when every test passes; returns whether it did.
    bool Fire();
    // The shot sequence (timed: melee delays resume on later frames).
    Sequence FireOneShot();
    // Applies one ray hit.
    void HitObject(const RaycastHit& hit, const glm::vec3& directionArg, bool isSecondCast);
    // The direction of one ray: spread and recoil growth around the weapon's forward axis.
    glm::vec3 SprayDirection();
    // Camera recoil of one shot and the look component's climb.
    void WeaponKick();
    // Aborts a grenade or bow pull; neutralAnim returns the model to its neutral pose.
    void CancelWeaponPull(bool neutralAnim = false) override;
    // Schedules the shot sound on the two alternating sources.
    void PlayerAltAutoFireSources(double playTime);

    // Reload: the timed sequence, and the start the walker asks for when sprinting begins.
    Sequence Reload();
    bool CheckForReload() override;
    // Ends a running reload at once (switches and shots); shell bookkeeping goes back to rest.
    void AbortReload(bool neutralAnim);

    // Whether the weapon has been drawn for its ready time.
    bool ready() const;
    bool isShellByShell() const { return bulletsToReload < bulletsPerClip; }
    bool isMelee() const { return meleeSwingDelay != 0.0f; }
    float lastShotTime() const override { return shootStartTime; }
    bool isStriking() const override { return meleeSwingDelay > 0.0f || meleeActive; }
    bool shotsAreSilent() const override { return silentShots; }
    bool reloading() const;

    void SetTrigger(const char* name);  // on the view model's animator, when it has one
    // Whose axes the shots and the aim line follow: the look pivot above the kicked camera.
    const Transform& aimBasis() const;

  private:
    void FindReferences();
    bool GateOpen(float now, bool melee);
    bool ClockAllows(float now);
    void PlayShotSound(bool melee);
    void TriggerHandling(bool fireHeld);
    void FireOnReleaseStep(bool held);
    void OffhandMeleeStep();
    void FireModeStep();
    void ReloadManagement();
    void ManualReload();
    void AutoFireStep();
    void UpdateAmmoTexts();
    void UpdateCanShoot();
    bool fireHeld() const;
    bool switching() const;
    bool hidden() const;
    void ResetShellBookkeeping();
    void CompleteMagazine();
    void LaunchProjectile(const glm::vec3& dir);
    void CastRay(const glm::vec3& dir);
    void PlayOther(const AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    Sequence FlashMuzzle();

    bool pullStarted_ = false;     // the "Pull" of the current hold has played
    bool fireWasHeld_ = false;     // the fire button, last frame
    bool audioAdvancing_ = false;  // the audio clock moved since the last frame
    double audioSeen_ = -1.0;      // the audio clock at the last frame
    bool usingAudio_ = false;      // the gate's clock of the last check
};
