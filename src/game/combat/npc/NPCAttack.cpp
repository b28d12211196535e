/*
 * Fires an NPC's rounds and keeps a burst going. Fire opens the burst by clearing doneShooting;
 * from then on Update calls Fire each frame, and the shooting flag holds the rate to one shot per
 * fireRate, until the shot count is reached or the target is no longer live. FireOneShot picks the
 * aim point, casts the ray, applies push and damage to what it struck, then sets mFlashState,
 * which LateUpdate uses to show the muzzle flash.
 */
#include "game/combat/npc/NPCAttack.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/PlayerSide.h"
#include "game/combat/npc/PropSide.h"

namespace {
constexpr float kExactAimReach = 2.5f;  // m: closer aim points get no random error
constexpr float kFlashShare = 0.33f;    // of fireRate: how long the flash shows
constexpr float kShotVolume = 0.8f;     // every shot sounds at this, whatever the source volume
constexpr int kPlayerLayer = 11;        // the player's body
constexpr int kPlayerOtherLayer = 20;   // the player's other colliders (the lean collider)

float Now() {
    return static_cast<float>(Time::time);
}

bool IsSelfOrChild(const Transform& hit, const Transform& shooter) {
    return &hit == &shooter || hit.IsChildOf(shooter);
}
}  // namespace

void NPCAttack::OnEnable() {
    myTransform = &transform();
    // Puts the last shot two intervals back: at fireRate 0.097 this is -0.194, so even at time 0
    // the gun is ready and no flash is due.
    shootStartTime = -2.0f * fireRate;
    if (muzzleFlash) muzzleFlashTransform = &muzzleFlash->transform();
    AIComponent = GetComponent<AI>();
    playerObj = PlayerSide::FindPlayer();
    FPSWalker = PlayerSide::FindWalker(playerObj);
    WeaponEffectsComponent = PlayerSide::FindWeaponEffects(
        AIComponent && AIComponent->playerObj ? AIComponent->playerObj : playerObj);
    aSource = GetComponent<AudioSource>();
}

void NPCAttack::CloseBurst() {
    doneShooting = true;
    shotsFired = 0;
    randBurstState = false;
}

void NPCAttack::Update() {
    if (shootStartTime + fireRate < Now()) shooting = false;
    // With burstShots 3 and randShotsAmt 2 the burst closes after 5 rounds. With both at 0, one
    // call of Fire gives a single shot, since 1 >= 0 closes the burst here.
    if (doneShooting || shotsFired >= burstShots + randShotsAmt) {
        CloseBurst();
        return;
    }
    if (!AIComponent || !AIComponent->TargetIsLive()) {
        CloseBurst();
        return;
    }
    Fire();
    if (!randBurstState) {
        // Drawn once per burst, as CloseBurst clears the flag: randomShots 3 gives 0, 1 or 2 extra
        // rounds.
        randShotsAmt = randomShots > 0 ? Random::Range(0, randomShots) : 0;
        randBurstState = true;
    }
}

void NPCAttack::LateUpdate() {
    if (!muzzleFlash) return;
    // At fireRate 0.097 the flash lasts about 0.032 s. A round held back also restarts
    // shootStartTime but leaves mFlashState unset, so it shows no flash.
    if (Now() - shootStartTime < kFlashShare * fireRate) {
        if (mFlashState) {
            muzzleFlash->SetEnabled(true);
            mFlashState = false;
        }
    } else if (!mFlashState) {
        muzzleFlash->SetEnabled(false);
    }
}

void NPCAttack::Fire() {
    if (shooting) {
        // A call that finds the interval over only clears the flag; the shot waits for the next
        // call. Update clears it beforehand, so a burst loses no frame to this.
        if (shootStartTime + fireRate < Now()) shooting = false;
        return;
    }
    FireOneShot();
    shootStartTime = Now();
    shooting = true;
    doneShooting = false;
}

bool NPCAttack::HoldsFireOn(const RaycastHit& first) const {
    const AI* ai = AIComponent;
    // Only faction 1 holds its fire, and only until playerAttacked is set; other factions shoot at
    // the player freely.
    if (!ai || ai->factionNum != 1 || ai->playerAttacked || !first.gameObject) return false;
    const int layer = first.gameObject->layer();
    return layer == kPlayerLayer || layer == kPlayerOtherLayer;
}

