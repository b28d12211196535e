/*
 * Builds exploding props in code: a root object with collider, sound and explosion component, and
 * a child that carries the mesh. The small helpers add the shared pieces, and one builder per kind
 * combines them. The builders are reached either as named templates with fixed values or through
 * SpawnExplosiveProp with values from level data. Roots have their origin at the base, so a prop
 * placed at a ground point stands on it.
 */
#include "scenes/weapons/PropTemplates.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/props/BreakableObject.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/MineExplosion.h"
#include "game/combat/props/RotorSpin.h"
#include "game/mission/content/LevelData.h"
#include "scenes/weapons/WeaponModels.h"

namespace {
constexpr int kPropLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kGeometryLayer = 10;
// Turns a layer number from 0 to 31 into its mask bit. Kinds are joined with |: layers 0, 1, 11
// and 13 give 1 + 2 + 2048 + 8192 = 10243.
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}
// What a blast hurts: props, breakables, the player and NPC body parts.
constexpr uint32_t kBlastMask = Bit(0) | Bit(1) | Bit(11) | Bit(13);
// A mine tests its sight on its own mask, so the level's walls are on it too.
constexpr uint32_t kMineMask = kBlastMask | Bit(kGeometryLayer);
constexpr uint32_t kGroundMask = Bit(kPropLayer) | Bit(kGeometryLayer);

const glm::vec3 kBarrelSize{0.6f, 0.9f, 0.6f};
const glm::vec3 kVehicleSize{2.4f, 2.6f, 6.5f};
constexpr float kMineRadius = 2.0f;  // m, trigger sphere

// Adds a positional source that stays silent until something plays it, so spawning a prop makes no
// explosion noise. A null `clip` leaves the source without a sound. The reference is returned so
// that a caller can change the defaults, as the helicopter does for its loop.
AudioSource& Source3D(GameObject& go, const char* clip, float maxDistance) {
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 1.0f;
    s.minDistance = 3.0f;
    s.maxDistance = maxDistance;
    s.rolloffMode = AudioRolloffMode::Linear;
    if (clip) s.clip = AudioClip::Load(std::string("sounds/") + clip + ".wav");
    return s;
}

// The mesh sits on a child so that `scale` affects the look alone. The root keeps its own scale,
// and the colliders on it, already given in metres, are not multiplied by the size a second time.
GameObject& Model(Scene& scene, GameObject& parent, std::shared_ptr<Mesh> mesh,
                  const glm::vec3& scale) {
    GameObject& m = scene.CreateGameObject("Model", &parent.transform());
    m.transform().SetLocalScale(scale);
    m.AddComponent<MeshRenderer>(std::move(mesh), WeaponModels::Solid());
    return m;
}

// Sets the values that the exploding props have in common. Fields not written here keep the
// component's defaults unless the caller sets them through the returned reference.
ExplosiveObject& Explosive(GameObject& go, float hitPoints, float damage, float radius) {
    ExplosiveObject& e = go.AddComponent<ExplosiveObject>();
    e.hitPoints = hitPoints;
    e.explosionDamage = damage;
    e.radius = radius;
    e.blastMask = kBlastMask;
    return e;
}

