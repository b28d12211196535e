/*
 * Runs an explosive from its last hit point to its removal. ApplyDamage starts the Detonate
 * sequence once; that waits out the delay, shows the effects, hides the model and deals the blast,
 * then hands over to DetectDestroyed. The last sequence waits for the sounds to finish and either
 * returns the object to its pool or destroys it. A pooled object is reset first, so it can go off
 * again.
 */
#include "game/combat/props/ExplosiveObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/combat/common/PlayerArms.h"
#include "game/combat/common/ShotEffects.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/combat/props/BlastDamage.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kSoundPoll = 0.2f;  // s between checks that the explosion sound has ended
}

void ExplosiveObject::Start() {
    if (!WeaponEffectsComponent)
        if (PlayerArms* arms = scene().FindObjectOfType<PlayerArms>())
            WeaponEffectsComponent = arms->shotEffects();
    myTransform = &transform();
    // Kept for the reset on recycling, so hit points must have their full value by the time Start
    // runs.
    initialHitPoints = hitPoints;
    if (!aSource) aSource = GetComponent<AudioSource>();
    if (isheli && heliHeatlh) {
        heliHeatlh->maxValue = hitPoints;
        heliHeatlh->SetValueWithoutNotify(hitPoints);
    }
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (isheli && heliHeatlh) heliHeatlh->SetValueWithoutNotify(hitPoints);
    if (!detonated && hitPoints <= 0.0f) {
        // Set before the sequence starts, so further damage during the delay, or from a neighbour
        // this blast sets off, cannot detonate it a second time.
        detonated = true;
        StartCoroutine("Detonate", Detonate());
    }
}

void ExplosiveObject::ShowModel(bool shown) {
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        r->SetEnabled(shown);
}

Sequence ExplosiveObject::Detonate() {
    if (damageDelay > 0.0f) co_await WaitForSeconds{damageDelay};
    if (!myTransform) myTransform = &transform();
    // Taken while the colliders are still enabled, since CentreOf ignores disabled ones and would
    // fall back to the object's origin.
    const glm::vec3 centre = BlastDamage::CentreOf(gameObject());
    if (WeaponEffectsComponent) WeaponEffectsComponent->ExplosionEffect(centre);
    ShowModel(false);
    if (isheli) {
        if (uperfan)
            for (MeshRenderer* r :
                 uperfan->gameObject().GetComponentsInChildren<MeshRenderer>(true))
                r->SetEnabled(false);
        if (source && heliexplosionSound) {
            source->clip = heliexplosionSound;
            source->volume = 1.0f;
            source->loop = false;
            source->Play();
        }
        if (healthbarPannel) healthbarPannel->SetActive(false);
        ++GlobalConstant::TargetHelicpterDestroy;
    }
    if (aSource && aSource->clip) {
        aSource->pitch = Random::Range(0.75f * Time::timeScale, Time::timeScale);
        aSource->Play();
    }
    audioPlayed = true;
    ++explosions;

    Blast blast;
    blast.centre = centre;
    blast.searchRadius = blast.falloffRadius = blast.pushRadius = radius;
    blast.damage = explosionDamage;
    blast.blastForce = blastForce;
    blast.blastMask = blastMask;
    blast.sightMask = sightMask;
    // A collider is found when any part of it lies within the radius, but the ray aims at its
    // middle and may meet its surface farther out. A radius of 7 gives a ray of 14 m.
    blast.sightLength = 2.0f * radius;
    blast.attacker = myTransform;
    blast.self = &gameObject();
    BlastDamage::Apply(scene(), blast);
    // Index 0 means the object is not pooled and will be destroyed, so its colliders go now while
    // the sound plays on. A pooled one keeps them, because ResetExplosiveObject does not turn
    // colliders back on.
    if (objectPoolIndex == 0)
        for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
            c->SetEnabled(false);
    StartCoroutine("DetectDestroyed", DetectDestroyed());
}

Sequence ExplosiveObject::DetectDestroyed() {
    // Until the sound has started and stopped; sources with no device never play.
    while (aSource && aSource->isPlaying()) co_await WaitForSeconds{kSoundPoll};
    if (source && isheli)
        while (source->isPlaying()) co_await WaitForSeconds{kSoundPoll};
    // Even with no sound playing, the object stays for at least this one interval after the blast.
    co_await WaitForSeconds{kSoundPoll};
    VexObjectPool* pool = VexObjectPool::instance;
    if (objectPoolIndex != 0 && pool) {
        // Reset comes before the hand-over so the pool receives an object ready for use. If the
        // pool does not take it, control falls through to Destroy.
        ResetExplosiveObject();
        if (pool->RecyclePooledObj(objectPoolIndex, &gameObject())) co_return;
    }
    Destroy(gameObject());
}

void ExplosiveObject::ResetExplosiveObject() {
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    ShowModel(true);
}
