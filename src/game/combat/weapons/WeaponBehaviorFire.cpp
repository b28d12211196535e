// The shot: the timing gate, the shot sequence, spread, recoil and hit resolution.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/PropDamage.h"
#include "game/combat/weapons/GrenadeObject.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "game/combat/weapons/WeaponPool.h"

namespace {
constexpr int kBodyLayer = 13;      // NPC body parts
constexpr int kBreakableLayer = 1;  // breakable props
constexpr int kPropLayer = 0;
constexpr int kWaterLayer = 4;              // water volumes (triggers tagged "Water")
constexpr float kSlowWeapon = 0.3f;         // s per shot from which the game clock times shots
constexpr float kSprintMeleeWait = 0.15f;   // s a melee swing from a sprint waits first
constexpr float kThrowReturnDelay = 0.25f;  // s after an off-hand throw before the gun comes back
constexpr float kTracerDistance = 0.0f;     // m ahead of the origin the tracer starts
}  // namespace

// The tests a shot must pass before its timing: rounds, the view, water, reloading, the
// switch and sprint recovery, and the ready time after drawing.
bool WeaponBehavior::GateOpen(float now, bool melee) {
    // Melee here means only the off-hand swing that Fire read from meleeActive. It skips the round
    // count, the semi-automatic latch, the reload test, the switch test and the sprint recovery,
    // but the view, disableFiring, water and ready tests still hold for it.
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    if (!melee) {
        // A weapon with doReload set fires from its magazine, any other straight from its reserve,
        // so a full reserve does not help a reloading weapon whose magazine is empty.
        if (doReload ? bulletsLeft <= 0 : ammo < 1) return false;
        if (semiAuto && semiState) return false;
    }
    if (CameraControlComponent && CameraControlComponent->rotating) return false;
    if (disableFiring && thirdPerson) return false;
    if (walker && walker->holdingBreath &&
        (!fireableUnderwater || (walker->lowerGunForSwim && walker->swimming))) {
        // The dry click sounds once: waterFireState stays set after the first refused shot, so a
        // trigger held under water does not repeat the sound on each call.
        if (!waterFireState) {
            PlayOther(noammoSnd);
            cantFireState = false;
            waterFireState = true;
        }
        return false;
    }
    // A weapon without a magazine has nothing to wait for here. The others go on to the reload
    // tests, where a magazine reload blocks the shot outright and a shell reload can be broken
    // off. With bulletsToReload at 1, that needs two shells loaded and more than reloadTime since
    // the last one went in.
    const bool passesReload = melee || (!doReload && ammo > 0);
    if (!passesReload) {
        if (isShellByShell()) {
            if (reloading()) {
                // Enough shells in and the step's time over: the shot cuts the reload short.
                if (bulletsLeft < 2 * bulletsToReload || now <= reloadEndTime + reloadTime)
                    return false;
            } else if (bulletsLeft <= 0) {
                return false;
            }
        } else if (reloading()) {
            return false;
        }
    }
    // A shot let go on release passes both this test and the recovery after a sprint. Fire clears
    // doReleaseFire once the shot is away, so the exemption does not carry over to the next one.
    if (!doReleaseFire && !melee && (!canShoot || switching())) return false;
    if (!thirdPerson && !doReleaseFire && !melee && now < recoveryTime + recoveryTimeAmt)
        return false;
    return ready();
}

// The rate of fire, on the clock of the shot: whether a shot is due now. Sets `time` to the
// clock read.
bool WeaponBehavior::ClockAllows(float now) {
    // Fast weapons time their shots on the mixer clock so that automatic fire sounds even; the
    // two clocks are not comparable, so changing clock starts the schedule afresh.
    const bool useAudio = fireRate < kSlowWeapon && audioAdvancing_;
    // Both clocks are kept in double, since a schedule built by adding small intervals would lose
    // precision in a float as the clock grows.
    const double clock = useAudio ? Time::dspTime : Time::time;
    if (useAudio != usingAudio_ || (!useAudio && !audioDisabled)) {
        lastFireTime = nextFireTime = 0.0;
        usingAudio_ = useAudio;
    }
    audioDisabled = !useAudio;
    time = clock;
    // lastFireTime is the time the last shot was due, not the frame it was let through. With
    // fireRate 0.1 and a shot due at 10.0, nothing passes before 10.08, however large
    // schedulingTime is.
    if (clock < lastFireTime + 0.8 * fireRate) return false;
    // After a pause the schedule restarts from now. Without this, nextFireTime would lie far in
    // the past and the following calls could let a burst of overdue shots through. In steady fire
    // it is left alone, so a late frame does not slow the average rate.
    if (clock - lastFireTime > firingPauseMinimumTime) nextFireTime = clock;
    // In slow motion the interval must also have passed on the game clock, because the mixer clock
    // does not slow with the time scale and would keep firing at full speed.
    if (Time::timeScale < 1.0f && now < shootStartTime + fireRate) return false;
    // A shot may be let through up to schedulingTime early. PlayShotSound then delays the sound by
    // the remainder, which keeps the spacing even although frames are not.
    return clock >= nextFireTime - schedulingTime;
}