void NPCAttack::FireOneShot() {
    AI* ai = AIComponent;
    if (!ai) return;
    Transform& me = transform();

    glm::vec3 aim = ai->lastVisibleTargetPosition;
    if (Vec3::Distance(me.position(), aim) > kExactAimReach) {
        aim += glm::vec3(Random::Range(-inaccuracy, inaccuracy),
                         Random::Range(-inaccuracy, inaccuracy),
                         Random::Range(-inaccuracy, inaccuracy));
        // No TargetAIComponent means the target is not an NPC. Only then, and only while the
        // player stands, is the aim raised by the eye height; within kExactAimReach neither this
        // nor the random error applies.
        if (!ai->TargetAIComponent && !PlayerSide::Crouched(FPSWalker) &&
            !PlayerSide::Prone(FPSWalker)) {
            const glm::vec3 up = ai->playerTransform ? ai->playerTransform->up() : Vec3::up;
            aim += up * ai->targetEyeHeight;
        }
    }
    targetPos = aim;
    rayOrigin = me.position() + glm::vec3(0.0f, ai->eyeHeight, 0.0f);
    targetDir = Vec3::Normalized(targetPos - rayOrigin);

    const float reach = Vec3::Distance(rayOrigin, targetPos);
    hitObject = false;
    const RaycastHit* taken = nullptr;
    // A zero reach would leave the ray without a direction, so no cast is made and the old hits
    // are dropped instead.
    if (PhysicsWorld* world = Physics::activeWorld(); world && reach > 0.0f) {
        world->RaycastAll(rayOrigin, targetDir, hits, reach, ai->searchMask,
                          QueryTriggerInteraction::Collide);
        for (const RaycastHit& h : hits) {
            if (!h.transform || !PlayerSide::Solid(h) || IsSelfOrChild(*h.transform, me)) continue;
            // Points into hits, which must therefore stay unchanged until the shot is dealt with.
            // The first entry that passes the filter is what the round struck, so the order of
            // hits matters.
            taken = &h;
            hitObject = true;
            break;
        }
    } else {
        hits.clear();
    }
    if (taken && HoldsFireOn(*taken)) {
        // The round is not fired; it still counts toward the burst, so the burst ends.
        hitObject = false;
        ++shotsFired;
        return;
    }
    if (muzzleFlash && muzzleFlashTransform)
        PlayerSide::BulletTracers(WeaponEffectsComponent, targetDir,
                                  muzzleFlashTransform->position());

    if (taken) {
        GameObject& object = *taken->gameObject;
        // With force 20 and a fixed step of 0.02 s the push is 20 / 2 = 10 along the ray; halving
        // the step doubles it.
        if (taken->rigidbody)
            taken->rigidbody->AddForceAtPosition(
                force * targetDir / (Time::fixedDeltaTime * 100.0f), taken->point);
        const int layer = object.layer();
        if (taken->collider && layer != kPlayerLayer && layer != kPlayerOtherLayer)
            PlayerSide::ImpactEffects(WeaponEffectsComponent, *taken->collider, taken->point,
                                      isMeleeAttack, taken->normal);

        damageAmt = Random::Range(damage, 2.0f * damage);
        if (layer == kPlayerLayer || layer == kPlayerOtherLayer) {
            PlayerSide::DamageHitObject(object, damageAmt, &me, isMeleeAttack);
        } else if (layer == 13) {
            const glm::vec3 none(0.0f);
            // A hit taken directly by CharacterDamage names no body and no push, whereas
            // LocationDamage adds its own. Passing isPlayer as false keeps the part's
            // damageMultiplier out of it.
            if (auto* whole = object.GetComponent<CharacterDamage>())
                whole->ApplyDamage(damageAmt, none, me.position(), &me, false, false, nullptr,
                                   0.0f);
            if (auto* part = object.GetComponent<LocationDamage>())
                part->ApplyDamage(damageAmt, none, me.position(), &me, false, false);
        } else if (layer == 0) {
            PropSide::DamageProp(object, damageAmt);
        }
    }

    if (aSource && firesnd) {
        aSource->clip = firesnd;
        aSource->pitch = Random::Range(fireFxRandPitch, 1.0f);
        // Dividing cancels the source's own volume: at 0.5 the scale is 1.6, and 1.6 × 0.5 gives
        // 0.8. A source at volume 0 stays silent, which also avoids dividing by zero.
        if (aSource->volume > 0.0f) aSource->PlayOneShot(firesnd, kShotVolume / aSource->volume);
    }
    ++shotsFired;
    ++shotsTotal_;
    mFlashState = true;
    // The rest of the burst and the end of the flash depend on Update and LateUpdate, which need
    // the component enabled.
    SetEnabled(true);
}
