/*
 * Shows and sounds what a shot or blow does where it lands: particle bursts, impact sounds, a
 * recycled pool of surface marks, tracers or bubbles, and explosions. Start finds the player's
 * weapon and walker, then builds whatever the scene left unset, so it has to run before the
 * effects are used. A hit's collider tag picks the burst and sound in ImpactEffects and the mark
 * in BulletMarks. Bursts and tracers reuse one object per kind, moved to the new spot before it
 * emits. The weapon reference is refreshed at Start and on each impact, and BulletTracers reads it
 * as it stands.
 */
#include "game/combat/weapons/WeaponEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Decal.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/PlayAudioAtPos.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kImpactMinDistance = 3.0f;    // m: full volume inside
constexpr float kImpactMaxDistance = 500.0f;  // m
constexpr float kMarkLift = 0.025f;           // m off the surface along its normal
constexpr int kNpcBodyLayer = 13;
constexpr int kNoMarkLayer = 9;

AudioClipPtr Sound(const std::string& name) {
    return AudioClip::Load("sounds/" + name + ".wav");
}

// Sets up a system that emits only when told: emissionRate holds the particle count of one burst,
// not a rate over time. World space leaves earlier particles where they are when the shared object
// moves to the next hit. Room for count * 8 lets bursts overlap, so a count of 8 allows 64
// particles.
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

// Starts from a one-particle Burst and takes away its spread, speed variation and gravity, so the
// streak flies straight. The maxParticles write must follow Burst, which leaves room for only 8.
// At 250 m/s for 0.25 s a player tracer covers 62.5 m; an NPC tracer at 140 m/s for 0.35 s covers
// 49 m.
ParticleSystem& Streak(GameObject& go, float speed, float life, const glm::vec4& color,
                       int maxParticles) {
    ParticleSystem& ps = Burst(go, 1, speed, 0.05f, life, color);
    ps.renderMode = ParticleRenderMode::Stretched;
    ps.startSpeedRandomness = 0.0f;
    ps.gravityModifier = 0.0f;
    ps.shapeAngle = 0.0f;
    ps.endSize = 1.0f;
    ps.maxParticles = maxParticles;
    return ps;
}