// The shot's (or swing's) sound: scheduled ahead on the alternating sources at normal speed,
// played at once and lowered with the time scale in bullet time.
void WeaponBehavior::PlayShotSound(bool melee) {
    // Stored in a member because PlayerAltAutoFireSources reads it when it sets up the source.
    firePitch = Random::Range(0.96f, 1.0f);
    if (melee) {
        if (meleeSnd && firefx) firefx->PlayOneShot(meleeSnd, fireVol);
    } else if (fireSnd) {
        if (Time::timeScale == 1.0f) {
            // The wait is taken as a difference on the shot's own clock and then added to the
            // mixer time, so it works whichever clock ClockAllows chose. A shot due at 10.10 and
            // let through at 10.08 sounds 0.02 s from now; a late one sounds at once.
            const double ahead = std::max(0.0, nextFireTime - time);
            PlayerAltAutoFireSources(Time::dspTime + ahead);
        } else if (firefx) {
            firefx->pitch = firePitch * Time::timeScale;
            firefx->PlayOneShot(fireSnd, fireVol);
        }
    }
}

bool WeaponBehavior::Fire() {
    const float now = static_cast<float>(Time::time);
    const bool melee = meleeActive;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    // The order matters: ClockAllows can reset or move the schedule, so it runs only once the gate
    // has opened.
    if (!GateOpen(now, melee) || !ClockAllows(now)) return false;
    PlayShotSound(melee);
    // The schedule advances only after PlayShotSound has read nextFireTime. Adding fireRate to the
    // due time rather than to the current time keeps the cadence: a shot due at 10.0 but fired at
    // 10.02 is still followed by one due at 10.1 when fireRate is 0.1.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    // Any shot or swing that gets this far ends a running reload. Shells already loaded stay in
    // the magazine, while a magazine reload stopped before its wait ends has moved no rounds. The
    // reloading flag is cleared by hand because the stopped sequence can no longer do it.
    if (isShellByShell()) ResetShellBookkeeping();
    StopCoroutine("Reload");
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    StartCoroutine("FireOneShot", FireOneShot());
    if (!melee) {
        // This count drives the growth of the spread in SprayDirection and of the view climb in
        // WeaponKick. Off-hand swings leave it alone.
        ++bulletsJustFired;
        if (muzzleFlash) StartCoroutine("FlashMuzzle", FlashMuzzle());
    }
    // While an object is held, the shot leaves shootStartTime untouched, so the reload delay and
    // the slow-motion interval are still measured from an earlier shot.
    if (!walker || !walker->holdingObject) {
        shootStartTime = now;
        shooting = true;
        doReleaseFire = false;
    }
    return true;
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    // Two sources take turns so that starting one shot does not cut off the tail of the one
    // before. The turn passes even when the chosen source is missing and a fallback plays instead.
    AudioSource* source = aSources[altSource];
    altSource = 1 - altSource;
    if (!source) source = aSources[0] ? aSources[0] : firefx;
    if (!source) return;
    source->clip = fireSnd;
    source->volume = fireVol;
    source->pitch = firePitch;
    source->PlayScheduled(playTime);
}

Sequence WeaponBehavior::FlashMuzzle() {
    // Fire starts this only when muzzleFlash is set, so it is used here without a test. The random
    // roll keeps repeated flashes from looking alike.
    muzzleFlash->SetActive(true);
    muzzleFlash->transform().SetLocalRotation(Quat::Euler(0, 0, Random::Range(0.0f, 360.0f)));
    co_await WaitForSeconds{muzzleLightDelay};
    muzzleFlash->SetActive(false);
}

