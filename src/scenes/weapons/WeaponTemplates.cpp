/*
 * Registers a builder function under a name for each weapon object, so that the rest of the game
 * can create them by name. Registering builds no objects; a builder makes its objects, components
 * and sounds when its template is used, taking meshes from WeaponModels and per-weapon values from
 * a WeaponCatalog entry. The templates also lean on each other by name: a weapon stores the names
 * of its dropped gun or its projectile, and these must match the names registered at the end. View
 * models go on a layer of their own, which the weapon camera draws.
 */
#include "scenes/weapons/WeaponTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/weapons/AmmoText.h"
#include "game/combat/weapons/GrenadeObject.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponCatalog.h"
#include "game/combat/weapons/WeaponCommands.h"
#include "scenes/weapons/PropTemplates.h"
#include "scenes/weapons/WeaponAnimation.h"
#include "scenes/weapons/WeaponModels.h"

namespace {
constexpr int kWeaponLayer = 8;
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}
// Shots hit everything but the ignore-ray layer, the view models and the player's own body.
constexpr uint32_t kShotMask = ~(Bit(2) | Bit(kWeaponLayer) | Bit(11) | Bit(20));
constexpr uint32_t kWaterLayers = Bit(4) | Bit(18);
// Includes layer 11, which kShotMask leaves out, so the two masks are not interchangeable.
constexpr uint32_t kBlastMask = Bit(0) | Bit(1) | Bit(11) | Bit(13);
constexpr float kDroppedGunLife = 60.0f;  // s a dropped gun stays in the world

AudioClipPtr Sound(const char* name) {
    return AudioClip::Load(std::string("sounds/") + name + ".wav");
}

// Sets the layer on the object and everything below it. Call it once the whole tree is built: a
// child added later is not reached, and the weapon camera draws nothing outside this layer.
void OnWeaponLayer(GameObject& go) {
    go.SetLayer(kWeaponLayer);
    for (Transform* child : go.transform().children()) OnWeaponLayer(child->gameObject());
}

// The view model hangs from the weapon object; the weapon's own place is Ironsights' to set.
void ViewModel(Scene& scene, GameObject& weapon, const std::string& model) {
    GameObject& m = scene.CreateGameObject("Model", &weapon.transform());
    m.AddComponent<MeshRenderer>(WeaponModels::ViewModel(model), WeaponModels::Solid())
        .castShadows = false;
    m.AddComponent<Animator>(WeaponAnimation::Controller());
    // A child of the model, not of the weapon, so the muzzle and its flash follow when the model
    // itself moves. Its place comes from the same look as the mesh.
    GameObject& muzzle = scene.CreateGameObject("Muzzle", &m.transform());
    muzzle.transform().SetLocalPosition(WeaponModels::Muzzle(model));
    GameObject& flash = scene.CreateGameObject("MuzzleFlash", &muzzle.transform());
    flash.AddComponent<MeshRenderer>(WeaponModels::Flash(), WeaponModels::FlashMaterial())
        .castShadows = false;
    OnWeaponLayer(m);
}

GameObject& BuildWeapon(Scene& scene, const WeaponEntry& entry, bool grenade) {
    GameObject& go = scene.CreateGameObject(entry.id);
    for (int i = 0; i < 4; ++i) {
        AudioSource& s = go.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.spatialBlend = 0.0f;
    }
    WeaponBehavior& w = go.AddComponent<WeaponBehavior>();
    w.haveWeapon = true;
    w.bulletMask = kShotMask;
    w.liquidMask = kShotMask & ~kWaterLayers;
    w.readySnd = Sound("weapon_switch");
    w.noammoSnd = Sound("empty_click");
    w.sightsUpSnd = Sound("zoom_in");
    w.meleeSnd = Sound("melee_swing");
    w.reloadSnd = Sound("reload");
    // Raising the sights takes x from 0.14 to 0, which brings the gun from the right to the middle
    // of the view.
    w.unzoomPosition = {0.14f, -0.17f, 0.22f};
    w.zoomPosition = {0.0f, -0.1f, 0.16f};
    if (grenade) {
        w.cycleSelect = false;
        w.droppable = false;
        w.addsToTotalWeaps = false;
        w.doReload = false;
        w.fireOnRelease = true;
        w.canZoom = false;
        w.projectileTemplate = "Weapon/GrenadeProjectile";
        w.pullSnd = Sound("grenade_throw");
    } else {
        // Must spell the name RegisterWeaponTemplates gives the dropped gun. Grenades get no such
        // template, which is why the branch above turns droppable off.
        w.weaponDropObj = "Weapon/drop/" + entry.id;
    }
    // Comes after the defaults above so that a value it writes to the weapon replaces them; run
    // earlier, it would be overwritten.
    WeaponCatalog::Apply(entry, w);
    ViewModel(scene, go, entry.model);
    return go;
}

