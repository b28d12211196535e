/*
 * Carries the drawn weapon through one frame, from input to a request for a shot. Update refreshes
 * the aim line and shot origin, then settles sprint lowering, reload, fire mode, grenade pull and
 * melee before it looks at the trigger, because the later steps read the state the earlier ones
 * set. Auto-fire, release, melee and trigger can all call Fire() in the same frame, so they ask
 * again freely and leave the timing to that gate. InitializeWeapon has to run at a draw: it
 * restarts the ready clock and lowers the reloading flag kept on the shared Ironsights component.
 */
#include "game/combat/weapons/WeaponBehavior.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/AmmoText.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kShootingWindow = 0.2f;     // s `shooting` stays on after a shot
constexpr float kAimPointDistance = 20.0f;  // m ahead of the weapon the aim line passes
constexpr float kAutoFireRange = 1000.0f;   // m the auto-fire ray looks
constexpr float kSteepestMelee = -70.0f;    // degrees of pitch below which no melee starts
constexpr float kThirdPersonScale = 0.001f;

// Depth first: a child is tested, then everything below it, then its next sibling, so a deep match
// under the first child beats a direct second child. The starting transform itself is not tested;
// no match gives null.
Transform* FindDeep(Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// What auto-fire shoots at: an object tagged "Enemy" or "Metal", or a body part of a living
// enemy soldier (the parts themselves carry the surface tag "Flesh").
bool AutoTarget(const RaycastHit& hit) {
    if (!hit.gameObject) return false;
    if (hit.gameObject->CompareTag("Enemy") || hit.gameObject->CompareTag("Metal")) return true;
    // A body part without an AI falls through to false, and one whose AI is disabled or no longer
    // tagged "Enemy" is refused, so auto-fire stops on it.
    if (auto* part = hit.gameObject->GetComponent<LocationDamage>())
        if (AI* ai = part->AIComponent)
            return ai->enabled() && ai->gameObject().CompareTag("Enemy");
    return false;
}
}  // namespace

void WeaponBehavior::Awake() {
    // std::clamp needs its lower bound at or below the upper one, so maxAmmo and bulletsPerClip
    // must not be negative.
    ammo = std::clamp(ammo, 0, maxAmmo);
    // A step as large as the magazine means a whole-magazine reload, a smaller one shell by shell.
    // With 8 rounds per clip, a setting of 30 becomes 8 and isShellByShell() is false.
    bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
    // A swinging weapon starts with a full count, so the tests on bulletsLeft do not take it for
    // empty.
    bulletsLeft = isMelee() ? bulletsPerClip : std::clamp(bulletsLeft, 0, bulletsPerClip);
    shotSpreadAmt = shotSpread;
    shootStartTime = -1.0f;
    if (PistolSprintAnim) recoveryTimeAmt = 0.2f;
    // An automatic single-projectile weapon matches neither case and keeps its configured value;
    // FireModeStep sets 6.5 once the player switches modes.
    if (semiAuto && projectileCount == 1)
        muzzleFlashReduction = 3.5f;
    else if (projectileCount > 1)
        muzzleFlashReduction = 2.0f;
    if (!weaponMesh)
        if (Transform* model = FindDeep(transform(), "Model")) weaponMesh = &model->gameObject();
    // With a model present, the animator must sit on the model object itself; children are
    // searched only when there is no model. SetTrigger accepts finding none.
    if (!WeaponAnimatorComponent)
        WeaponAnimatorComponent = weaponMesh ? weaponMesh->GetComponent<Animator>()
                                             : gameObject().GetComponentInChildren<Animator>(true);
    if (!muzzle) muzzle = FindDeep(transform(), "Muzzle");
    if (!muzzleFlash)
        if (Transform* flash = FindDeep(transform(), "MuzzleFlash"))
            muzzleFlash = &flash->gameObject();
    if (muzzleFlash) muzzleFlash->SetActive(false);
    // The first two sources play reload, click and single shots; the next two alternate the
    // scheduled shots so a fast gun's sounds may overlap.
    std::vector<AudioSource*> sources = gameObject().GetComponents<AudioSource>();
    // Sources are handed out by their order on the object, and one already assigned is kept. With
    // fewer than four, the later pointers stay null, so users must test them.
    if (sources.size() > 0 && !otherfx) otherfx = sources[0];
    if (sources.size() > 1 && !firefx) firefx = sources[1];
    if (sources.size() > 2 && !aSources[0]) aSources[0] = sources[2];
    if (sources.size() > 3 && !aSources[1]) aSources[1] = sources[3];
    if (firefx) firefx->spatialBlend = 0.0f;
}