Sequence WeaponBehavior::FireOneShot() {
    hitCount = 0;
    // Wider than the test in Fire: a weapon that is itself a melee weapon also swings here,
    // although it went through the gate and the sound as an ordinary shot.
    const bool melee = meleeActive || isMelee();
    PlayerWeapons* pw = PlayerWeaponsComponent;
    // Read before any wait, so the end of the sequence acts on the throw that started it even if
    // the flag changes in the meantime.
    const bool offhandThrow = fireOnRelease && pw && pw->offhandThrowActive;
    if (melee) {
        SetTrigger(swingSide ? "Fire2" : "Fire");
        swingSide = !swingSide;
        if (CameraAnimatorComponent) CameraAnimatorComponent->SetTrigger("CamSwing");
        const FPSRigidBodyWalker* walker = FPSWalkerComponent;
        if (walker && walker->sprintActive) co_await WaitForSeconds{kSprintMeleeWait};
        // The ray is cast only after this delay, so what is struck depends on where the camera
        // points when the blow lands, not when the button was pressed.
        const float delay = meleeActive ? offhandMeleeDelay : meleeSwingDelay;
        if (delay > 0.0f) co_await WaitForSeconds{delay};
    } else {
        if (useWeaponKick) WeaponKick();
        if (doubleGun) {
            SetTrigger(isFire2 ? "Fire2" : "Fire");
            isFire2 = !isFire2;
        } else {
            SetTrigger("Fire");
        }
        // One round is taken per shot, not per projectile: a shotgun with projectileCount 8 still
        // uses a single shell.
        if (doReload)
            --bulletsLeft;
        else
            --ammo;
        if (burstState) ++burstShotsFired;
    }

    if (melee) {
        rangeAmt = meleeActive ? offhandMeleeRange : range;
        CastRay(mainCamTransform->forward());
    } else {
        // CastRay and its follow-up under water read the range from rangeAmt, so it has to be set
        // before the first ray.
        rangeAmt = range;
        for (int i = 0; i < projectileCount; ++i) {
            direction = SprayDirection();
            // A pool index or a template makes this a weapon that launches objects; otherwise each
            // pellet is an instant ray with its own random direction.
            if (projectilePoolIndex != 0 || !projectileTemplate.empty()) {
                LaunchProjectile(direction);
            } else {
                CastRay(direction);
                if (useTracers && WeaponEffectsComponent)
                    WeaponEffectsComponent->BulletTracers(direction, origin, kTracerDistance, 0.0f,
                                                          true);
            }
        }
    }
    if (offhandThrow) {
        co_await WaitForSeconds{kThrowReturnDelay};
        pw->grenadeThrownState = true;
    }
}

glm::vec3 WeaponBehavior::SprayDirection() {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    float spread = shotSpread;
    // The factors multiply. A shotSpread of 0.06 becomes 0.045 when crouched, then 0.015 when
    // zoomed, or 0.009 when zoomed with a selectable weapon set to semi-automatic.
    if (walker && walker->crouched) spread *= 0.75f;
    const bool semiSelectable = fireModeSelectable && semiAuto;
    if (FPSPlayerComponent && FPSPlayerComponent->zoomed && !isMelee())
        spread /= semiSelectable ? 5.0f : 3.0f;
    else if (semiSelectable)
        spread *= 0.5f;
    shotSpreadAmt = spread;
    float m = 1.0f;
    // Spread grows with the length of the burst. With shotsBeforeRecoil 4 and aimDirRecoilIncrease
    // 2, the factor is 1.2 up to the fourth counted shot, then 2 to the power 0.6, about 1.5, at
    // five, and 4 to the power 0.6, about 2.3, at seven. A larger aimDirRecoilIncrease makes the
    // growth slower.
    if (useRecoilIncrease)
        m = bulletsJustFired > shotsBeforeRecoil
                ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                           1.2f / aimDirRecoilIncrease)
                : 1.2f;
    // With the forward part fixed at 1, the sideways parts are tangents of the deflection: 0.05 is
    // at most about 2.9 degrees on each axis. The result is slightly longer than one, which is why
    // LaunchProjectile normalises it before applying force.
    const glm::vec3 local(m * spread * (1.0f - 2.0f * Random::value()),
                          m * spread * (1.0f - 2.0f * Random::value()), 1.0f);
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const Transform& basis = thirdPerson && mainCamTransform ? *mainCamTransform : aimBasis();
    return basis.TransformDirection(local);
}

