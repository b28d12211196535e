/*
 * Builds the mission's effects, charges, paratroopers and helicopters in code and registers the
 * first three as templates. The builder functions run when a template is instantiated, so
 * registering costs little and needs no scene. Paratrooper templates are tied to their users by
 * name: ParachuteTemplateName produces the name both at registration and in the drop list of a
 * helicopter pass. The explosion reaches the game through a fixed slot of the scene's object pool
 * instead. Scripts are given plain pointers to components and children of the objects built here,
 * so those parts must live as long as the script that uses them.
 */
#include "scenes/mission/MissionTemplates.h"

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NpcKind.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/mission/C4controller.h"
#include "game/mission/HeliGenObj.h"
#include "game/mission/HelicopterFlight.h"
#include "game/mission/ParachuteController.h"
#include "game/mission/RandomExplosion.h"
#include "game/mission/ShellExplosion.h"
#include "game/mission/content/LevelData.h"
#include "scenes/mission/EnvironmentModels.h"
#include "scenes/npc/NpcTemplates.h"
#include "scenes/weapons/WeaponModels.h"

namespace {
constexpr const char* kExplosionTemplate = "Mission/explosion";
constexpr const char* kChargeTemplate = "C4";  // GamePlay::C4Model
constexpr int kExplosionCopies = 4;  // shells in flight at once: one every 3 s, 2.5 s each

// A paratrooper under its canopy sinks at about g / drag: 9.81 / 2 ≈ 5 m/s.
constexpr float kRigMass = 90.0f;               // kg, soldier and kit
constexpr float kRigDrag = 2.0f;                // 1/s
const glm::vec3 kLandingBox{0.8f, 0.3f, 0.8f};  // m, under the boots
const glm::vec3 kCanopySize{4.5f, 0.9f, 4.5f};  // m
constexpr float kCanopyHeight = 4.2f;           // m above the boots

const glm::vec3 kHeliBody{3.0f, 3.0f, 13.0f};  // m, the collider round fuselage and tail

constexpr int kIgnoreRaycastLayer = 2;
// Layers 0, 1, 11 and 13, which makes 1 + 2 + 2048 + 8192 = 10243. Layer 2, where planted charges
// lie, is left out, so one charge's blast does not look for another.
constexpr uint32_t kBlastMask = (1u << 0) | (1u << 1) | (1u << 11) | (1u << 13);
const glm::vec3 kChargeSize{0.26f, 0.09f, 0.16f};  // m
constexpr float kChargeMass = 1.5f;                // kg
constexpr float kChargeDamage = 400.0f;            // hit points at the centre
constexpr float kChargeRadius = 9.0f;              // m
// Per kilogram, an impulse is a change of speed: at full strength a 10 kg body takes 200 N·s and a
// 50 kg body 1000 N·s, and both gain 20 m/s.
constexpr float kChargeForce = 20.0f;              // push per kilogram of each body, N·s/kg

// Adds a fully positional source that stays silent until started. The clip is named without folder
// or extension: "c4_tick" loads sounds/c4_tick.wav. Volume falls in a straight line from 3 m out
// to maxDistance, so maxDistance must be above 3.
AudioSource& Source3D(GameObject& go, const char* clip, float maxDistance) {
    AudioSource& s = go.AddComponent<AudioSource>();
    s.clip = AudioClip::Load(std::string("sounds/") + clip + ".wav");
    s.playOnAwake = false;
    s.spatialBlend = 1.0f;
    s.minDistance = 3.0f;
    s.maxDistance = maxDistance;
    s.rolloffMode = AudioRolloffMode::Linear;
    return s;
}

// Adds a child that carries just a mesh. The unit meshes are stretched through the local scale, so
// size is in metres only while the parents are unscaled. That is why the callers pass plain holder
// objects as parents and leave the stretch to this child.
GameObject& Visual(Scene& scene, Transform& parent, std::shared_ptr<Mesh> mesh, const glm::vec3& at,
                   const glm::vec3& size, const glm::vec4& colour, const std::string& material) {
    GameObject& go = scene.CreateGameObject("Model", &parent);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshRenderer>(std::move(mesh), EnvironmentModels::Flat(material, colour));
    return go;
}

GameObject& Explosion(Scene& scene) {
    GameObject& go = scene.CreateGameObject("Shell Explosion");
    ShellExplosion& shell = go.AddComponent<ShellExplosion>();

    // One burst of 40 particles at time zero and no steady emission. They live 0.9 s, inside the 1
    // s duration, so the last one is gone before the system ends.
    ParticleSystem& burst = go.AddComponent<ParticleSystem>();
    burst.playOnAwake = false;
    burst.loop = false;
    burst.duration = 1.0f;
    burst.emissionRate = 0.0f;
    burst.bursts = {{0.0f, 40}};
    burst.startLifetime = 0.9f;
    burst.startSpeed = 9.0f;
    burst.startSpeedRandomness = 0.5f;
    burst.startSize = 1.6f;
    burst.endSize = 3.0f;
    burst.shapeAngle = 70.0f;
    burst.gravityModifier = 0.3f;
    burst.startColor = {1.0f, 0.62f, 0.2f, 1.0f};
    burst.colorOverLifetime = {
        {0.0f, {1, 1, 1, 1}}, {0.4f, {0.5f, 0.4f, 0.35f, 0.8f}}, {1.0f, {0.2f, 0.2f, 0.2f, 0}}};
    // Particles already in the air stay where they are if the pooled object is moved.
    burst.simulationSpace = ParticleSpace::World;
    shell.burst = &burst;
    // Particles leave along +Z: point it up.
    go.transform().SetRotation(Quat::Euler(-90, 0, 0));

    AudioSource& sound = go.AddComponent<AudioSource>();
    sound.clip = AudioClip::Load("sounds/explosion_large.wav");
    sound.playOnAwake = false;
    sound.spatialBlend = 1.0f;
    sound.minDistance = 5.0f;
    sound.maxDistance = 250.0f;
    shell.sound = &sound;

    // Made switched off: the pool's copies wait, and activating one sets it off.
    go.SetActive(false);
    return go;
}

// The planted charge: a small block that falls under physics, ticks, and blows up harder and
// wider than a barrel. It lies on the rays-ignored layer, so shots, sight lines and other blasts
// pass it by: only its countdown sets it off.
GameObject& PlantedCharge(Scene& scene) {
    GameObject& go = scene.CreateGameObject("C4");
    go.SetLayer(kIgnoreRaycastLayer);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetMass(kChargeMass);
    body.SetAngularDrag(0.5f);
    go.AddComponent<BoxCollider>(kChargeSize);
    GameObject& model = scene.CreateGameObject("Model", &go.transform());
    model.AddComponent<MeshRenderer>(WeaponModels::ViewModel("c4"), WeaponModels::Solid());

    AudioSource& tick = Source3D(go, "c4_tick", 40.0f);
    tick.loop = true;
    // The blast has a source of its own because the tick's source loops. The tick is meant for
    // those close by and ends at 40 m, while the blast carries to 300 m.
    AudioSource& blast = Source3D(go, "explosion_large", 300.0f);

    ExplosiveObject& explosive = go.AddComponent<ExplosiveObject>();
    explosive.hitPoints = 1.0f;
    explosive.explosionDamage = kChargeDamage;
    explosive.radius = kChargeRadius;
    explosive.blastForce = kChargeForce;
    explosive.blastMask = kBlastMask;
    explosive.aSource = &blast;

    C4controller& charge = go.AddComponent<C4controller>();
    charge.source = &tick;
    charge.clip2 = AudioClip::Load("sounds/c4_warning.wav");
    return go;
}

// Builds the falling body, the landing trigger, the canopy and the soldier as one object, with the
// soldier and canopy as children that sink with it. The function has to return an object, so if
// the soldier's template cannot be made the error is logged and an empty rig comes down, its
// soldier pointers left unset.
GameObject& ParachuteRig(Scene& scene, const std::string& kind, int faction) {
    GameObject& rig = scene.CreateGameObject("Parachute " + kind);
    Rigidbody& body = rig.AddComponent<Rigidbody>();
    body.SetMass(kRigMass);
    body.SetDrag(kRigDrag);
    // Keeps the soldier upright and the landing box at the boots, whatever the rig brushes against
    // on the way down.
    body.SetFreezeRotation(true);
    // The centre is raised by half the box's height, 0.15 m, so the box reaches from the rig's
    // origin to 0.3 m above it.
    BoxCollider& landing =
        rig.AddComponent<BoxCollider>(kLandingBox, glm::vec3(0, kLandingBox.y * 0.5f, 0));
    // A trigger reports contact but holds nothing up, so ending the fall is up to the
    // ParachuteController.
    landing.SetIsTrigger(true);

    ParachuteController& chute = rig.AddComponent<ParachuteController>();
    chute.collider = &landing;

    // The chute gets this unscaled holder, and the stretched sphere is its child. The sphere is
    // 0.9 m thick around 4.2 m, so it fills the space from 3.75 to 4.65 m above the boots.
    GameObject& canopy = scene.CreateGameObject("Canopy", &rig.transform());
    canopy.transform().SetLocalPosition({0, kCanopyHeight, 0});
    Visual(scene, canopy.transform(), EnvironmentModels::UnitSphere(), {0, 0, 0}, kCanopySize,
           {0.42f, 0.45f, 0.3f, 1}, "parachute.canopy");
    chute.parachute = &canopy;

    // The soldier's template is looked up when a rig is made, not when the rig is registered. The
    // NPC templates may therefore be registered later than these, but must be there before the
    // first drop.
    GameObject* soldier = Templates::Instantiate(scene, NpcTemplateName(kind, faction),
                                                 glm::vec3(0), Quat::identity, &rig.transform());
    if (!soldier) {
        Log::Error("parachute: no soldier template for kind '{}' of side {}", kind, faction);
        return rig;
    }
    chute.Enemy = &soldier->transform();
    // A component the soldier lacks comes back null, which the loop below passes over. Parts added
    // to this list for the landing must also be added to that loop, or they would be awake during
    // the fall.
    chute.agent = soldier->GetComponent<NavMeshAgent>();
    chute.ai = soldier->GetComponent<AI>();
    chute.characterDamage = soldier->GetComponent<CharacterDamage>();
    chute.npcAttack = soldier->GetComponent<NPCAttack>();
    // Off while falling: nothing of the soldier wakes before it stands on the ground.
    for (Component* c : std::initializer_list<Component*>{chute.agent, chute.ai,
                                                          chute.characterDamage, chute.npcAttack})
        if (c) c->SetEnabled(false);
    return rig;
}

GameObject& Helicopter(Scene& scene, Transform& parent, const HelicopterPass& pass) {
    GameObject& heli = scene.CreateGameObject("Helicopter", &parent);
    heli.SetTag("heli");
    Rigidbody& body = heli.AddComponent<Rigidbody>();
    // The flight script moves the helicopter along its route, so gravity and collisions must not
    // push it.
    body.SetIsKinematic(true);
    // With its centre 2.5 m back, the 13 m box runs from z = -9 to z = 4. That covers the
    // fuselage, which ends at 3.75, and the fin, which ends at -8.8. The rotor blades reach
    // outside it.
    heli.AddComponent<BoxCollider>(kHeliBody, glm::vec3(0, 0, -2.5f));

    HelicopterFlight& flight = heli.AddComponent<HelicopterFlight>();
    flight.route = pass.route;
    flight.speed = pass.speed;
    flight.startDelay = pass.startDelay;

    const glm::vec4 olive{0.28f, 0.31f, 0.22f, 1};
    const glm::vec4 dark{0.12f, 0.13f, 0.12f, 1};
    // The visible parts hang under a child that the flight script is given separately. The
    // collider stays on the parent, so changes to the model leave it alone.
    GameObject& model = scene.CreateGameObject("HeliModel", &heli.transform());
    Transform& m = model.transform();
    Visual(scene, m, EnvironmentModels::UnitSphere(), {0, 0, 0.5f}, {2.6f, 2.6f, 6.5f}, olive,
           "heli.body");
    Visual(scene, m, EnvironmentModels::UnitBox(), {0, 0.4f, -5.5f}, {0.5f, 0.6f, 6.0f}, olive,
           "heli.body");
    Visual(scene, m, EnvironmentModels::UnitBox(), {0, 1.3f, -8.3f}, {0.2f, 1.8f, 1.0f}, olive,
           "heli.body");
    Visual(scene, m, EnvironmentModels::UnitBox(), {0, -1.5f, 0.5f}, {2.2f, 0.1f, 4.5f}, dark,
           "heli.skid");
    // An unscaled hub at the top of the fuselage. Turning this one transform swings both crossed
    // 12 m blades around it.
    GameObject& rotor = scene.CreateGameObject("Rotor", &m);
    rotor.transform().SetLocalPosition({0, 1.55f, 0.5f});
    Visual(scene, rotor.transform(), EnvironmentModels::UnitBox(), {0, 0, 0}, {12.0f, 0.08f, 0.5f},
           dark, "heli.rotor");
    Visual(scene, rotor.transform(), EnvironmentModels::UnitBox(), {0, 0, 0}, {0.5f, 0.08f, 12.0f},
           dark, "heli.rotor");
    flight.model = &model;
    flight.rotor = &rotor.transform();

    AudioSource& engine = heli.AddComponent<AudioSource>();
    engine.clip = AudioClip::Load("sounds/helicopter_loop.wav");
    engine.loop = true;
    // The pass may have a start delay, so the loop waits to be started through the flight script,
    // which holds the source.
    engine.playOnAwake = false;
    engine.spatialBlend = 1.0f;
    engine.minDistance = 15.0f;
    engine.maxDistance = 400.0f;
    flight.engineSound = &engine;
    return heli;
}
}  // namespace