void WeaponBehavior::OnEnable() {
    // A pull left over from before would count as released on the first frame with the button up,
    // and throw without a new press.
    fireOnReleaseState = false;
    pullStarted_ = false;
    // A flash cut short by the weapon being put away would otherwise stay lit.
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

// Fills only the gaps, so references set by the scene survive, and calling it each frame picks up
// whatever PlayerWeapons obtains later.
void WeaponBehavior::FindReferences() {
    if (!PlayerWeaponsComponent)
        PlayerWeaponsComponent = gameObject().GetComponentInParent<PlayerWeapons>(true);
    PlayerWeapons* pw = PlayerWeaponsComponent;
    if (!pw) return;
    if (!FPSPlayerComponent) FPSPlayerComponent = pw->FPSPlayerComponent;
    if (!InputComponent) InputComponent = pw->InputComponent;
    if (!FPSWalkerComponent) FPSWalkerComponent = pw->FPSWalkerComponent;
    if (!IronsightsComponent) IronsightsComponent = pw->IronsightsComponent;
    if (!MouseLookComponent) MouseLookComponent = pw->MouseLookComponent;
    if (!CameraControlComponent) CameraControlComponent = pw->CameraControlComponent;
    if (!mainCamTransform) mainCamTransform = pw->mainCamTransform;
    if (!CameraAnimatorComponent) CameraAnimatorComponent = pw->CameraAnimatorComponent;
    if (!WeaponEffectsComponent) WeaponEffectsComponent = pw->GetComponent<WeaponEffects>();
}

void WeaponBehavior::InitializeWeapon() {
    FindReferences();
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull();
    // A thrown weapon with nothing left to throw goes out of sight.
    if (!doReload && !nonReloadWeapon && ammo <= 0 && FPSWalkerComponent)
        FPSWalkerComponent->hideWeapon = true;
    // A reload cut off when this gun was put away (the reload button pressed while it was
    // being lowered) left the shared reloading flag up: with it, the gun would neither fire
    // nor reload again.
    StopCoroutine("Reload");
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    startTime = static_cast<float>(Time::time);
    // With the defaults, a draw after an off-hand throw is ready after 0.6 * 0.4 = 0.24 s instead
    // of 0.6 s.
    readyTimeAmt = readyTime * (isOffhandThrow ? offhandThrowReadyMod : 1.0f);
    // Used up by this draw; left set, it would shorten the next ordinary one too. It must be
    // cleared after the line above has read it.
    isOffhandThrow = false;
    PlayOther(readySnd);
    SetTrigger("Ready");
}

const Transform& WeaponBehavior::aimBasis() const {
    // The weapons hang under the main camera, whose local turn is the shot's visual kick; the
    // aim follows the look pivot above it, so the kick shakes the view, not the shot.
    if (mainCamTransform && mainCamTransform->parent()) return *mainCamTransform->parent();
    return transform();
}

bool WeaponBehavior::ready() const {
    return Time::time >= startTime + readyTimeAmt;
}
// This test and the two below read state shared through other components; a component not found
// yet counts as no.
bool WeaponBehavior::reloading() const {
    return IronsightsComponent && IronsightsComponent->reloading;
}
bool WeaponBehavior::switching() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
}
bool WeaponBehavior::hidden() const {
    return FPSWalkerComponent && FPSWalkerComponent->hideWeapon;
}