void WeaponBehavior::WeaponKick() {
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    SmoothMouseLook* look = MouseLookComponent;
    const bool prone = walker && walker->prone;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed && !isMelee();
    // Aiming or lying down gives the plain kick with full roll. Otherwise the roll is halved and
    // the other two grow by 1.75, or by 2.75 when moving in a crouch.
    if (zoomed || prone) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = 0.5f * kickRoll;
        const float f = walker && walker->crouched && walker->moving ? 2.75f : 1.75f;
        kickUpAmt = kickUp * f;
        kickSideAmt = kickSide * f;
    }
    const float s = Random::Range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    const float u = Random::Range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
    const bool deadZone = look && look->dzAiming;
    if (!deadZone) {
        // The roll goes either way but is never faint: half to full strength, times 1.5 and
        // clamped, gives between 0.75 and 1 times kickRollAmt.
        const float r = Random::value() <= 0.5f ? Random::Range(0.5f, 1.0f) * kickRollAmt
                                                : Random::Range(-1.0f, -0.5f) * kickRollAmt;
        randZkick = std::clamp(r * 1.5f, -kickRollAmt, kickRollAmt);
    }
    if (mainCamTransform) {
        const glm::vec3 e = Quat::ToEuler(mainCamTransform->localRotation());
        kickRotation = Quat::Euler(e.x - u, e.y - s, e.z + randZkick);
        // Only a tenth of the way to the target is applied. With kickUp 4 when standing, kickUpAmt
        // is 7 and u lies between 10.5 and 14 degrees, so the camera itself jumps by a little over
        // one degree.
        mainCamTransform->SetLocalRotation(
            Quat::Slerp(mainCamTransform->localRotation(), kickRotation, 0.1f));
    }
    if (!useViewClimb || deadZone || !look) return;
    // The climb reuses the same u and s as the camera kick, so a hard kick also climbs further.
    // viewClimbRight adds a constant drift to the random sideways part.
    float up = viewClimbUp > 0.0f ? u * 0.125f * viewClimbUp : 0.0f;
    float side = viewClimbSide > 0.0f || viewClimbRight > 0.0f
                     ? viewClimbRight + s * 0.25f * viewClimbSide
                     : 0.0f;
    if (useRecoilIncrease) {
        const float f = bulletsJustFired > shotsBeforeRecoil && !prone
                            ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                                       1.2f / viewKickIncrease)
                            : (prone ? 0.5f : 1.2f);
        up *= f / 6.0f;
        side *= f * 0.5f;
    }
    // Added rather than assigned, so the climb of successive shots builds up in the mouse look.
    look->recoilY += up;
    look->recoilX += side;
}

void WeaponBehavior::CastRay(const glm::vec3& dir) {
    PhysicsWorld* world = PhysicsWorld::Of(scene());
    if (!world || !mainCamTransform) return;
    const glm::vec3 from = mainCamTransform->position();
    RaycastHit hit;
    const bool solid =
        world->Raycast(from, dir, &hit, rangeAmt, bulletMask, QueryTriggerInteraction::Ignore);
    // Water volumes are triggers: looked for on their own layer, up to the solid hit.
    RaycastHit water;
    // Water is looked for only if bulletMask includes its layer. The search stops at the solid
    // hit, so water behind a wall is not splashed.
    const uint32_t waterMask = bulletMask & (1u << kWaterLayer);
    const bool wet = waterMask != 0 &&
                     world->Raycast(from, dir, &water, solid ? hit.distance : rangeAmt, waterMask,
                                    QueryTriggerInteraction::Collide) &&
                     water.gameObject && water.gameObject->CompareTag("Water");
    const RaycastHit* first = wet ? &water : (solid ? &hit : nullptr);
    if (!first) return;
    HitObject(*first, dir, false);
    if (!first->gameObject || !first->gameObject->CompareTag("Water")) return;
    // The shot goes on under the surface.
    RaycastHit under;
    // The second ray gets what is left of the range: with a range of 100 and the surface at 30, it
    // reaches 70 further. The water layer is masked out so that it does not strike the surface it
    // starts on.
    if (world->Raycast(first->point, dir, &under, std::max(0.0f, rangeAmt - first->distance),
                       liquidMask & ~(1u << kWaterLayer), QueryTriggerInteraction::Ignore))
        HitObject(under, dir, true);
}

