#pragma once
// The player's health and everything that hangs on it: damage with blocking, healing,
// regeneration, optional hunger and thirst, the pain flash, sound and camera kick, bullet time,
// the zoom button, the crosshair and hit marker, the short "use" ray, death and the level
// restart. All times are game seconds (Time::time) unless a field says otherwise.
#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/common/PlayerVitals.h"

class AudioSource;
class CameraControl;
class Collider;
class DrawnWeapon;
class FPSRigidBodyWalker;
class GameObject;
class HealthText;
class Image;
class InputControl;
class LevelLoadFade;
class MeterText;
class NPCRegistry;
class PainFade;
class SmoothMouseLook;
class Sprite;
class Transform;
class WeaponPivot;
class WeaponSet;
class WeaponSights;
class WorldRecenter;

class FPSPlayer : public Component, public PlayerVitals {
  public:
    // Health
    float hitPoints = 100.0f;         // below 1 is dead
    float maximumHitPoints = 200.0f;  // healing cap; the full health bar
    bool invulnerable = false;        // damage plays its effects but is not subtracted
    bool showHpUnderZero = true;      // false: a hit on a dead player clamps hitPoints to 0
    bool showHealth = true;           // show the health readouts
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;  // regeneration stops here
    float healthRegenDelay = 7.0f;  // seconds after the last damage before regeneration
    float healthRegenRate = 25.0f;  // hit points per second
    float timeLastDamaged = 0.0f;

    // Hunger and thirst (off unless a level turns them on)
    bool usePlayerHunger = false;
    bool usePlayerThirst = false;
    float maxHungerPoints = 100.0f;  // full meter: starving
    float maxThirstPoints = 100.0f;  // full meter: parched
    float hungerPoints = 0.0f;
    float thirstPoints = 0.0f;
    float hungerInterval = 7.0f;  // seconds between automatic +1 steps
    float thirstInterval = 7.0f;
    float starveInterval = 3.0f;  // seconds between damage ticks while full
    float thirstDmgInterval = 3.0f;
    float starveDmgAmt = -5.0f;  // health change per tick (negative)
    float thirstDmgAmt = -5.0f;
    float lastHungerTime = 0.0f;
    float lastStarveTime = 0.0f;
    float lastThirstTime = 0.0f;
    float lastThirstDmgTime = 0.0f;

    // Pain
    float gotHitTimer = -1.0f;             // earliest time of the next pain sound
    glm::vec4 PainColor{1.0f};             // flash colour; taken from the pain image
    glm::vec4 painFadeColor{1.0f};         // colour of the current flash
    float painScreenKickAmt = 0.016f;      // divisor of the camera kick
    bool blockState = false;               // the current hit was blocked
    float blockAngle = 0.0f;               // dot(facing, direction to attacker)
    GameObject* blockParticles = nullptr;  // sparks of a block
    float blockParticlesPos = 0.5f;        // metres in front of the camera
    float lastKickBlend = 0.0f;            // blend of the last camera kick (0..0.15)

    // Bullet time
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;  // target time scale
    float sloMoMoveSpeed = 2.0f;    // walker speed multiplier in bullet time (at least 1)
    bool bulletTimeActive = false;
    bool bullettimefxstate = false;  // the enter sound has played
    float initialFixedTime = 0.02f;  // physics step at start, seconds

    // Zoom
    bool zoomed = false;     // aiming down the sights
    float zoomDelay = 0.4f;  // hold time separating a tap from a hold, seconds
    float zoomStart = -2.0f;
    float zoomEnd = 0.0f;
    float zoomStopTime = 0.0f;
    bool zoomStartState = false;
    bool zoomEndState = false;
    bool zoomBtnState = true;

    // Crosshair and hit marker
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool useSwapReticle = true;
    bool raycastCrosshair = false;  // place the crosshair where the weapon's ray lands
    std::shared_ptr<Sprite> aimingReticle, hitmarkerReticle, pickupReticle, swapReticle,
        noPickupReticle, pickupTex;
    glm::vec4 reticleColor{1.0f};
    glm::vec4 pickupReticleColor{1.0f};
    glm::vec4 initialReticleColor{1.0f};
    glm::vec4 hitmarkerColor{1.0f, 0.0f, 0.0f, 0.7f};
    float hitTime = -10.0f;                   // time of the last confirmed hit
    bool hitMarkerState = false;              // the hit marker is shown
    glm::vec2 crosshairViewport{0.5f, 0.5f};  // where the crosshair sits, viewport units

