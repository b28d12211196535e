#include "game/combat/weapons/WeaponEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/PlayAudioAtPos.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kImpactMinDistance = 3.0f;    // m: full volume inside
constexpr float kImpactMaxDistance = 500.0f;  // m

struct Look {
    const char* tag;
    const char* sound;  // data/sounds/impact_<sound>.wav
    bool rotate;
    glm::vec4 color;
};
// Surfaces by tag; the first entry is what any other tag gets.
constexpr Look kLooks[] = {
    {"", "Metal", false, {1.0f, 0.8f, 0.4f, 1.0f}},
    {"Dirt", "Dirt", true, {0.45f, 0.36f, 0.25f, 1.0f}},
    {"Metal", "Metal", true, {1.0f, 0.8f, 0.4f, 1.0f}},
    {"Wood", "Wood", true, {0.6f, 0.45f, 0.28f, 1.0f}},
    {"Water", "Water", false, {0.7f, 0.85f, 1.0f, 0.8f}},
    {"Glass", "Glass", false, {0.85f, 0.95f, 1.0f, 0.9f}},
    {"Flesh", "Flesh", false, {0.55f, 0.05f, 0.05f, 1.0f}},
    {"Stone", "Stone", true, {0.6f, 0.6f, 0.58f, 1.0f}},
};

ParticleSystem& Burst(GameObject& go, int count, float speed, float size, float life,
                      const glm::vec4& color) {
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.emissionRate = static_cast<float>(count);
    ps.startSpeed = speed;
    ps.startSpeedRandomness = 0.5f;
    ps.startSize = size;
    ps.startLifetime = life;
    ps.startColor = color;
    ps.shapeAngle = 60.0f;
    ps.endSize = 0.3f;
    ps.gravityModifier = 0.5f;
    ps.simulationSpace = ParticleSpace::World;
    ps.maxParticles = count * 8;
    return ps;
}
}  // namespace

void WeaponEffects::Start() {
    weaponObj = &gameObject();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = GetComponent<PlayerWeapons>();
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    if (surfaces.empty()) BuildDefaults();
}

void WeaponEffects::BuildDefaults() {
    Scene& s = scene();
    GameObject& root = s.CreateGameObject("Weapon Effects");
    for (const Look& look : kLooks) {
        Surface surface;
        surface.tag = look.tag;
        surface.rotateParticle = look.rotate;
        GameObject& fx = s.CreateGameObject(std::string("Impact ") + look.sound, &root.transform());
        Burst(fx, 8, 3.0f, 0.04f, 0.35f, look.color);
        surface.impact = &fx;
        const AudioClipPtr clip =
            AudioClip::Load(std::string("sounds/impact_") + look.sound + ".wav");
        surface.sounds = {clip};
        surface.meleeSounds = {clip};
        surfaces.push_back(std::move(surface));
    }
    GameObject& boom = s.CreateGameObject("Explosion", &root.transform());
    Burst(boom, 40, 7.0f, 0.6f, 0.9f, {1.0f, 0.55f, 0.15f, 1.0f}).shapeAngle = 90.0f;
    GameObject& smoke = s.CreateGameObject("Smoke", &boom.transform());
    ParticleSystem& sm = Burst(smoke, 20, 2.0f, 1.4f, 2.5f, {0.2f, 0.2f, 0.2f, 0.7f});
    sm.gravityModifier = -0.05f;
    sm.endSize = 2.0f;
    explosion = &boom;
    GameObject& tracer = s.CreateGameObject("Tracers", &root.transform());
    ParticleSystem& tr = Burst(tracer, 1, 250.0f, 0.05f, 0.25f, {1.0f, 0.9f, 0.6f, 1.0f});
    tr.renderMode = ParticleRenderMode::Stretched;
    tr.gravityModifier = 0.0f;
    tr.shapeAngle = 0.0f;
    playerTracerParticles = &tr;
}

const WeaponEffects::Surface& WeaponEffects::SurfaceFor(std::string_view tag) const {
    const std::string_view t = tag == "Enemy" ? std::string_view("Flesh") : tag;
    for (const Surface& s : surfaces)
        if (!s.tag.empty() && s.tag == t) return s;
    return surfaces.front();
}

void WeaponEffects::EmitAll(GameObject& effect, const glm::vec3* normal) {
    std::vector<GameObject*> targets{&effect};
    for (Transform* child : effect.transform().children()) targets.push_back(&child->gameObject());
    for (GameObject* go : targets)
        if (ParticleSystem* ps = go->GetComponent<ParticleSystem>()) {
            if (normal && Vec3::SqrMagnitude(*normal) > 0.0f)
                go->transform().SetRotation(Quat::LookRotation(*normal));
            ps->Emit(Mathf::RoundToInt(ps->emissionRate));
        }
}

bool WeaponEffects::ImpactEffects(Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack,
                                  bool meleeAttack, const glm::vec3& rayNormal) {
    ++impacts;
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    if (surfaces.empty()) return true;
    const Surface& s = SurfaceFor(hitcol ? hitcol->tag() : std::string_view());
    const std::vector<AudioClipPtr>& list = meleeAttack ? s.meleeSounds : s.sounds;
    if (!list.empty() && list.front())
        hitSound = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    if (s.impact) {
        s.impact->SetActive(true);
        s.impact->transform().SetPosition(hitPoint);
        EmitAll(*s.impact, s.rotateParticle ? &rayNormal : nullptr);
    }
    const WeaponBehavior* w = WeaponBehaviorComponent;
    float volume = 1.0f;
    if (!NpcAttack && !(w && w->meleeActive) && w) {
        if (w->projectileCount >= 2)
            volume = 0.2f;
        else if (!w->semiAuto)
            volume = 0.8f;
    }
    PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, volume * hitVolumeAmt, 1.0f, 1.0f,
                               kImpactMinDistance, kImpactMaxDistance);
    return true;
}

void WeaponEffects::BulletMarks(const RaycastHit&, bool) {}

void WeaponEffects::BulletTracers(const glm::vec3& direction, const glm::vec3& position,
                                  float tracerDist, float, bool) {
    ParticleSystem* tracer = playerTracerParticles;
    if (!tracer || Vec3::SqrMagnitude(direction) <= 0.0f) return;
    Transform& t = tracer->transform();
    t.SetPosition(position + Vec3::Normalized(direction) * tracerDist);
    t.SetRotation(Quat::LookRotation(direction));
    tracer->Emit(1);
}

void WeaponEffects::ExplosionEffect(const glm::vec3& position) {
    explosionObj = explosion;
    if (!explosionObj) return;
    explosionObj->SetActive(true);
    explosionObj->transform().SetPosition(position);
    EmitAll(*explosionObj, nullptr);
}