// Gives the scale that cancels s: {2, 1, 4} becomes {0.5, 1, 0.25}. An axis smaller than 1e-6 gets
// 1, since dividing by it would give a huge or infinite scale.
glm::vec3 SafeInverse(const glm::vec3& s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-6f ? 1.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

WeaponEffects* WeaponEffects::Find() {
    return SceneManager::Get().FindObjectOfType<WeaponEffects>();
}

void WeaponEffects::Start() {
    weaponObj = &gameObject();
    // Sized up front because BulletTracers reads back no more particles than this buffer holds.
    activeParticles.assign(kParticleBuffer, Particle{});
    FindReferences();
    BuildDefaults();
}

// References already set are kept, except the drawn weapon, which is taken anew from
// PlayerWeapons. The walker is reached through the CameraControl found from this object; if it
// stays null, BulletTracers draws tracers and never bubbles.
void WeaponEffects::FindReferences() {
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = GetComponent<PlayerWeapons>();
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    if (!FPSWalkerComponent)
        if (CameraControl* cam = gameObject().GetComponentInParent<CameraControl>(true))
            if (cam->playerObj)
                FPSWalkerComponent = cam->playerObj->GetComponent<FPSRigidBodyWalker>();
}

// Whatever the scene did not provide: plain bursts, tracers, sounds and round marks.
void WeaponEffects::BuildDefaults() {
    Scene& s = scene();
    // Made whole before the systems wake, so none starts playing on its own.
    s.BeginBatch();
    GameObject& root = s.CreateGameObject("Weapon Effects");
    // A slot the scene filled is left alone. Otherwise the impact is an empty parent with the
    // burst as its child, so ImpactEffects can move and turn the parent and find the system among
    // its children.
    auto impact = [&](GameObject*& slot, const char* name, glm::vec4 color) {
        if (slot) return;
        slot = &s.CreateGameObject(std::string("Impact ") + name, &root.transform());
        GameObject& burst = s.CreateGameObject("Burst", &slot->transform());
        Burst(burst, 8, 3.0f, 0.04f, 0.35f, color);
    };
    impact(dirtImpact, "Dirt", {0.45f, 0.36f, 0.25f, 1.0f});
    impact(metalImpact, "Metal", {1.0f, 0.8f, 0.4f, 1.0f});
    impact(woodImpact, "Wood", {0.6f, 0.45f, 0.28f, 1.0f});
    impact(waterImpact, "Water", {0.7f, 0.85f, 1.0f, 0.8f});
    impact(glassImpact, "Glass", {0.85f, 0.95f, 1.0f, 0.9f});
    impact(fleshImpact, "Flesh", {0.55f, 0.05f, 0.05f, 1.0f});
    impact(stoneImpact, "Stone", {0.6f, 0.6f, 0.58f, 1.0f});
    if (!explosion) {
        GameObject& boom = s.CreateGameObject("Explosion", &root.transform());
        GameObject& fire = s.CreateGameObject("Fire", &boom.transform());
        Burst(fire, 40, 7.0f, 0.6f, 0.9f, {1.0f, 0.55f, 0.15f, 1.0f}).shapeAngle = 90.0f;
        GameObject& smoke = s.CreateGameObject("Smoke", &boom.transform());
        ParticleSystem& sm = Burst(smoke, 20, 2.0f, 1.4f, 2.5f, {0.2f, 0.2f, 0.2f, 0.7f});
        // Negative gravity lifts the smoke, and the larger endSize makes it swell where Burst's
        // 0.3 would shrink it.
        sm.gravityModifier = -0.05f;
        sm.endSize = 2.0f;
        explosion = &boom;
    }
    if (!playerTracerParticles)
        playerTracerParticles = &Streak(s.CreateGameObject("Player Tracers", &root.transform()),
                                        250.0f, 0.25f, {1.0f, 0.9f, 0.6f, 1.0f}, 256);
    if (!npcTracerParticles)
        npcTracerParticles = &Streak(s.CreateGameObject("NPC Tracers", &root.transform()), 140.0f,
                                     0.35f, {1.0f, 0.55f, 0.3f, 1.0f}, 256);
    if (!bubbleParticles) {
        ParticleSystem& b = Burst(s.CreateGameObject("Bubbles", &root.transform()), 6, 1.2f, 0.05f,
                                  1.2f, {0.85f, 0.95f, 1.0f, 0.6f});
        b.gravityModifier = -0.15f;  // they rise
        b.shapeAngle = 10.0f;
        bubbleParticles = &b;
    }
    // A list the scene filled is kept whole; default clips are not mixed into it.
    auto sounds = [](std::vector<AudioClipPtr>& list, std::initializer_list<const char*> names) {
        if (!list.empty()) return;
        for (const char* n : names) list.push_back(Sound(n));
    };
    sounds(defaultImpactSounds, {"impact_Dirt", "impact_default"});
    sounds(metalImpactSounds, {"impact_Metal"});
    sounds(woodImpactSounds, {"impact_Wood"});
    sounds(waterImpactSounds, {"impact_Water"});
    sounds(glassImpactSounds, {"impact_Glass"});
    sounds(fleshImpactSounds, {"impact_Flesh"});
    sounds(stoneImpactSounds, {"impact_Stone"});
    sounds(defaultImpactSoundsMelee, {"melee_hit_default"});
    sounds(metalImpactSoundsMelee, {"melee_hit_Metal"});
    sounds(woodImpactSoundsMelee, {"melee_hit_Wood"});
    sounds(fleshImpactSoundsMelee, {"melee_hit_Flesh"});
    sounds(stoneImpactSoundsMelee, {"melee_hit_Stone"});
    // The id lists are positions in markLooks, so both are replaced together: wood's {2} means the
    // third look here. Looks given by the scene keep the scene's own ids.
    if (markLooks.empty()) {
        markLooks = {{nullptr, {0.12f, 0.1f, 0.08f, 1.0f}, 0.1f},
                     {nullptr, {0.3f, 0.3f, 0.32f, 1.0f}, 0.1f},
                     {nullptr, {0.2f, 0.12f, 0.05f, 1.0f}, 0.1f},
                     {nullptr, {0.8f, 0.85f, 0.9f, 0.8f}, 0.14f},
                     {nullptr, {0.25f, 0.25f, 0.24f, 1.0f}, 0.12f},
                     {nullptr, {0.1f, 0.08f, 0.06f, 1.0f}, 0.2f}};
        dirtMarksID = {0};
        metalMarksID = {1};
        woodMarksID = {2};
        glassMarksID = {3};
        stoneMarksID = {4};
        dirtMarksMeleeID = metalMarksMeleeID = woodMarksMeleeID = {5};
    }
    // NextMark returns null until this exists, so no mark can be made before the defaults are
    // built.
    markHome_ = &s.CreateGameObject("Bullet Marks", &root.transform());
    s.EndBatch();
}

// Tags must match whole and in case. "Enemy" counts as flesh, and an unknown or empty tag gives
// Other. The table's keys view string literals, so they stay valid as long as the static table
// does.
WeaponEffects::Surface WeaponEffects::SurfaceOf(std::string_view tag) {
    static const std::unordered_map<std::string_view, Surface> table = {
        {"Dirt", Surface::Dirt},   {"Metal", Surface::Metal}, {"Wood", Surface::Wood},
        {"Water", Surface::Water}, {"Glass", Surface::Glass}, {"Flesh", Surface::Flesh},
        {"Enemy", Surface::Flesh}, {"Stone", Surface::Stone},
    };
    const auto it = table.find(tag);
    return it == table.end() ? Surface::Other : it->second;
}

// Other shares the metal burst, but ImpactEffects does not send its particles along the normal as
// it does for metal.
GameObject* WeaponEffects::ImpactObject(Surface s) const {
    switch (s) {
        case Surface::Dirt:
            return dirtImpact;
        case Surface::Wood:
            return woodImpact;
        case Surface::Water:
            return waterImpact;
        case Surface::Glass:
            return glassImpact;
        case Surface::Flesh:
            return fleshImpact;
        case Surface::Stone:
            return stoneImpact;
        case Surface::Metal:
        case Surface::Other:
            return metalImpact;
    }
    return metalImpact;
}

// Water and glass have one list for shots and blows alike, and dirt shares the default lists with
// Other. The list may be empty, so it must be checked before indexing.
const std::vector<AudioClipPtr>& WeaponEffects::Sounds(Surface s, bool melee) const {
    switch (s) {
        case Surface::Metal:
            return melee ? metalImpactSoundsMelee : metalImpactSounds;
        case Surface::Wood:
            return melee ? woodImpactSoundsMelee : woodImpactSounds;
        case Surface::Water:
            return waterImpactSounds;
        case Surface::Glass:
            return glassImpactSounds;
        case Surface::Flesh:
            return melee ? fleshImpactSoundsMelee : fleshImpactSounds;
        case Surface::Stone:
            return melee ? stoneImpactSoundsMelee : stoneImpactSounds;
        case Surface::Dirt:
        case Surface::Other:
            return melee ? defaultImpactSoundsMelee : defaultImpactSounds;
    }
    return defaultImpactSounds;
}

void WeaponEffects::Emit(ParticleSystem& ps) {
    ps.Emit(Mathf::RoundToInt(ps.emissionRate));
}

// Emits a burst and, when rotateParticle is set, rewrites the velocities of the particles just
// added. ImpactEffects sets that flag first. Particles are copied into activeParticles, changed
// there and written back; BulletTracers uses the same buffer, so its contents do not last between
// calls.
void WeaponEffects::EmitRotatedParticle(ParticleSystem& partSysToRotate,
                                        const glm::vec3& direction) {
    const int count = Mathf::RoundToInt(partSysToRotate.emissionRate);
    partSysToRotate.Emit(count);
    if (!rotateParticle) return;
    if (activeParticles.size() < static_cast<size_t>(kParticleBuffer))
        activeParticles.assign(kParticleBuffer, Particle{});
    numParticlesAlive = partSysToRotate.GetParticles(activeParticles.data(), kParticleBuffer);
    // The newest particles are taken to be at the end: with 20 alive and 8 just emitted, indices
    // 19 down to 12 change and the older ones fly on. The i >= 0 test covers fewer alive than
    // emitted.
    const float s = partSysToRotate.startSpeed;
    // Sparks, splinters and dust fly out along the normal at uneven speeds.
    for (int i = numParticlesAlive - 1; i >= 0 && i >= numParticlesAlive - count; --i) {
        // About half the particles get 1.25 to 1.75 times s, the rest 0.1 to 1 times. For s = 3
        // that is 3.75 to 5.25, or 0.3 to 3. Clamping gathers draws outside the limits at the
        // limits.
        if (Random::value() <= 0.5f)
            randvel = s + s * std::clamp(Random::value(), 0.25f, 0.75f);
        else
            randvel = s * std::clamp(Random::value(), 0.1f, 1.0f);
        activeParticles[static_cast<size_t>(i)].velocity = direction * randvel;
    }
    partSysToRotate.SetParticles(activeParticles.data(), numParticlesAlive);
}

// Returns true whatever was hit. A null collider has an empty tag and so counts as Other, with the
// metal burst and the default sounds. Marks are left to BulletMarks, which is not called from
// here.
bool WeaponEffects::ImpactEffects(Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack,
                                  bool meleeAttack, const glm::vec3& rayNormal) {
    ++impacts;
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    const Surface surface = SurfaceOf(hitcol ? std::string_view(hitcol->tag()) : "");
    impactObj = ImpactObject(surface);
    // Must be set before the emit loop below, which reads it through EmitRotatedParticle. Water,
    // glass, flesh and Other keep the spread of their own systems.
    rotateParticle = surface == Surface::Dirt || surface == Surface::Metal ||
                     surface == Surface::Wood || surface == Surface::Stone;
    const std::vector<AudioClipPtr>& list = Sounds(surface, meleeAttack);
    if (!list.empty() && list.front())
        hitSound = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    if (impactObj) {
        impactObj->SetActive(true);
        impactObj->transform().SetPosition(hitPoint);
        // A zero normal gives no direction to face, so the object keeps its last rotation.
        if (Vec3::SqrMagnitude(rayNormal) > 0.0f)
            impactObj->transform().SetRotation(Quat::LookRotation(rayNormal));
        for (ParticleSystem* ps : impactObj->GetComponentsInChildren<ParticleSystem>()) {
            partSys = ps;
            EmitRotatedParticle(*ps, rayNormal);
        }
    }
    const WeaponBehavior* w = WeaponBehaviorComponent;
    // Hits by the player's gun are toned down by the drawn weapon: a projectileCount of 2 or more
    // gives 0.2, whatever semiAuto says, and otherwise a weapon that is not semiAuto gives 0.8.
    // NPC hits and an active melee stay at 1. The result is scaled by hitVolumeAmt, so 0.8 with an
    // amount of 0.5 plays at 0.4.
    hitVolume = 1.0f;
    if (!NpcAttack && w && !w->meleeActive) {
        if (w->projectileCount >= 2)
            hitVolume = 0.2f;
        else if (!w->semiAuto)
            hitVolume = 0.8f;
    }
    PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, hitVolume * hitVolumeAmt, 1.0f, 1.0f,
                               kImpactMinDistance, kImpactMaxDistance);
    return true;
}

