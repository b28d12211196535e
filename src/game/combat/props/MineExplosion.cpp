/*
 * Runs a mine from setup to removal, with one class serving both the mine and its trigger child.
 * The child only passes events on: a body entering its sphere, or damage reaching it, ends up in
 * the parent. There two coroutines run side by side, Detonate for the effects and the blast,
 * DetectDestroyed for the removal. The detonated flag, set before they start, keeps a mine to a
 * single explosion, and blastDone_ holds the removal back until the damage is dealt.
 */
#include "game/combat/props/MineExplosion.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/common/PlayerArms.h"
#include "game/combat/common/ShotEffects.h"
#include "game/combat/props/BlastDamage.h"

namespace {
constexpr float kSoundPoll = 0.5f;    // s between checks that the sound has ended
constexpr float kGroundProbe = 2.0f;  // m below the mine searched for ground
constexpr float kBlastReach = 1.5f;   // × radius: how far the blast reaches
}  // namespace

// Links mine and child in both directions, whichever side calls first, so neither depends on the
// other's Start having run. A pointer that is already set is kept.
void MineExplosion::FindPair() {
    if (isRadiusCollider) {
        if (!mine)
            if (Transform* parent = transform().parent())
                mine = parent->gameObject().GetComponent<MineExplosion>();
        if (mine) mine->trigger = this;
        return;
    }
    if (!trigger)
        for (Transform* child : transform().children())
            if (auto* m = child->gameObject().GetComponent<MineExplosion>();
                m && m->isRadiusCollider)
                trigger = m;
    if (trigger) trigger->mine = this;
}

void MineExplosion::Start() {
    if (!WeaponEffectsComponent)
        if (PlayerArms* arms = scene().FindObjectOfType<PlayerArms>())
            WeaponEffectsComponent = arms->shotEffects();
    myTransform = &transform();
    FindPair();
    if (isRadiusCollider) return;
    if (!aSource) aSource = GetComponent<AudioSource>();
    if (trigger)
        if (auto* sphere = trigger->GetComponent<SphereCollider>()) {
            const glm::vec3 s = trigger->transform().lossyScale();
            // The largest axis scale counts: a sphere radius of 2 under a scale of (1, 3, 1) gives
            // 6.
            radius = sphere->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        }
    AlignToGround();
}

void MineExplosion::AlignToGround() {
    // With a zero mask the mine stays as placed, as it does when no ground lies within
    // kGroundProbe.
    if (initPosMask == 0) return;
    const glm::vec3 down = -transform().up();
    if (!Physics::Raycast(transform().position(), down, hitInit, kGroundProbe, initPosMask,
                          QueryTriggerInteraction::Ignore))
        return;
    // Multiplied on the left, the tilt acts in world space on top of the rotation the mine already
    // has.
    transform().SetRotation(Quat::FromToRotation(transform().up(), hitInit.normal) *
                            transform().rotation());
    transform().SetPosition(hitInit.point);
}

void MineExplosion::DisableTrigger() {
    if (!trigger) return;
    if (auto* sphere = trigger->GetComponent<SphereCollider>()) sphere->SetEnabled(false);
}

void MineExplosion::OnTriggerEnter(Collider& other) {
    if (!isRadiusCollider || other.isTrigger() || detonated) return;
    const int layer = other.gameObject().layer();
    // Bodies on the two character layers pass without a rigidbody; anything else needs one, so
    // static scenery does not set the mine off.
    if (layer != BlastDamage::kPlayerLayer && layer != BlastDamage::kNpcLayer &&
        !other.attachedRigidbody())
        return;
    FindPair();
    if (!mine || mine->detonated) return;
    detonated = true;
    // Must be set before Detonate starts, which reads it to choose the beep and the early delay.
    mine->triggered = true;
    mine->detonated = true;
    mine->DisableTrigger();
    mine->StartCoroutine("Detonate", mine->Detonate());
    mine->StartCoroutine("DetectDestroyed", mine->DetectDestroyed());
}

// The amount is ignored, so even a hit of 0 detonates. triggered stays false here, which makes
// Detonate skip the beep.
void MineExplosion::ApplyDamage(float) {
    if (isRadiusCollider) {
        FindPair();
        if (mine) mine->ApplyDamage(0.0f);
        return;
    }
    if (detonated) return;
    detonated = true;
    DisableTrigger();
    StartCoroutine("Detonate", Detonate());
    StartCoroutine("DetectDestroyed", DetectDestroyed());
}

Sequence MineExplosion::Detonate() {
    if (triggered) {
        if (aSource && beepFx) aSource->PlayOneShot(beepFx, 1.0f);
        if (damageDelay > 0.0f) co_await WaitForSeconds{damageDelay};
    }
    // Taken once, so the effect and the later damage share a centre even if the mine moves during
    // the delay.
    const glm::vec3 centre = BlastDamage::CentreOf(gameObject());
    if (WeaponEffectsComponent) WeaponEffectsComponent->ExplosionEffect(centre);
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        r->SetEnabled(false);
    if (aSource && explosionFX) {
        aSource->clip = explosionFX;
        aSource->pitch = Random::Range(0.75f * Time::timeScale, Time::timeScale);
        aSource->Play();
    }
    audioPlayed = true;
    // damageDelay is spent only once: before the effect when triggered, here otherwise.
    if (!triggered && damageDelay > 0.0f) co_await WaitForSeconds{damageDelay};

    Blast blast;
    blast.centre = centre;
    // With a radius of 4 the search reaches 6 m, the push 4 m and the sight length is 7 m.
    blast.searchRadius = kBlastReach * radius;
    blast.falloffRadius = 0.0f;  // full damage at any distance
    blast.pushRadius = radius;
    blast.damage = explosionDamage;
    blast.blastForce = blastForce;
    blast.blastMask = blastMask;
    blast.sightMask = blastMask;
    blast.sightLength = kBlastReach * radius + 1.0f;
    blast.self = &gameObject();
    BlastDamage::Apply(scene(), blast);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    blastDone_ = true;
}

Sequence MineExplosion::DetectDestroyed() {
    // blastDone_ matters when damageDelay outlasts a poll and no sound is playing: the object must
    // not go before its blast.
    do {
        co_await WaitForSeconds{kSoundPoll};
    } while (!blastDone_ || (aSource && aSource->isPlaying()));
    Destroy(gameObject());
}
