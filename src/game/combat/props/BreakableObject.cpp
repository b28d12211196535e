/*
 * Takes a prop from intact to broken to destroyed, keeping a per-scene tally in step. Damage that
 * uses up the hit points calls Break once, which starts the burst and hides the model. Break then
 * schedules DetectBroken, which repeats until the particles have died out and then destroys the
 * object.
 */
#include "game/combat/props/BreakableObject.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/common/PooledMark.h"

namespace {
constexpr float kCheckInterval = 0.1f;  // game seconds between clean-up passes

// The tally is a service of the scene, created on first use, so each scene keeps its own counts.
// Callers here change it through the reference, while Count hands out a copy.
BreakableObject::Tally& TallyOf(Scene& scene) {
    if (auto* t = scene.GetService<BreakableObject::Tally>()) return *t;
    return scene.AddService(std::make_shared<BreakableObject::Tally>());
}

bool IsMark(const Component& c) {
    return c.gameObject().GetComponent<PooledMark>() != nullptr;
}
}  // namespace

BreakableObject::Tally BreakableObject::Count(Scene& scene) {
    return TallyOf(scene);
}

void BreakableObject::Awake() {
    myTransform = &transform();
    // The flag keeps a repeated Awake from counting the prop twice, and tells OnDestroy whether
    // there is a count to take back.
    if (!counted_) {
        counted_ = true;
        ++TallyOf(scene()).intact;
    }
}

void BreakableObject::Start() {
    if (!breakParticles) breakParticles = gameObject().GetComponentInChildren<ParticleSystem>(true);
}

void BreakableObject::OnDestroy() {
    // A broken prop has already left the intact count in Break, so only one removed while still
    // standing is subtracted.
    if (counted_ && !broken) --TallyOf(scene()).intact;
}

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints > 0.0f || broken) return;
    Break();
}

void BreakableObject::Break() {
    // Looked up again because damage can arrive before Start has run.
    if (!breakParticles) breakParticles = gameObject().GetComponentInChildren<ParticleSystem>(true);
    if (breakParticles) {
        breakParticles->gameObject().SetActive(true);
        breakParticles->Emit(Mathf::RoundToInt(breakParticles->emissionRate));
    }
    if (auto* sound = GetComponent<AudioSource>()) {
        sound->pitch = Random::Range(0.95f * Time::timeScale, Time::timeScale);
        sound->Play();
    }
    // The model goes; marks on it are handed back by the clean-up, still drawn until then.
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        if (!IsMark(*r)) r->SetEnabled(false);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    broken = true;
    Tally& tally = TallyOf(scene());
    --tally.intact;
    ++tally.broken;
    InvokeRepeating("DetectBroken", 0.0f, kCheckInterval, [this] { DetectBroken(); });
}

void BreakableObject::DetectBroken() {
    // Runs on each pass, and before the destroy below, so marks that are children of the prop go
    // back to the pool instead of being destroyed with it.
    for (PooledMark* mark : gameObject().GetComponentsInChildren<PooledMark>(true))
        mark->ReturnToPool();
    if (breakParticles && !breakParticles->IsAlive()) {
        CancelInvoke("DetectBroken");
        Destroy(gameObject());
    }
}