// Glass uses one list for shots and blows. A blow on stone falls through to the dirt melee list,
// as do unknown tags.
const std::vector<int>& WeaponEffects::MarkList(std::string_view tag, bool melee) const {
    if (melee) {
        if (tag == "Metal") return metalMarksMeleeID;
        if (tag == "Wood") return woodMarksMeleeID;
        if (tag == "Glass") return glassMarksID;
        return dirtMarksMeleeID;
    }
    if (tag == "Metal") return metalMarksID;
    if (tag == "Wood") return woodMarksID;
    if (tag == "Glass") return glassMarksID;
    if (tag == "Stone") return stoneMarksID;
    return dirtMarksID;
}

// The id must be a valid index into markLooks, which BulletMarks checks before calling. Materials
// are made on first use and kept by id. The result refers into markMaterials_, so copy it if it
// must outlast a resize.
const std::shared_ptr<Material>& WeaponEffects::MarkMaterial(int id) {
    if (markMaterials_.size() < markLooks.size()) markMaterials_.resize(markLooks.size());
    std::shared_ptr<Material>& m = markMaterials_[static_cast<size_t>(id)];
    if (!m) {
        // One material per picture, shared by every mark showing it while fully visible.
        const MarkLook& look = markLooks[static_cast<size_t>(id)];
        m = std::make_shared<Material>("Bullet Mark", glm::vec4(glm::vec3(look.color), 1.0f));
        m->SetMainTexture(look.picture);
        m->SetTransparent(true);
        m->SetDepthBias(-1.0f);
    }
    return m;
}

