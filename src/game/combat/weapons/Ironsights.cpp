/*
 * Drives the aimed view and the position of the weapon in hand. Each frame Update asks ViewZoomed
 * whether the player may aim, then sets smoothing times, sounds, walking and look speed from the
 * answer, eases both cameras to a field of view and lets PlaceWeapon move the model. The zoomed
 * flag carries the decision through the whole frame, so view and weapon agree. Smoothing
 * velocities, the bob phase and zoomSfxState persist between frames.
 */
#include "game/combat/weapons/Ironsights.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kShotPushTime = 0.1f;     // s the weapon is pushed back after a shot
constexpr float kMovedSnapTime = 0.1f;    // s after the game moved the player: no easing
constexpr float kLeastWeaponFov = 20.0f;  // degrees: the weapon camera never narrows past this
}  // namespace

void Ironsights::Start() {
    FindReferences();
    aSource = &gameObject().AddComponent<AudioSource>();
    aSource->playOnAwake = false;
    aSource->spatialBlend = 0.0f;
}

// Fills only the pointers that are still null, so Update can call it each frame to pick up objects
// that appear late.
void Ironsights::FindReferences() {
    if (!FPSPlayerComponent) FPSPlayerComponent = GetComponent<FPSPlayer>();
    if (!FPSWalkerComponent) FPSWalkerComponent = GetComponent<FPSRigidBodyWalker>();
    if (FPSPlayerComponent) {
        if (!MouseLookComponent) MouseLookComponent = FPSPlayerComponent->MouseLookComponent;
        if (!PlayerWeaponsComponent)
            PlayerWeaponsComponent =
                dynamic_cast<PlayerWeapons*>(FPSPlayerComponent->PlayerWeaponsComponent);
        if (!mainCamera && FPSPlayerComponent->mainCamTransform)
            mainCamera = FPSPlayerComponent->mainCamTransform->gameObject().GetComponent<Camera>();
    }
    // If several children of the main camera carry a camera, the last one is used.
    if (mainCamera && !weaponCamera)
        for (Transform* child : mainCamera->transform().children())
            if (Camera* c = child->gameObject().GetComponent<Camera>()) weaponCamera = c;
}

// Whether the wish to aim is granted now. A backstab chance counts as aiming even without the zoom
// input, until the weapon shoots. The caller must have checked FPSPlayerComponent, which is used
// here without a test.
bool Ironsights::ViewZoomed(const WeaponBehavior& w) const {
    const FPSPlayer* p = FPSPlayerComponent;
    const PlayerWeapons* pw = PlayerWeaponsComponent;
    const float now = static_cast<float>(Time::time);
    const bool backstab = p->canBackstab && !w.shooting;
    if (!(p->zoomed || backstab)) return false;
    if (p->hitPoints <= 1.0f || reloading || w.unarmed) return false;
    // A weapon drawn at 10.0 s with a readyTimeAmt of 0.6 cannot be aimed before 10.6 s.
    if (pw && pw->switchTime + w.readyTimeAmt > now) return false;
    if (w.reloadLastStartTime + w.reloadLastTime > now) return false;
    // A weapon whose zoom is a block drops it for fireRate seconds after a strike, unless it can
    // shoot from the block.
    if (w.zoomIsBlock && !backstab && !w.shootFromBlock && w.shootStartTime + w.fireRate > now)
        return false;
    return true;
}

