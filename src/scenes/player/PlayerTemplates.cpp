/*
 * Builds the player as one template: a physical body, a camera rig with the weapon objects, and
 * the HUD. BuildPlayer runs three steps in a fixed order, handing on a Body, a bundle of pointers
 * to what the first step made. Camera and HUD are wired both ways through it: their components
 * learn of the player, and player, walker and sights get the pointers that could not be set until
 * the later objects existed. RegisterPlayerTemplates enters the template under "Player" and adds
 * the player's console commands.
 */
#include "scenes/player/PlayerTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/Footsteps.h"
#include "game/combat/player/HealthText.h"
#include "game/combat/player/IndicatorDamage.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/LeanColliderDamage.h"
#include "game/combat/player/LevelLoadFade.h"
#include "game/combat/player/MeterText.h"
#include "game/combat/player/PainFade.h"
#include "game/combat/player/PlayerCommands.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/player/WeaponPivot.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "scenes/weapons/MarkPictures.h"

namespace {
// These are bit positions as well as layer numbers: kClipMask clears bits 11, 20 and 2, which
// leaves 0xFFEFF7FB. An object put on one of these layers is no longer hit by the casts that use
// the mask.
constexpr int kPlayerLayer = 11;
constexpr int kLeanLayer = 20;
constexpr int kIgnoreRaycastLayer = 2;
// What the body's casts and the use ray collide with: everything but the player's own layers
// and the layer that ignores rays.
constexpr uint32_t kClipMask =
    ~((1u << kPlayerLayer) | (1u << kLeanLayer) | (1u << kIgnoreRaycastLayer));
// Shared by the body's capsule and the navigation obstacle, and at nine tenths by the lean
// collider, so the three stay in proportion.
constexpr float kCapsuleRadius = 0.4f;  // metres

AudioClipPtr Sound(const char* name) {
    return AudioClip::Load(std::string("sounds/") + name);
}

// Adds a new source at each call, so an object can carry several. It is not positional and stays
// silent until something plays it.
AudioSource& QuietSource(GameObject& go) {
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 0.0f;
    return s;
}

// Filled by position at the end of BuildBody, so the order of the fields matters. The scene made
// the objects; these pointers do not own them.
struct Body {
    GameObject* object;
    FPSPlayer* player;
    FPSRigidBodyWalker* walker;
    Ironsights* sights;
};

// Makes the object that moves and collides, with its health, input, aiming and walking parts.
// Pointers to the camera, the weapon pivot and the HUD are still unset when it returns; the later
// steps fill them.
Body BuildBody(Scene& scene, Transform& root) {
    GameObject& body = scene.CreateGameObject("FPSPlayer", &root);
    body.SetTag("Player");
    body.SetLayer(kPlayerLayer);
    // The capsule is 2 m tall, so raising its centre by 1 m puts its lower end at the root's
    // origin: placing the root places the feet.
    body.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});  // capsule centre over the feet
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.SetMass(80.0f);
    // Keeps the capsule upright; otherwise a collision could tip it over.
    rb.SetFreezeRotation(true);
    body.AddComponent<CapsuleCollider>(kCapsuleRadius, 2.0f);
    body.AddComponent<SphereCollider>(0.3f, glm::vec3(0.0f, 0.2f, 0.0f));
    // The soldiers walk round him, as round each other, instead of through him.
    NavMeshObstacle& round = body.AddComponent<NavMeshObstacle>();
    // Without carving, the obstacle cuts no hole in the navmesh, so a moving player does not keep
    // changing it; agents steer round him instead.
    round.carve = false;
    round.shape = NavObstacleShape::Capsule;
    round.radius = kCapsuleRadius;
    round.height = 2.0f;
    QuietSource(body);  // otherfx
    QuietSource(body);  // hitmarkfx

    FPSPlayer& player = body.AddComponent<FPSPlayer>();
    // The walker gets the same mask below, so the use ray and the movement casts agree on what is
    // solid.
    player.rayMask = kClipMask;
    player.hitPoints = player.maximumHitPoints;  // a mission opens at full health
    player.painLittle = Sound("player_pain_1.wav");
    player.painBig = Sound("player_pain_3.wav");
    player.painDrown = Sound("player_pain_drown.wav");
    player.die = Sound("player_death.wav");
    player.dieDrown = Sound("player_death_drown.wav");
    player.enterBulletTimeFx = Sound("bullet_time_enter.wav");
    player.exitBulletTimeFx = Sound("bullet_time_exit.wav");
    player.hitMarker = Sound("hit_marker.wav");
    player.jumpfx = Sound("jump.wav");
    player.catchBreath = Sound("catch_breath.wav");
    player.gasp = Sound("gasp.wav");

    InputControl& input = body.AddComponent<InputControl>();
    // Touch mode is read once, while the player is being built.
    input.control = Input::touchMode() ? InputControl::Control::Mobile : InputControl::Control::PC;
    Ironsights& sights = body.AddComponent<Ironsights>();
    FPSRigidBodyWalker& walker = body.AddComponent<FPSRigidBodyWalker>();
    walker.clipMask = kClipMask;
    // The walker sits on the body but is also given the root, the common parent of body and
    // camera.
    walker.mainObj = &root.gameObject();

    GameObject& lean = scene.CreateGameObject("LeanCollider", &body.transform());
    // Has its own layer, left out of kClipMask, so the player's casts do not hit his own lean
    // collider.
    lean.SetLayer(kLeanLayer);
    auto& leanCapsule = lean.AddComponent<CapsuleCollider>(kCapsuleRadius * 0.9f, 1.5f);
    // A trigger reports overlaps without pushing anything, and this one starts switched off. It is
    // slimmer than the body, 0.36 m in radius against 0.4.
    leanCapsule.SetIsTrigger(true);
    leanCapsule.SetEnabled(false);
    // Points to the player on the body, as this child object has no health of its own.
    lean.AddComponent<LeanColliderDamage>().FPSPlayerComponent = &player;
    walker.leanObj = &lean;
    return {&body, &player, &walker, &sights};
}