// With maxMarks at 3, the first three calls create marks 0, 1 and 2, and the fourth hands out 0
// again even if it is still visible. Null comes back when there is no markHome_ or when maxMarks
// is 0.
FadeOutDecals* WeaponEffects::NextMark() {
    if (!markHome_) return nullptr;
    MarkPool& pool = *marks_;
    if (static_cast<int>(pool.size()) < maxMarks) {
        // The pool grows to its cap as marks are first needed, then takes over the oldest.
        Decal& decal = Decal::Place(markHome_->transform(), markHome_->transform().position(),
                                    Vec3::up, 1.0f, nullptr);
        // The pool holds plain pointers to marks, so a decal must outlive its fade to be used
        // again.
        decal.destroyWhenFaded = false;
        FadeOutDecals& mark = decal.gameObject().AddComponent<FadeOutDecals>();
        mark.poolTransform = &markHome_->transform();
        mark.pool = marks_;
        pool.push_back(&mark);
        return &mark;
    }
    if (pool.empty()) return nullptr;
    // Wrapping before the index is used keeps it in range after the last mark, and also if the
    // pool holds fewer marks than last time.
    nextMark_ %= pool.size();
    return pool[nextMark_++];
}

// The hit's layer, tag and look are tested before NextMark is called, so a refused hit does not
// use up the oldest mark.
void WeaponEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
    const std::string_view tag = hit.collider ? std::string_view(hit.collider->tag()) : "";
    const std::vector<int>& list = MarkList(tag, meleeAttack);
    if (list.empty()) return;
    markObjID = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    if (!hit.collider || !hit.gameObject) return;
    const int layer = hit.gameObject->layer();
    if (layer == kNoMarkLayer || layer == kNpcBodyLayer) return;
    // These tags need their own test because MarkList would give them the dirt marks.
    for (const char* t : {"NoHitMark", "PickUp", "Flesh", "Usable", "Water"})
        if (tag == t) return;
    if (markObjID < 0 || markObjID >= static_cast<int>(markLooks.size())) return;
    FadeOutDecals* mark = NextMark();
    if (!mark || !mark->parentObj) return;
    const MarkLook& look = markLooks[static_cast<size_t>(markObjID)];

    // The container hangs on the hit object with its rotation, cancelling its scale, so the
    // mark keeps its size and shape on a stretched wall and moves with whatever it is on.
    Transform& surface = hit.gameObject->transform();
    Transform& box = *mark->parentObjTransform;
    glm::vec3 n = Vec3::Normalized(hit.normal);
    // Up stands in for a missing normal, so the lift and the rotations below still have an axis.
    if (Vec3::SqrMagnitude(n) <= 0.0f) n = Vec3::up;
    // The parent comes first because the local rotation and scale are relative to it, while
    // SetPosition places the box in the world. On a surface scaled {4, 1, 2} the box gets {0.25,
    // 1, 0.5}, for a net scale of 1.
    box.SetParent(&surface, false);
    box.SetLocalRotation(Quat::identity);
    box.SetLocalScale(SafeInverse(surface.lossyScale()));
    box.SetPosition(hit.point + n * kMarkLift);
    mark->parentObj->SetLayer(hit.gameObject->layer());
    mark->parentObj->SetActive(true);

    // Shots vary in both size and turn, blows only in turn. A look of size 0.1 ends up between
    // 0.075 and 0.125.
    float grow = 0.0f;
    int spin = 0;
    if (meleeAttack) {
        spin = Random::Range(-70, 70);
    } else {
        grow = Random::Range(-0.25f, 0.25f);
        spin = Random::Range(-50, 50);
    }
    Transform& t = *mark->myTransform;
    // The right-hand rotation acts first: it brings the mark's up axis onto the normal, and the
    // spin then turns the mark about that normal, so it stays flat on the surface.
    t.SetPositionAndRotation(
        hit.point + n * kMarkLift,
        Quat::AngleAxis(static_cast<float>(spin), n) * Quat::FromToRotation(Vec3::up, n));
    t.SetLocalScale({look.size * (1.0f + grow), 1.0f, look.size * (1.0f + grow)});
    mark->gameObject().SetLayer(hit.gameObject->layer());
    mark->look = MarkMaterial(markObjID);
    // Comes after place, size, layer and look, so whatever it reads belongs to this hit and not to
    // a reused mark's last one.
    mark->InitializeDecal();
}