    // Use ray
    float reachDistance = 2.1f;  // metres, plus the walker's playerHeightMod
    uint32_t rayMask = ~0u;      // layers of the use and crosshair rays
    float usePressTime = -8.0f;
    float useReleaseTime = 0.0f;
    bool useState = false;
    Collider* objToPickup = nullptr;  // collider under the crosshair when use was pressed
    bool pickUpBtnState = true;
    bool canBackstab = false;
    float moveCommandedTime = 0.0f;
    bool restarting = false;        // a level restart is fading out
    bool removePrefabRoot = false;  // the player has no root object (the walker re-parents)

    // Clips
    AudioClipPtr painLittle, painBig, painDrown, die, dieDrown, enterBulletTimeFx, exitBulletTimeFx,
        hitMarker, jumpfx, catchBreath, gasp;

    // References, found at start (the scene may set them first)
    Transform* mainCamTransform = nullptr;
    Transform* myTransform = nullptr;
    WeaponSights* IronsightsComponent = nullptr;
    InputControl* InputComponent = nullptr;
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;
    WorldRecenter* WorldRecenterComponent = nullptr;
    SmoothMouseLook* MouseLookComponent = nullptr;
    CameraControl* CameraControlComponent = nullptr;
    GameObject* weaponObj = nullptr;
    WeaponSet* PlayerWeaponsComponent = nullptr;
    DrawnWeapon* WeaponBehaviorComponent = nullptr;  // the drawn weapon, refreshed each frame
    WeaponPivot* WeaponPivotComponent = nullptr;
    GameObject* painFadeObj = nullptr;
    PainFade* PainFadeComponent = nullptr;
    GameObject* levelLoadFadeObj = nullptr;
    LevelLoadFade* LevelLoadFadeComponent = nullptr;
    Image* CrosshairGuiTexture = nullptr;
    Image* hitmarkerGuiTexture = nullptr;
    std::array<HealthText*, 2> healthTexts{};  // HealthText, HealthText2
    std::array<MeterText*, 2> hungerTexts{};
    std::array<MeterText*, 2> thirstTexts{};
    GameObject* waveText = nullptr;  // wave counters, shown only in the wave game type
    GameObject* warmupText = nullptr;
    NPCRegistry* NPCRegistryComponent = nullptr;
    AudioSource* otherfx = nullptr;    // the object's first sound source
    AudioSource* hitmarkfx = nullptr;  // its second

    // Damage from an attacker (none for falls, drowning, explosions and hazards).
    void ApplyDamage(float damage, Transform* attacker = nullptr,
                     bool isMeleeAttack = false) override;
    // Damage delivered as one packed message: damage (float), attacker (Transform*), melee (bool).
    void ApplyDamagePacked(const std::array<MessageArg, 3>& packed);
    // Healing; a negative amount hurts (through ApplyDamage) unless isHungryThirsty.
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    void UpdateHunger(float amount);
    void UpdateThirst(float amount);
    void Die();
    void UpdateHitTime();
    void ActivateBulletTime(float duration) override;
    GameObject* weaponRoot() const override { return weaponObj; }
    void WaveDisplays(GameObject*& wave, GameObject*& waveShadow, GameObject*& warmup,
                      GameObject*& warmupShadow) const override;
    void RestartMap();
    void UpdateHitmarker();
    void UpdateReticle(bool pickup);
    bool dead() const { return hitPoints < 1.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void FindReferences();
    void UpdateReadouts();
    void FlashPain(const glm::vec4& color);
    void KickCamera(float damage, bool blocked);
    bool BlocksHit(Transform* attacker, bool isMeleeAttack);
    void BulletTimeStep();
    void RegenerationStep();
    void MeterStep(bool enabled, float& points, float maxPoints, float interval, float& lastTime,
                   float dmgInterval, float dmgAmt, float& lastDmgTime,
                   std::array<MeterText*, 2>& texts, bool hunger);
    void ZoomStep();
    void CrosshairStep();
    void UseRayStep();
    void PlaceCrosshair();
    Sequence BulletTimeTimer(float duration);

    bool useBtnWasDown_ = false;
};