// Builds a chain, each under the one before: FPSMain, MainCamera, WeaponPivot, Weapons, Unarmed.
// What turns or moves one link carries everything below it, so the weapons follow the view.
GameObject& BuildCamera(Scene& scene, Transform& root, const Body& body) {
    GameObject& pivot = scene.CreateGameObject("FPSMain", &root);
    // The pivot hangs from the root beside the body, not under it, so the body's own movement does
    // not carry it; the look script and the walker are given each other's objects instead. Its
    // height is 11 cm below the top of the 2 m capsule.
    pivot.transform().SetLocalPosition({0.0f, 1.89f, 0.0f});
    SmoothMouseLook& look = pivot.AddComponent<SmoothMouseLook>();
    look.playerObj = body.object;
    Footsteps& steps = pivot.AddComponent<Footsteps>();
    steps.source = &QuietSource(pivot);
    steps.walker = body.walker;
    steps.dirtLand = Sound("land_Dirt.wav");
    steps.metalLand = Sound("land_Metal.wav");
    steps.woodLand = Sound("land_Wood.wav");
    steps.waterLand = Sound("land_Water.wav");
    steps.stoneLand = Sound("land_Stone.wav");
    // The step sounds are lists, here with one clip each, while each landing sound is a single
    // clip.
    steps.dirtSteps = {Sound("footstep_Dirt.wav")};
    steps.metalSteps = {Sound("footstep_Metal.wav")};
    steps.woodSteps = {Sound("footstep_Wood.wav")};
    steps.waterSteps = {Sound("footstep_Water.wav")};
    steps.stoneSteps = {Sound("footstep_Stone.wav")};
    body.walker->CameraObj = &pivot;

    GameObject& cam = scene.CreateGameObject("MainCamera", &pivot.transform());
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 75.0f;
    // A near plane of 5 cm keeps things held close to the eye from being cut away.
    camera.nearClipPlane = 0.05f;
    cam.AddComponent<AudioListener>();
    CameraControl& control = cam.AddComponent<CameraControl>();
    control.playerObj = body.object;
    control.FPSWalkerComponent = body.walker;

    GameObject& weaponPivot = scene.CreateGameObject("WeaponPivot", &cam.transform());
    WeaponPivot& wp = weaponPivot.AddComponent<WeaponPivot>();
    // Sights and player were made before this pivot, so their pointers can only be set now.
    body.sights->WeaponPivotComponent = &wp;
    body.player->WeaponPivotComponent = &wp;
    GameObject& weapons = scene.CreateGameObject("Weapons", &weaponPivot.transform());
    PlayerWeapons& list = weapons.AddComponent<PlayerWeapons>();
    MarkPictures::Apply(weapons.AddComponent<WeaponEffects>());
    GameObject& hands = scene.CreateGameObject("Unarmed", &weapons.transform());
    WeaponBehavior& unarmed = hands.AddComponent<WeaponBehavior>();
    // Empty hands are an ordinary entry in the weapon list, owned from the start and impossible to
    // drop or zoom, so the list is not empty when the player has no gun.
    unarmed.unarmed = true;
    unarmed.haveWeapon = true;
    unarmed.canZoom = false;
    unarmed.droppable = false;
    // The list holds the object rather than its WeaponBehavior, and must name a child that already
    // exists.
    list.weaponOrder = {&hands};
    control.weaponObj = &weapons;
    return cam;
}