bool WeaponBehavior::fireHeld() const {
    bool held = InputComponent && InputComponent->fireHold;
    // The off-hand grenade is held with its own button.
    if (fireOnRelease && PlayerWeaponsComponent && PlayerWeaponsComponent->offhandThrowActive)
        held = held || PlayerWeaponsComponent->pullGrenadeState;
    return held;
}

void WeaponBehavior::SetTrigger(const char* name) {
    Animator* a = WeaponAnimatorComponent;
    if (!a) return;
    // The latest request wins: a trigger left over from a request that never played (a weapon
    // put away and drawn in the same frame) would otherwise play later and leave the model down.
    const AnimatorController* c = a->controller();
    if (c)
        for (const AnimatorParameter& p : c->parameters())
            if (p.type == AnimatorParameterType::Trigger && p.name != name) a->ResetTrigger(p.name);
    a->SetTrigger(name);
}

void WeaponBehavior::PlayOther(const AudioClipPtr& clip, float volume, float pitch) {
    if (!clip || !otherfx) return;
    // Pitch belongs to the source, so it is set for each clip; otherwise the pitch of the previous
    // sound would carry over.
    otherfx->pitch = pitch;
    otherfx->PlayOneShot(clip, volume);
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    fireOnReleaseState = false;
    pullStarted_ = false;
    fireHoldTimer = 0.0f;
    // OffhandMeleeStep refuses to swing while this is non-zero, so a cancelled pull that kept it
    // would block melee.
    fireHoldMult = 0.0f;
    if (neutralAnim) SetTrigger("Neutral");
}

void WeaponBehavior::UpdateAmmoTexts() {
    if (!PlayerWeaponsComponent) return;
    for (AmmoText* t : PlayerWeaponsComponent->ammoTexts) {
        t->ammoGui = bulletsLeft;
        t->ammoGui2 = ammo;
        t->showMags = doReload;
    }
}

void WeaponBehavior::UpdateCanShoot() {
    const FPSRigidBodyWalker* w = FPSWalkerComponent;
    // Sprinting lowers the weapon only while the player really moves and the sprint is not
    // cancelled. Without a walker the weapon is never lowered.
    const bool lowered = w && (w->hideWeapon || (w->sprintActive && w->moving && !w->cancelSprint));
    if (lowered) {
        canShoot = false;
    } else if (!canShoot) {
        // Runs just on the frame the weapon comes back up. Stamping recoveryTime on later frames
        // would keep restarting the recovery delay.
        canShoot = true;
        recoveryTime = static_cast<float>(Time::time);
        sprintReloadState = false;
    }
}