GameObject& DroppedGun(Scene& scene, const WeaponEntry& entry) {
    GameObject& go = scene.CreateGameObject(entry.id + " (dropped)");
    go.SetTag("Usable");
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetMass(3.0f);
    // One box serves every gun, whatever its model: 0.7 m long and centred at z 0.15, it reaches
    // from -0.2 behind the grip to 0.5 in front.
    go.AddComponent<BoxCollider>(glm::vec3(0.08f, 0.16f, 0.7f), glm::vec3(0.0f, 0.03f, 0.15f));
    go.AddComponent<MeshRenderer>(WeaponModels::Dropped(entry.model), WeaponModels::Solid());
    // The delay makes this a timer, so the object returned below is still alive.
    scene.Destroy(go, kDroppedGunLife);
    return go;
}

GameObject& ThrownGrenade(Scene& scene) {
    GameObject& go = scene.CreateGameObject("Grenade");
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetMass(1.0f);  // the launch force is then its speed in m/s
    body.SetAngularDrag(0.5f);
    go.AddComponent<SphereCollider>(0.06f);
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 1.0f;
    s.minDistance = 3.0f;
    s.maxDistance = 150.0f;
    s.clip = Sound("explosion_small");
    ExplosiveObject& e = go.AddComponent<ExplosiveObject>();
    e.hitPoints = 1.0f;
    e.explosionDamage = 200.0f;
    e.radius = 7.0f;
    e.blastMask = kBlastMask;
    go.AddComponent<GrenadeObject>();
    GameObject& m = scene.CreateGameObject("Model", &go.transform());
    // Shifts only the mesh; the body and its collider stay centred on the object's origin.
    m.transform().SetLocalPosition({0.0f, -0.03f, -0.04f});
    m.AddComponent<MeshRenderer>(WeaponModels::ThrownGrenade(), WeaponModels::Solid());
    return go;
}

GameObject& WeaponCamera(Scene& scene) {
    GameObject& go = scene.CreateGameObject("WeaponCamera");
    Camera& c = go.AddComponent<Camera>();
    c.depth = 1.0f;
    // Clearing depth alone keeps the world's picture but forgets its distances, so a wall nearer
    // than the gun cannot hide it. The greater depth value makes this camera draw after the
    // world's, which should leave layer 8 out of its own mask or the gun is drawn twice.
    c.clearFlags = CameraClearFlags::Depth;
    c.cullingMask = Bit(kWeaponLayer);
    c.nearClipPlane = 0.01f;
    c.farClipPlane = 10.0f;
    c.fieldOfView = 55.0f;
    return go;
}

GameObject& ChargeInHand(Scene& scene) {
    GameObject& go = scene.CreateGameObject("C4");
    go.transform().SetLocalPosition({0.1f, -0.16f, 0.28f});
    GameObject& m = scene.CreateGameObject("Model", &go.transform());
    m.AddComponent<MeshRenderer>(WeaponModels::ViewModel("c4"), WeaponModels::Solid()).castShadows =
        false;
    m.AddComponent<Animator>(WeaponAnimation::ChargeController());
    OnWeaponLayer(go);
    return go;
}

GameObject& AmmoHud(Scene& scene) {
    Canvas& canvas = UiFactory::CreateCanvas(scene, "AmmoHUD", -1);
    auto readout = [&](const char* name, UiPlace place, float size) {
        Text& t = UiFactory::CreateText(canvas.transform(), name, place, "", size,
                                        TextAnchor::MiddleRight);
        // The pointer stays good because the text and the AmmoText that holds it sit on the same
        // object and go together.
        t.gameObject().AddComponent<AmmoText>().text = &t;
    };
    readout("AmmoText", {Anchor::BottomRight, {-24.0f, -64.0f}, {320.0f, 40.0f}}, 30.0f);
    readout("AmmoText2", {Anchor::TopRight, {-24.0f, 24.0f}, {260.0f, 30.0f}}, 22.0f);
    return canvas.gameObject();
}
}  // namespace

void RegisterWeaponTemplates() {
    const WeaponCatalog& catalog = WeaponCatalog::Get();
    for (const WeaponEntry& gun : catalog.guns()) {
        if (!gun.valid) continue;
        // The entry is copied into the lambda, so the template keeps its own data and does not
        // depend on the catalog's list staying in place.
        Templates::Register("Weapon/" + gun.id, [entry = gun](Scene& s) -> GameObject& {
            return BuildWeapon(s, entry, false);
        });
        Templates::Register("Weapon/drop/" + gun.id, [entry = gun](Scene& s) -> GameObject& {
            return DroppedGun(s, entry);
        });
    }
    for (const WeaponEntry& grenade : catalog.grenades())
        Templates::Register("Weapon/" + grenade.id, [entry = grenade](Scene& s) -> GameObject& {
            return BuildWeapon(s, entry, true);
        });
    Templates::Register("Weapon/GrenadeProjectile", ThrownGrenade);
    Templates::Register("Weapon/Camera", WeaponCamera);
    Templates::Register("Weapon/C4", ChargeInHand);
    Templates::Register("Weapon/AmmoHud", AmmoHud);
    RegisterPropTemplates();
    RegisterWeaponCommands();
}
