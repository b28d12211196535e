#pragma once
// The player's aiming view. Owns the reload flag the crosshair, firing gate and switch read, the
// zoom timing mode the zoom button follows, and the dip of a weapon switch. Each frame it
// decides whether the view is zoomed, eases the main camera's field of view toward the zoomed,
// hip or sprint value (the weapon camera follows 20 degrees narrower), lowers the look
// sensitivity while aiming, and eases the drawn weapon toward its zoom, hip or sprint place with
// the switch dip, idle sway, walking bob and the push-back of a shot.
//
// Units: degrees for fields of view, seconds for smoothing times, metres for positions.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/combat/player/WeaponSights.h"

class AudioSource;
class Camera;
class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;

class Ironsights : public Component, public WeaponSights {
  public:
    // zoomMode, reloading and WeaponPivotComponent are declared in WeaponSights.
    float switchMove = 0.0f;         // vertical dip of the weapon during a switch, metres
    float defaultFov = 75.0f;        // field of view at the hip
    float sprintFov = 85.0f;         // field of view while sprinting
    float nextFov = 75.0f;           // field of view the camera is heading for
    float FovSmoothSpeed = 0.15f;    // smoothing time of the field of view
    float weaponCamFovDiff = 20.0f;  // the weapon camera is this much narrower
    float yDampSpeed = 0.15f, zDampSpeed = 0.1f;  // smoothing times of the weapon's place
    bool zoomed = false;                          // the view counts as zoomed this frame
    bool zoomSfxState = false;                    // the sights-up sound of this zoom has played
    float idleSwayAmt = 1.0f, swimIdleSwayAmt = 1.0f, zoomIdleSwayAmt = 1.0f;
    float walkPositionBob = 1.0f, sprintPositionBob = 1.0f, crouchPositionBob = 1.0f,
          pronePositionBob = 1.0f, zoomPositionBob = 1.0f;
    float crouchYPosition = -0.02f, walkYPosition = 0.0f, strafeSideZoom = 0.0f;

    FPSPlayer* FPSPlayerComponent = nullptr;
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;
    SmoothMouseLook* MouseLookComponent = nullptr;
    PlayerWeapons* PlayerWeaponsComponent = nullptr;
    Camera* mainCamera = nullptr;
    Camera* weaponCamera = nullptr;  // the camera that draws the view models, when present
    AudioSource* aSource = nullptr;  // flat source for the sights sounds

    void Start() override;
    void Update() override;

  private:
    void FindReferences();
    bool ViewZoomed(const WeaponBehavior& w) const;
    void PlaceWeapon(const WeaponBehavior& w, float dt);

    float fovVel_ = 0.0f;
    glm::vec3 posVel_{0.0f};
    float bobPhase_ = 0.0f;
};