void WeaponBehavior::Update() {
    if (Time::timeScale <= 0.0f || Time::deltaTime <= 0.0f) return;
    FindReferences();
    if (!PlayerWeaponsComponent || !FPSPlayerComponent || !InputComponent || !mainCamTransform)
        return;
    if (PlayerWeaponsComponent->CurrentWeaponBehaviorComponent != this) return;
    const float now = static_cast<float>(Time::time);
    // Compared before audioSeen_ is overwritten; the other way round the clock would never seem to
    // move.
    audioAdvancing_ = Time::dspTime > audioSeen_;
    audioSeen_ = Time::dspTime;

    const glm::vec3 camPos = mainCamTransform->position();
    // Runs from the camera to a point 20 m ahead of the weapon, so the two lines meet there. A
    // weapon 0.2 m to the right and parallel to the camera gives a line about 0.6 degrees off
    // straight ahead.
    weaponLookDirection = Vec3::Normalized(transform().position() +
                                           transform().forward() * kAimPointDistance - camPos);
    // The camera can sit exactly on that point, which leaves no direction to normalise.
    if (Vec3::SqrMagnitude(weaponLookDirection) <= 0.0f)
        weaponLookDirection = transform().forward();

    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    // In third person the model is shrunk to a thousandth, not deactivated, so its object stays
    // active.
    if (weaponMesh)
        weaponMesh->transform().SetLocalScale(glm::vec3(thirdPerson ? kThirdPersonScale : 1.0f));
    // Derived from readyTime, not from readyTimeAmt, so repeating it each frame does not shrink it
    // further: 0.6 s gives 0.12 s every time. It also replaces the off-hand value.
    if (thirdPerson) readyTimeAmt = 0.2f * readyTime;

    Transform& m = muzzle ? *muzzle : transform();
    origin = m.position() + m.forward() * shotOriginDist;
    // Empty hands still need the aim line and origin above, but none of the firing state below.
    if (unarmed) return;

    if (!isMelee()) UpdateAmmoTexts();
    UpdateCanShoot();
    if (doReload && !meleeActive && FPSPlayerComponent->hitPoints >= 1.0f) ReloadManagement();
    lastReload = reloadLastStartTime + reloadLastTime > now;
    // Shot sounds drop with slow motion: at half time scale they play at half pitch.
    if (firefx) firefx->pitch = firePitch * Time::timeScale;
    ManualReload();
    AutoFireStep();
    const bool held = fireHeld();
    if (fireOnRelease) FireOnReleaseStep(held);

    // Empty click, once per press.
    const bool empty = doReload ? (bulletsLeft <= 0 && ammo <= 0) : ammo <= 0;
    // A magazine weapon with reserve rounds left is not empty, since it can still reload.
    if (held && empty && !meleeIfNoAmmo && !fireOnRelease) {
        if (!cantFireState) {
            PlayOther(noammoSnd);
            cantFireState = true;
        }
    } else if (!held) {
        cantFireState = false;
        waterFireState = false;
    }
    FireModeStep();
    OffhandMeleeStep();
    // Comes after OffhandMeleeStep so that a swing begun this frame already keeps the trigger from
    // firing as well.
    if (!fireOnRelease && !meleeActive) TriggerHandling(held);
    if (shooting && now > shootStartTime + kShootingWindow) shooting = false;
    // The string of fire ends 0.2 s after the next shot could have come: with a fireRate of 0.1 s,
    // 0.3 s after the last shot.
    if (bulletsJustFired > 0 && now > shootStartTime + fireRate + 0.2f) bulletsJustFired = 0;
    // Stored last, because OffhandMeleeStep finds a fresh press by comparing against the previous
    // frame's value.
    fireWasHeld_ = held;
}

void WeaponBehavior::FireModeStep() {
    const bool press = InputComponent->fireModePress || InputComponent->xboxDpadUpPress;
    if (press && fireModeSelectable && canShoot && !reloading() && !fireModeState) {
        burstState = false;
        if (burstAndAuto)
            burstFire = !burstFire;
        else
            semiAuto = !semiAuto;
        if (projectileCount > 1)
            muzzleFlashReduction = 2.0f;
        else
            muzzleFlashReduction = semiAuto ? 3.5f : 6.5f;
        PlayOther(noammoSnd);
    }
    // Latched even when the switch was refused, so a button held through a reload does not change
    // the mode when the reload ends.
    fireModeState = press;
}

void WeaponBehavior::TriggerHandling(bool held) {
    if (held) {
        // Tested ahead of burstFire, so a weapon with both flags set fires single shots.
        if (semiAuto) {
            if (!semiState) {
                Fire();
                // Set whatever Fire() returned: a press the gate turns down is spent, and the
                // player must release and press again.
                semiState = true;
            }
        } else if (burstFire) {
            if (!burstState && !burstHold) {
                burstState = true;
                burstShotsFired = 0;
                burstHold = true;
            }
        } else {
            Fire();
        }
    } else {
        semiState = false;
        burstHold = false;
    }
    // Outside the held branch, so a burst runs on after the trigger is let go, and its first round
    // is requested on the frame of the press.
    if (burstState) {
        // Fire() is asked on each frame of the burst; the count of shots fired, not the number of
        // requests, ends it.
        if (burstShotsFired >= burstShots || !canShoot || reloading() || switching() || !ready())
            burstState = false;
        else
            Fire();
    }
}