// The side is always part of the name, unlike in NpcTemplateName: "paratrooper" with side 2 gives
// "Mission/parachute/paratrooper/faction2".
std::string ParachuteTemplateName(std::string_view kind, int faction) {
    return fmt::format("Mission/parachute/{}/faction{}", kind, faction);
}

void RegisterMissionTemplates() {
    Templates::Register(kExplosionTemplate, Explosion);
    Templates::Register(kChargeTemplate, PlantedCharge);
    for (const NpcKind& kind : NpcKinds::All()) {
        if (kind.tag == "NPC") continue;  // partners do not jump
        // Rigs exist for these two sides only, so a drop that names another side would ask for a
        // template that was never registered.
        for (int faction : {2, 3}) {
            // The builder outlives this loop, so it captures its own copies of the name and the
            // side.
            const std::string name = kind.name;
            Templates::Register(ParachuteTemplateName(name, faction),
                                [name, faction](Scene& scene) -> GameObject& {
                                    return ParachuteRig(scene, name, faction);
                                });
        }
    }
}

// Fills the pool slot that the shelling draws from, creating the pool first if the scene has none.
// Calling it again is harmless, as the same values are written once more. If the slot holds some
// other template, that entry is kept and an error logged.
void AddExplosionPoolEntry(Scene& scene) {
    VexObjectPool& pool = EnsureObjectPool(scene);
    const size_t slot = RandomExplosion::kPoolEntry;
    // The pool is only ever enlarged here, so entries already present survive. Slots skipped on
    // the way stay empty.
    if (pool.objRegistry.size() <= slot) pool.objRegistry.resize(slot + 1);
    MultiDimensionalPool& entry = pool.objRegistry[slot];
    if (!entry.obj.empty() && entry.obj != kExplosionTemplate) {
        Log::Error("GamePlay: object pool entry {} already holds '{}'; shelling uses it", slot,
                   entry.obj);
        return;
    }
    entry.obj = kExplosionTemplate;
    entry.poolSize = kExplosionCopies;
}

// Both the helicopter and the drop zone become children of the level's group, so they stay off
// until the group is switched on.
void BuildHelicopterPass(Scene& scene, GameObject& group, const HelicopterPass& pass) {
    Helicopter(scene, group.transform(), pass);

    GameObject& zone = scene.CreateGameObject("HeliDropZone", &group.transform());
    // Pass positions are world coordinates, for the zone and for its drop points alike. Being
    // children does not make them offsets from the group or the zone.
    zone.transform().SetPosition(pass.dropZonePosition);
    zone.AddComponent<BoxCollider>(pass.dropZoneSize).SetIsTrigger(true);
    HeliGenObj& drops = zone.AddComponent<HeliGenObj>();
    int n = 0;
    for (const HeliDrop& drop : pass.ObjectActive) {
        GameObject& point =
            scene.CreateGameObject(fmt::format("DropPoint_{}", n++), &zone.transform());
        point.transform().SetPosition(drop.genposition);
        // The entry holds a template name, not a soldier, so nothing is built until the drop. It
        // also points at the drop point's transform, which is a child of the zone and lives as
        // long as it does.
        drops.ObjectActive.push_back({ParachuteTemplateName(drop.genObject, drop.faction),
                                      &point.transform(), drop.numOfObject});
    }
}