void Ironsights::Update() {
    const float dt = Time::deltaTime;
    // While paused no time passes, and the smoothing needs a positive step.
    if (Time::timeScale <= 0.0f || dt <= 0.0f || Time::smoothDeltaTime <= 0.0f) return;
    FindReferences();
    if (!FPSPlayerComponent || !PlayerWeaponsComponent) return;
    WeaponBehavior* w = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    if (!w) return;
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    SmoothMouseLook* look = MouseLookComponent;

    zoomed = ViewZoomed(*w);
    const bool quietWeapon = w->isMelee() || w->unarmed;
    if (zoomed) {
        // These are smoothing times, so smaller is faster: the view narrows in about half the time
        // it takes to widen.
        FovSmoothSpeed = 0.09f;
        yDampSpeed = 0.09f;
        zDampSpeed = 0.15f;
        // Makes the sound play once per change of state and not on each aimed frame.
        if (!zoomSfxState) {
            if (!quietWeapon && w->sightsUpSnd && aSource) {
                aSource->pitch = Time::timeScale;
                aSource->PlayOneShot(w->sightsUpSnd, 1.0f);
            }
            zoomSfxState = true;
        }
        // In a backstab the view zooms but the player is not put into zoom speed.
        if (walker && !FPSPlayerComponent->canBackstab) walker->zoomSpeed = true;
        if (look && !w->zoomIsBlock) look->sensitivityAmt = look->sensitivity * w->zoomSensitivity;
    } else {
        FovSmoothSpeed = 0.18f;
        zDampSpeed = 0.1f;
        if (walker) walker->zoomSpeed = false;
        if (zoomSfxState) {
            if (!quietWeapon && w->sightsDownSnd && aSource) {
                aSource->pitch = Time::timeScale;
                aSource->PlayOneShot(w->sightsDownSnd, 1.0f);
            }
            zoomSfxState = false;
        }
        if (look) look->sensitivityAmt = look->sensitivity;
    }

    const bool thirdPerson = FPSPlayerComponent->CameraControlComponent &&
                             FPSPlayerComponent->CameraControlComponent->thirdPersonActive;
    if (zoomed) {
        nextFov = w->zoomFOV;
        if (thirdPerson && w->zoomFOVTp > 0.0f) nextFov = w->zoomFOVTp;
        // Tested last, so dead-zone aiming overrides the third-person value.
        if (look && look->dzAiming) nextFov = w->zoomFOVDz;
    } else {
        // The wide sprint view needs an actual sprint: a jump, a longer fall, lying prone or a
        // reload that bars sprinting ends it. Drops under 0.75 keep it, so small steps don't make
        // the view flicker.
        const bool sprinting =
            walker && walker->sprintActive && !walker->jumping && !walker->cancelSprint &&
            walker->fallingDistance < 0.75f && (!reloading || walker->sprintReload) &&
            !walker->prone &&
            (walker->forwardSprintOnly ? walker->inputY > 0.0f
                                       : (walker->inputX != 0.0f || walker->inputY != 0.0f));
        nextFov = sprinting ? sprintFov : defaultFov;
    }
    if (mainCamera) {
        mainCamera->fieldOfView =
            Mathf::SmoothDamp(mainCamera->fieldOfView, nextFov, fovVel_, FovSmoothSpeed, dt);
        // A scope's narrow view would leave the weapon camera nothing (or less than nothing).
        if (weaponCamera)
            weaponCamera->fieldOfView =
                std::max(mainCamera->fieldOfView - weaponCamFovDiff, kLeastWeaponFov);
    }
    PlaceWeapon(*w, dt);
}

// Builds a target in the weapon's local space from a base pose plus offsets for stance, strafing,
// sway or bob and recoil, then eases the model towards it. The target is rebuilt from scratch each
// frame, so offsets cannot pile up.
void Ironsights::PlaceWeapon(const WeaponBehavior& w, float dt) {
    Transform& t = w.transform();
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const float now = static_cast<float>(Time::time);
    glm::vec3 target = zoomed ? w.zoomPosition : w.unzoomPosition;
    const bool moving = walker && walker->moving;
    if (walker) {
        if (walker->crouched) target.y += crouchYPosition;
        if (walker->sprintActive && moving && !zoomed) target += w.sprintPosition;
        if (!zoomed)
            target.x -= walker->inputX * 0.01f;
        else
            target.x -= walker->inputX * strafeSideZoom;
    }
    target.y += switchMove;
    if (!moving) {
        float c = 0.0012f, a = idleSwayAmt * w.idleSwayAmt;
        if (walker && walker->swimming) {
            c = 0.003f;
            a = swimIdleSwayAmt;
        } else if (zoomed && !w.isMelee()) {
            c = 0.0005f;
            a = zoomIdleSwayAmt * w.zoomIdleSwayAmt;
        }
        // The two axes swing at different rates, 1.25 and 1.5 radians per second, so the sway
        // wanders instead of running along a line.
        target.x += std::sin(1.25f * now) * c * a;
        target.y += std::sin(1.5f * now) * c * a;
    } else {
        // moving is true only when there is a walker, so it needs no null test here.
        const float bob = zoomed ? zoomPositionBob
                                 : (walker->sprintActive
                                        ? sprintPositionBob
                                        : (walker->crouched ? crouchPositionBob : walkPositionBob));
        // The phase is accumulated rather than computed from the time, so changing between 9 and
        // 14 radians per second does not make the weapon jump.
        bobPhase_ += dt * (walker->sprintActive ? 14.0f : 9.0f);
        target.x += std::sin(bobPhase_) * 0.006f * bob;
        // The absolute value gives two vertical beats for each sideways swing.
        target.y += std::abs(std::cos(bobPhase_)) * -0.008f * bob;
    }
    // The push after a shot takes precedence; the pull-back of a held shot applies only once that
    // time is over.
    if (now - w.shootStartTime < kShotPushTime)
        target.z += zoomed ? w.kickBackAmtZoom : w.kickBackAmtUnzoom;
    else if (w.pullBackAmt != 0.0f)
        target.z += w.pullBackAmt * w.fireHoldMult;

    const bool justMoved =
        MouseLookComponent && now - MouseLookComponent->playerMovedTime < kMovedSnapTime && !moving;
    if (justMoved) {
        t.SetLocalPosition(target);
        // Speed left from before the snap would otherwise carry the weapon past its target on the
        // next eased frame.
        posVel_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 p = t.localPosition();
    // Each axis keeps its own velocity; x shares the smoothing time of y, while z has its own.
    p.x = Mathf::SmoothDamp(p.x, target.x, posVel_.x, yDampSpeed, dt);
    p.y = Mathf::SmoothDamp(p.y, target.y, posVel_.y, yDampSpeed, dt);
    p.z = Mathf::SmoothDamp(p.z, target.z, posVel_.z, zDampSpeed, dt);
    t.SetLocalPosition(p);
}