// Sends one streak along direction, or bubbles while the walker holds its breath, which applies to
// NPC shots too. A player shot seen in third person uses the NPC tracers. Tracers start tracerDist
// ahead of position, bubbles tracerDistSwim behind it.
void WeaponEffects::BulletTracers(const glm::vec3& direction, const glm::vec3& position,
                                  float tracerDist, float tracerDistSwim, bool isPlayer) {
    const SmoothMouseLook* look =
        WeaponBehaviorComponent ? WeaponBehaviorComponent->MouseLookComponent : nullptr;
    tracerParticles =
        isPlayer && !(look && look->thirdPerson) ? playerTracerParticles : npcTracerParticles;
    // A zero direction can be neither normalized nor faced, so nothing is drawn.
    if (Vec3::SqrMagnitude(direction) <= 0.0f) return;
    const glm::vec3 dir = Vec3::Normalized(direction);
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath) {
        if (!bubbleParticles) return;
        Transform& b = bubbleParticles->transform();
        b.SetPositionAndRotation(position - dir * tracerDistSwim, Quat::LookRotation(dir));
        Emit(*bubbleParticles);
        return;
    }
    if (!tracerParticles) return;
    Transform& t = tracerParticles->transform();
    t.SetPositionAndRotation(position + dir * tracerDist, Quat::LookRotation(dir));
    Emit(*tracerParticles);
    numParticlesAlive = tracerParticles->GetParticles(activeParticles.data(),
                                                      static_cast<int>(activeParticles.size()));
    if (numParticlesAlive <= 0) return;
    // The last particle is taken to be the one just emitted. Its velocity is set outright, so it
    // flies exactly along the shot while earlier tracers keep their course.
    activeParticles[static_cast<size_t>(numParticlesAlive - 1)].velocity =
        dir * tracerParticles->startSpeed;
    tracerParticles->SetParticles(activeParticles.data(), numParticlesAlive);
}

// One explosion object serves every call, so a second explosion moves it. The built-in particles
// live in world space and stay behind. Each child system emits its own count, 40 for the built-in
// fire and 20 for the smoke.
void WeaponEffects::ExplosionEffect(const glm::vec3& position) {
    explosionObj = explosion;
    if (!explosionObj) return;
    explosionObj->SetActive(true);
    explosionObj->transform().SetPosition(position);
    for (ParticleSystem* ps : explosionObj->GetComponentsInChildren<ParticleSystem>()) Emit(*ps);
}

// Counts pool entries whose live() is true, so it can be lower than the number of marks created.
int WeaponEffects::liveMarks() const {
    return static_cast<int>(std::count_if(marks_->begin(), marks_->end(),
                                          [](const FadeOutDecals* m) { return m->live(); }));
}

// Sums the particles of both tracer systems; bubbles are not counted, and an unset system adds
// nothing.
int WeaponEffects::liveTracers() const {
    int n = 0;
    for (const ParticleSystem* ps : {playerTracerParticles, npcTracerParticles})
        if (ps) n += ps->particleCount();
    return n;
}
