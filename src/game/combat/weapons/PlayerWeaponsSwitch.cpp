// Drawing, dropping and putting away weapons: the timed switch, the grenade display, the
// demolition charge's empty hands and the throw of a dropped gun.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kLevelQuietTime = 1.0f;   // s after a load in which switches make no sound
constexpr float kLevelSettleTime = 2.0f;  // s after a load: switches happen at once
constexpr float kLowerTime = 0.2f;        // s the old weapon takes to go down
constexpr float kRaiseOffset = -0.3f;     // m below its place a drawn weapon starts
constexpr float kC4ShowDelay = 1.0f;      // s from the hands going empty to the charge in hand
constexpr float kDropAhead = 0.6f;        // m in front of the camera a dropped gun appears
constexpr float kDropRaise = 0.1f;        // m above the camera's line
constexpr float kDropSpin = 6.0f;         // rad/s of random spin, either way
}  // namespace

void PlayerWeapons::StartSelect(int index, bool isOffhandThrow, bool endOffhandThrow) {
    // Stopping the running switch by name keeps two from overlapping. One still waiting for its
    // old weapon to go down never gets to raise its target.
    StopCoroutine("SelectWeapon");
    StartCoroutine("SelectWeapon", SelectWeapon(index, isOffhandThrow, endOffhandThrow));
}

// Works in two halves around a wait: the old weapon is told to go down, then every slot is walked,
// hiding all but the target. CurrentWeaponBehaviorComponent changes only in the second half, so
// during the wait it still names the old weapon.
Sequence PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    WeaponBehavior* target = Slot(index);
    if (!target) co_return;
    WeaponBehavior* old = CurrentWeaponBehaviorComponent;
    // Cleared ahead of the checks below, so a switch that is then refused also ends the drop's
    // request for a new weapon.
    dropWeapon = false;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    // The hands pass without haveWeapon, since a drawn gun takes that flag from them. A weapon
    // with cycleSelect off can be drawn only as an off-hand throw.
    if ((!target->haveWeapon && index != 0) || (!target->cycleSelect && !isOffhandThrow) ||
        (walker && walker->hideWeapon) || pullGrenadeState)
        co_return;
    if (index != 0)
        if (WeaponBehavior* hands = Slot(0)) hands->haveWeapon = false;
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    if (old) old->AbortReload(true);
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    switchTime = static_cast<float>(Time::time);
    switching = true;
    const float sinceLoad = static_cast<float>(Time::timeSinceLevelLoad);
    // Grenade displays stay silent both ways: displayingGrenade lasts 2 s and the return switch
    // comes after 1 s.
    if (sinceLoad > kLevelQuietTime && !isOffhandThrow && !displayingGrenade) {
        if (aSource && changesnd) aSource->PlayOneShot(changesnd, 1.0f);
        if (CameraAnimatorComponent) CameraAnimatorComponent->SetTrigger("CamSwitch");
    }
    const bool running = Sprinting();
    if (old == target) old = nullptr;  // drawn again (the charge put away): nothing goes down
    if (old) {
        old->SetTrigger(running ? "SprintBack" : "Switch");
        if (running) old->sprintAnimState = true;
    }
    // In the first two seconds of a level there is no dip and no wait, so the whole switch runs
    // through in one go.
    if (sinceLoad > kLevelSettleTime) {
        if (IronsightsComponent)
            IronsightsComponent->switchMove =
                old && old->verticalWeapon && !isOffhandThrow ? -1.2f : -0.4f;
        co_await WaitForSeconds{kLowerTime};
    }

    const bool raise = Time::timeSinceLevelLoad > kLevelSettleTime;
    for (int i = 0; i < slotCount(); ++i) {
        GameObject* go = weaponOrder[static_cast<size_t>(i)];
        if (!go) continue;
        WeaponBehavior* w = go->GetComponent<WeaponBehavior>();
        if (i != index) {
            // A weapon object that was moved under another parent is brought back to the root
            // before it is hidden.
            if (go->transform().parent() != &transform()) go->transform().SetParent(&transform());
            if (w && w->weaponMesh && w->weaponMesh->activeInHierarchy())
                w->SetTrigger("SprintBack");
            if (w) w->sprintState = Sprinting();
            go->SetActive(false);
            continue;
        }
        CurrentWeaponBehaviorComponent = w;
        if (FPSPlayerComponent) FPSPlayerComponent->WeaponBehaviorComponent = w;
        go->SetActive(true);
        if (!w) continue;
        if (endOffhandThrow) {
            w->isOffhandThrow = true;
            // Shortens the window after a grenade. The 0.87 s counted from the start of the switch
            // become 0.37 s, so input is accepted again sooner.
            switchTime -= 0.5f;
        }
        w->InitializeWeapon();
        // While a charge is planted the hands are drawn but currentWeapon keeps the gun's slot.
        // That is how C4Off knows what to draw again.
        if (!isC4Activiting) currentWeapon = index;
        glm::vec3 p = go->transform().localPosition();
        // Only the height changes: a resting height of -0.1 starts the weapon at -0.4. After the
        // settle time it rises from there; before it, the branch below puts it straight in place.
        p.y = w->unzoomPosition.y + kRaiseOffset;
        go->transform().SetLocalPosition(p);
        if (!raise) {
            go->transform().SetLocalPosition(w->unzoomPosition);
            w->SetTrigger("IdleForward");
        } else {
            if (IronsightsComponent) IronsightsComponent->switchMove = 0.0f;
            w->SetTrigger(running ? "SprintBack" : "SwitchReverse");
        }
    }
}