GameObject& Barrel(Scene& scene, const glm::vec3& size, float hitPoints, float damage, float radius,
                   std::shared_ptr<Mesh> mesh) {
    GameObject& go = scene.CreateGameObject("ExplosiveBarrel");
    go.SetLayer(kPropLayer);
    go.SetTag("Metal");
    // The radius comes from the width, and the height is kept at no less than the diameter, the
    // least a capsule can have. The default barrel gets radius 0.3, height 0.9 and centre 0.45, so
    // it spans 0 to 0.9 above the origin.
    go.AddComponent<CapsuleCollider>(size.x * 0.5f, std::max(size.y, size.x),
                                     glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    Source3D(go, "explosion_small", 150.0f);
    Explosive(go, hitPoints, damage, radius);
    Model(scene, go, mesh ? std::move(mesh) : WeaponModels::Barrel(), size);
    return go;
}

GameObject& Vehicle(Scene& scene, const glm::vec3& size, bool explosive, float hitPoints,
                    float damage, float radius, std::shared_ptr<Mesh> mesh) {
    GameObject& go = scene.CreateGameObject("Vehicle");
    go.SetLayer(kPropLayer);
    go.SetTag("Metal");
    // Raised by half its height so the underside is at the origin: a height of 2.6 puts the centre
    // at 1.3.
    go.AddComponent<BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    // A vehicle that does not explode gets neither a sound source nor an ExplosiveObject, so code
    // that looks for either must cope with its absence.
    if (explosive) {
        Source3D(go, "explosion_large", 250.0f);
        Explosive(go, hitPoints, damage, radius).blastForce = 20.0f;
    }
    GameObject& m = Model(scene, go, mesh ? std::move(mesh) : WeaponModels::Vehicle(), size);
    // A model from the environment is centred on its box; the built-in one stands on its base.
    if (mesh) m.transform().SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
    return go;
}

// Uses MineExplosion in two roles: the root holds the damage, masks and sounds, while the child's
// copy has just the isRadiusCollider flag set. `radius` sizes the trigger sphere, not the blast,
// whose reach is left at the component's default.
GameObject& Mine(Scene& scene, float damage, float radius) {
    GameObject& go = scene.CreateGameObject("Mine");
    go.SetLayer(kPropLayer);
    go.SetTag("Metal");
    go.AddComponent<BoxCollider>(glm::vec3(0.4f, 0.12f, 0.4f), glm::vec3(0.0f, 0.06f, 0.0f));
    // No clip is set on the source because the mine has two sounds, passed to the component
    // separately below.
    AudioSource& s = Source3D(go, nullptr, 150.0f);
    MineExplosion& mine = go.AddComponent<MineExplosion>();
    mine.explosionDamage = damage;
    mine.blastMask = kMineMask;
    mine.initPosMask = kGroundMask;
    mine.explosionFX = AudioClip::Load("sounds/explosion_small.wav");
    mine.beepFx = AudioClip::Load("sounds/mine_beep.wav");
    mine.aSource = &s;
    Model(scene, go, WeaponModels::Mine(), glm::vec3(1.0f));
    GameObject& zone = scene.CreateGameObject("Radius", &go.transform());
    // This layer is in none of the masks above, so blast, sight and ground tests made with them
    // pass over the trigger sphere.
    zone.SetLayer(kIgnoreRaycastLayer);
    zone.AddComponent<SphereCollider>(radius).SetIsTrigger(true);
    zone.AddComponent<MineExplosion>().isRadiusCollider = true;
    return go;
}

GameObject& Helicopter(Scene& scene) {
    GameObject& go = scene.CreateGameObject("Helicopter");
    go.SetLayer(kPropLayer);
    go.SetTag("heli");
    go.AddComponent<BoxCollider>(glm::vec3(2.6f, 2.8f, 11.0f), glm::vec3(0.0f, 1.6f, -1.0f));
    Source3D(go, "explosion_large", 300.0f);
    // A second source on the same object, since the endless rotor sound and the explosion need
    // separate clips. Unlike the other, it starts by itself. ExplosiveObject is given a pointer to
    // this one so the two are not confused.
    AudioSource& loop = Source3D(go, "helicopter_loop", 300.0f);
    loop.loop = true;
    loop.playOnAwake = true;
    ExplosiveObject& e = Explosive(go, 600.0f, 250.0f, 9.0f);
    e.isheli = true;
    e.source = &loop;
    e.heliexplosionSound = AudioClip::Load("sounds/explosion_large.wav");
    Model(scene, go, WeaponModels::Helicopter(), glm::vec3(1.0f));
    GameObject& rotor = scene.CreateGameObject("Rotor", &go.transform());
    rotor.transform().SetLocalPosition({0.0f, 3.2f, 0.8f});
    rotor.AddComponent<MeshRenderer>(WeaponModels::Rotor(), WeaponModels::Solid());
    rotor.AddComponent<RotorSpin>();
    e.uperfan = &rotor.transform();

    // The canvas belongs to the scene and is not a child of the helicopter. The component's link
    // to it is the two pointers set at the end, so panel and bar must exist before those lines.
    Canvas& canvas = UiFactory::CreateCanvas(scene, "HelicopterHealth", 2);
    RectTransform& panel = UiFactory::CreateRect(canvas.transform(), "HealthBarPanel",
                                                 {Anchor::Top, {0.0f, 70.0f}, {420.0f, 44.0f}});
    UiFactory::CreateText(panel.transform(), "Label", {Anchor::Top, {0.0f, 0.0f}, {420.0f, 18.0f}},
                          "HELICOPTER", 16.0f);
    // The range runs from 0 to the full hit points and the bar starts full, here 0 to 600 at 600.
    // It reads e.hitPoints, so it has to come after Explosive has set them.
    Slider& bar = UiFactory::CreateSlider(panel.transform(), "HeliHealth",
                                          {Anchor::Bottom, {0.0f, 0.0f}, {400.0f, 18.0f}}, 0.0f,
                                          e.hitPoints, e.hitPoints);
    // The bar is a display; the player must not be able to drag it.
    bar.SetInteractable(false);
    e.healthbarPannel = &panel.gameObject();
    e.heliHeatlh = &bar;
    return go;
}
}  // namespace

