// Refilling the drawn weapon's magazine from its reserve: by magazine (one wait, then the whole
// magazine) or shell by shell (steps of bulletsToReload rounds, then a closing phase).
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kLevelSettleTime = 2.0f;  // s after a level loads in which no reload starts
constexpr float kSprintAxis = 0.75f;      // input beyond which a sprint blocks a reload
constexpr float kNoTime = -16.0f;         // reload times at rest
}  // namespace

void WeaponBehavior::ResetShellBookkeeping() {
    // The rest value lies well before any game time, so tests such as whether reloadTime has
    // passed since reloadEndTime succeed at once when no shell has been loaded, for a reloadTime
    // below 16 s.
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = kNoTime;
}

void WeaponBehavior::CompleteMagazine() {
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    // With a magazine of 30, 12 rounds left and 10 in reserve, 18 are needed but 10 move, giving
    // 22 and an empty reserve. An overfull magazine needs a negative number, which the clamp turns
    // into no move at all.
    const int moved = std::clamp(std::min(bulletsNeeded, ammo), 0, bulletsPerClip);
    bulletsLeft += moved;
    ammo -= moved;
}

// Stops a reload without refunding or completing it: shells already in stay in, and a magazine
// reload has not moved anything yet. Clearing the flag here is necessary because the stopped
// sequence will not reach its own clearing line.
void WeaponBehavior::AbortReload(bool neutralAnim) {
    if (isShellByShell() && reloading()) {
        if (neutralAnim) SetTrigger("Neutral");
        bulletsReloaded = 0;
    }
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    StopCoroutine("Reload");
}

Sequence WeaponBehavior::Reload() {
    const FPSRigidBodyWalker* w = FPSWalkerComponent;
    if (meleeActive || hidden() || Time::timeSinceLevelLoad < kLevelSettleTime || ammo < 1)
        co_return;
    // A sprint blocks the reload only with the stick or keys pushed past the threshold, and not
    // when the walker allows reloading on the run or is cancelling the sprint.
    if (w && w->sprintActive &&
        (std::abs(w->inputX) > kSprintAxis || std::abs(w->inputY) > kSprintAxis) &&
        !(w->cancelSprint || w->sprintReload))
        co_return;
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    const bool shells = isShellByShell();
    if (!shells) {
        PlayOther(reloadSnd);
        SetTrigger("Reload");
        if (CameraAnimatorComponent) {
            const bool rifle = weaponNumber >= 5 && weaponNumber <= 7;
            CameraAnimatorComponent->SetTrigger(
                PistolSprintAnim ? "CamReloadPistol" : (rifle ? "CamReloadAK47" : "CamReloadMP5"));
        }
    }
    // Set only after every refusal above, so CheckForReload can read this flag to learn whether
    // the reload really began.
    if (IronsightsComponent) IronsightsComponent->reloading = true;
    reloadStartTime = static_cast<float>(Time::time);
    burstState = false;

    if (!shells) {
        co_await WaitForSeconds{reloadTime};
        if (IronsightsComponent) IronsightsComponent->reloading = false;
        // The rounds move only after the full wait, so stopping the sequence earlier leaves both
        // counts as they were.
        CompleteMagazine();
        co_return;
    }
    // Shell by shell: the first step at once, each later one reloadTime after the last.
    for (bool first = true;; first = false) {
        if (!first) co_await WaitForSeconds{reloadTime};
        // Also the way out after the last shell: the loop goes round once more, waits reloadTime
        // as the closing phase, and then clears the count.
        if (bulletsLeft >= bulletsPerClip || ammo < 1) {
            if (IronsightsComponent) IronsightsComponent->reloading = false;
            bulletsReloaded = 0;
            co_return;
        }
        // The last step may be short: two shells per step with 7 of 8 loaded moves just one, and
        // the reserve can limit it further.
        const int moved = std::min({bulletsToReload, bulletsPerClip - bulletsLeft, ammo});
        bulletsLeft += moved;
        ammo -= moved;
        // Counts whole steps even when fewer rounds moved, so the test for two finished steps in
        // ReloadManagement stays a simple comparison.
        bulletsReloaded += bulletsToReload;
        const float now = static_cast<float>(Time::time);
        const float pitch = Random::Range(0.95f, 1.0f) * Time::timeScale;
        // Despite the name, this is the time of the latest step. Firing may interrupt the reload
        // only once reloadTime has passed since then.
        reloadEndTime = now;
        if (bulletsLeft >= bulletsPerClip || ammo < 1) {
            PlayOther(reloadLastSnd ? reloadLastSnd : reloadSnd, 1.0f, pitch);
            SetTrigger("Neutral");
            reloadLastStartTime = now;
            if (IronsightsComponent) IronsightsComponent->reloading = false;
        } else {
            PlayOther(reloadSnd, 1.0f, pitch);
            SetTrigger("Reload");
            if (CameraAnimatorComponent) CameraAnimatorComponent->SetTrigger("CamReloadSingle");
        }
    }
}

bool WeaponBehavior::CheckForReload() {
    const float now = static_cast<float>(Time::time);
    const bool fireDown = InputComponent && InputComponent->fireHold;
    // Not while the gun is being put away: the reload would die with it.
    if (reloading() || ammo < 1 || !doReload || bulletsLeft >= bulletsPerClip ||
        now <= shootStartTime + fireRate || fireDown || switching())
        return false;
    // Marks the reload as asked for by hand, which denies it the early completion that
    // ReloadManagement grants to automatic ones.
    sprintReloadState = true;
    StartCoroutine("Reload", Reload());
    return IronsightsComponent ? IronsightsComponent->reloading : true;
}

void WeaponBehavior::ManualReload() {
    if (!InputComponent || !InputComponent->reloadPress) return;
    CheckForReload();
}

void WeaponBehavior::ReloadManagement() {
    const float now = static_cast<float>(Time::time);
    const FPSRigidBodyWalker* w = FPSWalkerComponent;
    const bool fireDown = InputComponent->fireHold;
    if (reloading()) {
        const bool sprintCancel =
            w && w->sprintActive && w->moving && !fireDown && !w->sprintReload && !w->cancelSprint;
        const bool fireCancel = fireDown && isShellByShell() &&
                                bulletsReloaded >= 2 * bulletsToReload &&
                                now > reloadEndTime + reloadTime;
        if (sprintCancel || fireCancel || hidden()) {
            // Worked out before the reset below wipes reloadStartTime. With reloadTime 2, an
            // automatic reload broken off after more than 1 s still fills the magazine; at 0.8 s
            // it gives nothing.
            const bool counts = !isShellByShell() && now - reloadStartTime > 0.5f * reloadTime &&
                                !sprintReloadState;
            IronsightsComponent->reloading = false;
            StopCoroutine("Reload");
            ResetShellBookkeeping();
            if (CameraAnimatorComponent) CameraAnimatorComponent->SetTrigger("CamIdle");
            // Most of an automatic reload done: the magazine is in.
            if (counts) {
                CompleteMagazine();
                sprintReloadState = true;
            }
        }
        return;
    }
    const bool sprintReload = w && w->sprintReload;
    // The automatic reload starts only on an empty magazine and once the last shot's interval is
    // over. It leaves sprintReloadState alone, which is how the cancel branch above can tell it
    // from a manual one.
    if (bulletsLeft <= 0 && now > shootStartTime + fireRate && (canShoot || sprintReload) &&
        ammo >= 1 && !switching() && !hidden() && ready())
        StartCoroutine("Reload", Reload());
}