Sequence PlayerWeapons::DisplayGrenadeSwitch() {
    co_await WaitForSeconds{1.0f};
    StartSelect(prevWepToGrenIndex, false, true);
}

void PlayerWeapons::C4On() {
    // Set first: a switch made in the level's first seconds draws at once, and the gun's slot
    // must stay the current one through it.
    isC4Activiting = true;
    StartSelect(0, false, false);
    // A repeated call restarts the one-second delay instead of queuing a second showing.
    CancelInvoke("ShowC4");
    Invoke("ShowC4", kC4ShowDelay, [this] { ShowC4(); });
}

void PlayerWeapons::C4Off() {
    // Without this, a charge put away within its first second would still appear in the hands
    // afterwards.
    CancelInvoke("ShowC4");
    if (C4) C4->SetActive(false);
    // Must be cleared before StartSelect, or SelectWeapon would leave currentWeapon untouched as
    // it does during planting.
    isC4Activiting = false;
    StartSelect(currentWeapon, false, false);
}

void PlayerWeapons::ShowC4() {
    if (!C4) return;
    C4->SetActive(true);
    if (C4anim) C4anim->SetTrigger("Ready");
}

// Takes the weapon from the player first, then spawns the pickup, then settles what is drawn next.
// A slot that is not carried returns at once, so the same gun cannot be dropped twice.
void PlayerWeapons::DropWeapon(int weapon) {
    WeaponBehavior* w = Slot(weapon);
    if (!w || !w->haveWeapon) return;
    w->haveWeapon = false;
    if (aSource) aSource->Stop();
    const bool alive = Alive();
    const float moveY = InputComponent ? InputComponent->moveY : 0.0f;
    // Walking adds to or takes from the throw. Alive: 8 moving forward, 4 standing, 2 moving back.
    // Dead: 4 moving forward, otherwise 2.
    float throwForce = 4.0f;
    if (alive)
        throwForce = moveY > 0.1f ? 8.0f : (moveY < -0.1f ? 2.0f : 4.0f);
    else
        throwForce = moveY > 0.1f ? 4.0f : 2.0f;
    // Asks NextWeaponStep for a replacement. A living player who drops the backup weapon makes no
    // such request.
    if (currentWeapon != 0 && (currentWeapon != backupWeapon || !alive)) dropWeapon = true;
    // Counted after haveWeapon was cleared, so the dropped gun is already out. The zero test at
    // the end relies on this.
    UpdateTotalWeapons();

    if (!w->weaponDropObj.empty() && Templates::Has(w->weaponDropObj) && mainCamTransform) {
        const Transform& cam = *mainCamTransform;
        const glm::vec3 at =
            cam.position() + cam.forward() * kDropAhead + glm::vec3(0.0f, kDropRaise, 0.0f);
        // Turned to face back toward the camera, while the push below sends it away along the
        // view.
        const glm::quat facing = Quat::LookRotation(-cam.forward());
        if (GameObject* drop = Templates::Instantiate(scene(), w->weaponDropObj, at, facing))
            if (Rigidbody* body = drop->GetComponent<Rigidbody>()) {
                body->AddForce(cam.forward() * throwForce, ForceMode::VelocityChange);
                body->AddTorque(cam.up() * Random::Range(-kDropSpin, kDropSpin) +
                                    cam.right() * Random::Range(-kDropSpin, kDropSpin),
                                ForceMode::VelocityChange);
            }
    }
    // A dead player ends with empty hands, whatever other guns are still carried.
    if (deadDropped) {
        StartSelect(0);
        return;
    }
    // Only for the last counted gun. With two carried, a drop leaves totalWeapons at 1 and
    // NextWeaponStep picks the other; dropping that one gives 0 and lands here. The backup is
    // drawn only with health above 1, otherwise the hands.
    if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const WeaponBehavior* backup = Slot(backupWeapon);
        const bool healthy = FPSPlayerComponent && FPSPlayerComponent->hitPoints > 1.0f;
        StartSelect(backup && backup->haveWeapon && healthy ? backupWeapon : 0);
    }
}