void WeaponBehavior::HitObject(const RaycastHit& hit, const glm::vec3& directionArg,
                               bool isSecondCast) {
    if (!hit.collider || !hit.gameObject) return;
    // Only bodies that move freely under gravity are pushed. Dividing by the physics step makes
    // the push over one step independent of its length: force 200 at a step of 0.02 s gives 100,
    // and 100 times 0.02 is 2.
    if (Rigidbody* body = hit.rigidbody; body && body->useGravity() && !body->isKinematic())
        body->AddForceAtPosition(
            directionArg * static_cast<float>(force) / (Time::fixedDeltaTime * 100.0f), hit.point,
            ForceMode::Force);
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    GameObject& go = *hit.gameObject;
    const glm::vec3 attackerPos = mainCamTransform ? mainCamTransform->position() : origin;
    bool confirmed = false;
    // The layer decides which kind of damage is tried. Characters count as hit only while their AI
    // is enabled; for props the damage call itself reports whether the hit counts.
    switch (go.layer()) {
        case kBodyLayer:
            if (auto* cd = go.GetComponent<CharacterDamage>();
                cd && cd->AIComponent && cd->AIComponent->enabled()) {
                cd->ApplyDamage(damageAmt, directionArg, attackerPos, &transform(), true, false,
                                nullptr, 0.0f);
                confirmed = true;
            }
            if (auto* part = go.GetComponent<LocationDamage>();
                part && part->AIComponent && part->AIComponent->enabled()) {
                part->ApplyDamage(damageAmt, directionArg, attackerPos, &transform(), true, false);
                confirmed = true;
            }
            break;
        case kBreakableLayer:
            confirmed = PropDamage::ApplyBreakable(go, damageAmt);
            break;
        case kPropLayer:
            confirmed = PropDamage::Apply(go, damageAmt);
            break;
        default:
            break;
    }
    // Counted per ray, so one shotgun blast can add several. FireOneShot sets the count back to
    // zero at the start of each shot.
    if (confirmed) {
        ++hitCount;
        if (FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
    }
    // A hit below the surface still pushes and damages, but the only visible effect is the one at
    // the surface.
    if (isSecondCast || !WeaponEffectsComponent) return;
    const bool body = go.CompareTag("Flesh") || go.CompareTag("Enemy");
    // Triggers show no impact unless they are tagged as a body or as water. Bodies get an impact
    // effect but no bullet mark.
    if (body || !hit.collider->isTrigger() || go.CompareTag("Water")) {
        const bool blow = isMelee() || meleeActive;
        WeaponEffectsComponent->ImpactEffects(hit.collider, hit.point, false, blow, hit.normal);
        if (!body) WeaponEffectsComponent->BulletMarks(hit, blow);
    }
}

void WeaponBehavior::LaunchProjectile(const glm::vec3& dir) {
    if (!mainCamTransform) return;
    const glm::vec3 at =
        mainCamTransform->position() + mainCamTransform->forward() * projSpawnForward;
    // A local copy goes to the pool, and only a positive index coming back is kept, so later
    // launches go straight to that pool.
    int poolIndex = projectilePoolIndex;
    projectile = WeaponPool::Spawn(scene(), projectileTemplate, projectilePoolSize, at,
                                   mainCamTransform->rotation(), poolIndex);
    if (poolIndex > 0) projectilePoolIndex = poolIndex;
    if (!projectile) return;
    // The projectile starts close to the player, so its colliders, inactive ones included, must
    // ignore the player's own or it could strike the thrower on launch.
    if (FPSWalkerComponent)
        for (Collider* c : projectile->GetComponentsInChildren<Collider>(true)) {
            if (FPSWalkerComponent->capsule)
                Physics::IgnoreCollision(*c, *FPSWalkerComponent->capsule);
            if (FPSWalkerComponent->sphereCol)
                Physics::IgnoreCollision(*c, *FPSWalkerComponent->sphereCol);
        }
    // With projectileForce 20, minimumProjForce 5 and a half hold, the force is 15. Without the
    // hold option the minimum is not added.
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>()) {
        // A reused object may still carry the motion of its last flight, which would add to the
        // new impulse.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->AddForce(Vec3::Normalized(dir) * projectileForceAmt, ForceMode::Impulse);
        const glm::vec3 spin = mainCamTransform->right() * Random::Range(-projRotUp, projRotUp) +
                               mainCamTransform->up() * Random::Range(-projRotSide, projRotSide);
        body->AddTorque(spin * Mathf::Deg2Rad, ForceMode::VelocityChange);
    }
    if (auto* fuse = projectile->GetComponent<GrenadeObject>()) {
        // Holding the throw cooks the grenade: a full hold leaves 0.2 s.
        fuse->fuseTimeAmt = fuseTime * (1.0f - fireHoldMult) + 0.2f;
        fuse->startTime = static_cast<float>(Time::time);
    }
    if (auto* explosive = projectile->GetComponent<ExplosiveObject>())
        explosive->objectPoolIndex = poolIndex;
    // Cleared last, because the force and the fuse above both depend on the hold.
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
}