void RegisterPropTemplates() {
    // The lambda looks up the active scene each time the variable is read, so it follows scene
    // changes. The text is the intact count, then the broken count, and "0 0" when no scene is
    // active.
    Console::Get().RegisterVar("props.breakables", [] {
        Scene* scene = SceneManager::Get().active();
        if (!scene) return std::string("0 0");
        const BreakableObject::Tally t = BreakableObject::Count(*scene);
        return fmt::format("{} {}", t.intact, t.broken);
    });
    Templates::Register("Prop/explosive_barrel", [](Scene& s) -> GameObject& {
        return Barrel(s, kBarrelSize, 100.0f, 200.0f, 7.0f, nullptr);
    });
    Templates::Register("Prop/vehicle", [](Scene& s) -> GameObject& {
        return Vehicle(s, kVehicleSize, true, 250.0f, 250.0f, 9.0f, nullptr);
    });
    Templates::Register("Prop/helicopter", Helicopter);
    Templates::Register("Prop/mine",
                        [](Scene& s) -> GameObject& { return Mine(s, 200.0f, kMineRadius); });
}

GameObject* SpawnExplosiveProp(Scene& scene, const PropData& prop, Transform* parent,
                               std::shared_ptr<Mesh> model) {
    // Building, parenting and placing all happen inside one batch. A return added before EndBatch
    // would leave the batch open.
    scene.BeginBatch();
    GameObject* go = nullptr;
    switch (prop.type) {
        case PropType::ExplosiveBarrel:
            go = &Barrel(scene, prop.size, prop.hitPoints, prop.explosionDamage, prop.radius,
                         std::move(model));
            break;
        case PropType::Vehicle:
            go = &Vehicle(scene, prop.size, prop.explosive, prop.hitPoints, prop.explosionDamage,
                          prop.radius, std::move(model));
            break;
        case PropType::Mine:
            // For a mine, the prop's radius is the trigger sphere's radius, whereas for barrels
            // and vehicles it is the blast radius. The body has a fixed size.
            go = &Mine(scene, prop.explosionDamage, prop.radius);
            break;
        // Other types fall through with `go` still null instead of returning, so the batch is
        // closed for them too.
        default:
            break;
    }
    if (go) {
        if (parent) go->transform().SetParent(parent, false);
        // The pose is set after the parent: attaching with false keeps the local pose, so a prop
        // placed first would be shifted by the parent's own position and rotation.
        go->transform().SetPositionAndRotation(prop.position, Quat::Euler(prop.rotation));
    }
    scene.EndBatch();
    return go;
}