void WeaponBehavior::AutoFireStep() {
    // Weapons that throw or swing wait for the player.
    if (!GlobalConstant::isAutoFire || fireOnRelease || isMelee()) return;
    PhysicsWorld* world = PhysicsWorld::Of(scene());
    if (!world) return;
    RaycastHit hit;
    // Passes by the semi-auto and burst latches, so while a target stays on the line even a
    // semi-auto weapon repeats as fast as the gate allows.
    if (world->Raycast(mainCamTransform->position(), weaponLookDirection, &hit, kAutoFireRange,
                       Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
        AutoTarget(hit))
        Fire();
}

void WeaponBehavior::FireOnReleaseStep(bool held) {
    const float now = static_cast<float>(Time::time);
    const bool holding = FPSWalkerComponent && FPSWalkerComponent->holdingObject;
    // Returning here freezes a pull rather than cancelling it; the pull flags and hold time stay
    // as they were.
    if (ammo < 1 || hidden() || holding || meleeActive) return;
    if (held) {
        if (now > releaseTimer + releaseTime && now > shootStartTime + fireRate) {
            // A button already down when the waits run out starts the pull then, without a new
            // press.
            if (!pullStarted_) {
                pullStarted_ = true;
                fireOnReleaseState = true;
                pullTimer = now;
                fireHoldTimer = 0.0f;
                SetTrigger("Pull");
                PlayOther(pullSnd);
            }
            fireHoldTimer = std::min(fireHoldTimer + Time::deltaTime, maxHoldTime);
            // The charge as a share of the longest hold: 1.5 s of 3 s gives 0.5, and the cap above
            // keeps it at 1 or less. maxHoldTime must be above zero.
            fireHoldMult = fireHoldTimer / maxHoldTime;
        }
        return;
    }
    // An early release is kept, not lost: let go after 0.2 s with a pullTime of 0.5 s, and the
    // shot leaves on the first frame past 0.5 s.
    if (fireOnReleaseState && now > pullTimer + pullTime && ready()) {
        SetTrigger("Fire");
        releaseTimer = now;
        doReleaseFire = true;
        // If the gate refuses, the pull stays armed and the next frame with the button up tries
        // again.
        if (Fire()) {
            fireOnReleaseState = false;
            pullStarted_ = false;
        }
    }
}

void WeaponBehavior::OffhandMeleeStep() {
    const float now = static_cast<float>(Time::time);
    // Ends the finished swing before the press is judged, so a new one may start on the same
    // frame.
    if (meleeActive && now > lastMeleeTime + meleeAttackTime) meleeActive = false;
    const bool firePress = InputComponent->fireHold && !fireWasHeld_;
    const bool noRounds = bulletsLeft <= 0 && ammo <= 0;
    const bool press = InputComponent->meleePress || (firePress && meleeIfNoAmmo && noRounds);
    if (!press || meleeActive) return;
    if (MouseLookComponent && MouseLookComponent->inputY < kSteepestMelee && !allowDownwardMelee)
        return;
    const FPSRigidBodyWalker* w = FPSWalkerComponent;
    const bool offhandThrow = PlayerWeaponsComponent->offhandThrowActive;
    if (now <= shootStartTime + fireRate || now <= lastMeleeTime + meleeAttackTime) return;
    // A non-zero fireHoldMult means a grenade or bow is being drawn, which a swing must not
    // interrupt.
    if (offhandThrow || fireHoldMult != 0.0f || !ready() || burstState) return;
    if (w && w->prone && w->moving) return;
    meleeActive = true;
    lastMeleeTime = now;
    // The shot clock starts over, so time set by an earlier round does not count against the
    // swing.
    nextFireTime = lastFireTime = 0.0;
    // A swing breaks off a running reload. meleeActive is already set, which keeps
    // ReloadManagement from running until the swing is over.
    AbortReload(false);
    Fire();
}