// Creates the HUD widgets and stores each in the FPSPlayer field that drives it. It needs a
// finished Body, since it writes to the player and reads the body's transform.
void BuildHud(Scene& scene, const Body& body) {
    FPSPlayer& player = *body.player;
    Canvas& canvas = UiFactory::CreateCanvas(scene, "PlayerHUD", -1);
    Transform& hud = canvas.transform();

    // Makes a dark back plate with a coloured fill inside it. The fill is 6 units smaller each
    // way, which leaves a 3 unit border: a 250 by 22 plate holds a 244 by 16 fill.
    auto bar = [&](const char* name, UiPlace place) {
        Image& back = UiFactory::CreateImage(hud, std::string(name) + "Back", place,
                                             {0.0f, 0.0f, 0.0f, 0.45f});
        Image& fill = UiFactory::CreateImage(back.transform(), name,
                                             {Anchor::Center, {0, 0}, place.size - glm::vec2(6)},
                                             {0.2f, 0.85f, 0.3f, 0.9f});
        // Filled horizontally, the image shows a share of its width without being resized; the
        // HealthText beside it holds the image.
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        HealthText& text = fill.gameObject().AddComponent<HealthText>();
        text.healthImage = &fill;
        return &text;
    };
    player.healthTexts[0] = bar("HealthText", {Anchor::TopLeft, {20, 148}, {250, 22}});
    player.healthTexts[1] = bar("HealthText2", {Anchor::Bottom, {0, -24}, {360, 12}});

    Image& pain = UiFactory::CreateImage(hud, "PainFade", {Anchor::Center, {0, 0}, {0, 0}},
                                         {0.75f, 0.0f, 0.0f, 0.45f});
    // The image is created with size zero and covers the screen only through this stretch.
    if (auto* rect = pain.GetComponent<RectTransform>()) rect->Stretch();
    // Keeps a full-screen image from catching clicks meant for other widgets.
    pain.raycastTarget = false;
    PainFade& fade = pain.gameObject().AddComponent<PainFade>();
    fade.painImage = &pain;
    // Switched off only after the fade has its image. The player keeps both the object, to switch
    // it on again, and the component.
    pain.gameObject().SetActive(false);
    player.painFadeObj = &pain.gameObject();
    player.PainFadeComponent = &fade;

    // The sprites must be set before the images below, which take their first picture from these
    // fields.
    player.aimingReticle = Sprite::Ring(0.35f);
    player.pickupReticle = Sprite::Circle();
    player.hitmarkerReticle = Sprite::Ring(0.15f);
    Image& cross = UiFactory::CreateImage(hud, "Crosshair", {Anchor::Center, {0, 0}, {22, 22}},
                                          {1.0f, 1.0f, 1.0f, 0.8f}, player.aimingReticle);
    cross.raycastTarget = false;
    player.CrosshairGuiTexture = &cross;
    Image& marker = UiFactory::CreateImage(hud, "Hitmarker", {Anchor::Center, {0, 0}, {44, 44}},
                                           player.hitmarkerColor, player.hitmarkerReticle);
    marker.raycastTarget = false;
    player.hitmarkerGuiTexture = &marker;

    // The indicator stays active; the turning rectangle under it holds the arrow off-centre,
    // and showing that rectangle shows the arrow.
    RectTransform& holder =
        UiFactory::CreateRect(hud, "DamageIndicator", {Anchor::Center, {0, 0}, {10, 10}});
    IndicatorDamage& indicator = holder.gameObject().AddComponent<IndicatorDamage>();
    RectTransform& arrowTurn =
        UiFactory::CreateRect(holder.transform(), "ArrowTurn", {Anchor::Center, {0, 0}, {10, 10}});
    // Placed 150 units from the centre of its parent, so turning ArrowTurn carries the arrow round
    // a circle of that radius; at 90 degrees it lies straight to one side.
    Image& arrow =
        UiFactory::CreateImage(arrowTurn.transform(), "Arrow",
                               {Anchor::Center, {0, -150}, {36, 60}}, {1.0f, 0.15f, 0.1f, 0.8f});
    arrow.raycastTarget = false;
    indicator.indicator = &arrowTurn.gameObject();
    // The body's transform, not the root's, because the body is what moves.
    indicator.player = &body.object->transform();

    // The start of the name picks the component: "HungerText" and "HungerText2" get a HungerText,
    // and any other name gets a ThirstText. Both come back as the base type MeterText, so one
    // helper serves the two lists.
    auto meter = [&](const char* name, UiPlace place) -> MeterText* {
        Text& text = UiFactory::CreateText(hud, name, place, "0", 26, TextAnchor::MiddleLeft);
        MeterText* m = nullptr;
        if (std::string_view(name).starts_with("Hunger"))
            m = &text.gameObject().AddComponent<HungerText>();
        else
            m = &text.gameObject().AddComponent<ThirstText>();
        m->meterText = &text;
        // The text starts hidden, with "0" as a placeholder.
        text.gameObject().SetActive(false);
        return m;
    };
    // Each need has two readouts, one in the top left corner and one at the bottom, as the health
    // bars do.
    player.hungerTexts = {meter("HungerText", {Anchor::TopLeft, {20, 178}, {120, 30}}),
                          meter("HungerText2", {Anchor::Bottom, {-90, -44}, {120, 24}})};
    player.thirstTexts = {meter("ThirstText", {Anchor::TopLeft, {150, 178}, {120, 30}}),
                          meter("ThirstText2", {Anchor::Bottom, {90, -44}, {120, 24}})};

    GameObject& levelFade = scene.CreateGameObject("LevelLoadFade", &hud);
    // The player gets both the component and its object, as with the pain fade.
    player.LevelLoadFadeComponent = &levelFade.AddComponent<LevelLoadFade>();
    player.levelLoadFadeObj = &levelFade;
}

// The order is fixed: the camera needs the Body, and the camera's transform can be given to the
// player only once the camera exists. The returned root is the object to place in the level.
GameObject& BuildPlayer(Scene& scene) {
    GameObject& root = scene.CreateGameObject("Player");
    Body body = BuildBody(scene, root.transform());
    GameObject& cam = BuildCamera(scene, root.transform(), body);
    body.player->mainCamTransform = &cam.transform();
    BuildHud(scene, body);
    return root;
}
}  // namespace

// Has to run before anything instantiates "Player". It only stores the function; no object is made
// until then.
void RegisterPlayerTemplates() {
    Templates::Register("Player", BuildPlayer);
    RegisterPlayerCommands();
}
