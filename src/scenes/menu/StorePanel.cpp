/*
 * Builds the gun store screen around one Store component, which keeps pointers to the widgets and
 * gun lists and receives the button presses. The display area comes before the selectors, because
 * the gun models hang from the display it returns. For each catalog gun one mesh serves both the
 * 3D model and the flat picture, and its data goes into parallel lists under one index. A second
 * camera draws the model into the middle frame. Screens, background and sound manager are taken
 * from MenuParts at the end, so they must be set before the build.
 */
#include "scenes/menu/StorePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menu/GunDragArea.h"
#include "game/menu/GunPicture.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/ObjectRotateController.h"
#include "game/menu/RectViewport.h"
#include "game/menu/Store.h"
#include "scenes/menu/MenuBackdrop.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

namespace {
// The display stands far above the backdrop; only its own camera sees its layer.
constexpr glm::vec3 kDisplayOrigin{0.0f, 400.0f, 0.0f};
// The distance places the camera inside the display's own space; the near plane of 0.1 and far
// plane of 20 set in GunCamera must enclose the gun and the veil.
constexpr float kViewDistance = 1.45f;  // metres from the gun camera to the gun's centre
constexpr float kGunLength = 1.25f;     // metres every model is scaled to fit
constexpr float kGunHeight = 0.5f;
constexpr float kRestYaw = 22.0f;   // degrees: the muzzle turned a little toward the player
// On the 1280 reference the left column ends at 24 + 232 = 256 and the right one begins at 1280 -
// 24 - 320 = 936. Their middle is 596, which is 44 left of the screen's centre at 640. Changing
// either column's width means changing this value too.
constexpr float kCentreX = -44.0f;  // canvas units: the middle area's centre from the screen's
constexpr float kColumn = 320.0f;   // width of the right column
constexpr float kSelectorTop = 96.0f, kSelectorSpan = 600.0f;  // the left column, canvas units
constexpr int kPictureWidth = 512, kPictureHeight = 200;       // pixels

// Goes through the children that exist at the time of the call, so anything added later needs its
// layer set separately.
void SetLayerTree(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (Transform* child : go.transform().children()) SetLayerTree(child->gameObject(), layer);
}

// Builds a gun as two objects: the holder, which turns, and the model below it, which carries the
// scale and offset. Keeping them apart lets the rotation controller turn the gun about its centre,
// wherever the mesh has its origin.
GameObject& GunModel(Scene& scene, Transform& display, int index,
                     const std::shared_ptr<Mesh>& mesh) {
    GameObject& holder = scene.CreateGameObject("Gun" + std::to_string(index), &display);
    holder.transform().SetLocalRotation(Quat::Euler(0, kRestYaw, 0));
    holder.AddComponent<ObjectRotateController>();
    GameObject& model = scene.CreateGameObject("Model", &holder.transform());
    const Bounds& b = mesh->bounds();
    // Extents are half sizes, hence the doubling. The lower limit keeps a flat or empty mesh from
    // dividing by zero below.
    const glm::vec3 size = glm::max(b.extents * 2.0f, glm::vec3(1e-3f));
    // The smaller ratio wins, so the gun fits both limits without distortion. A mesh 2.5 long and
    // 0.5 high gives min(0.5, 1.0) = 0.5 and is shown 1.25 long and 0.25 high.
    const float scale = std::min(kGunLength / size.x, kGunHeight / size.y);
    model.transform().SetLocalScale(glm::vec3(scale));
    // The offset is scaled as well because the model's scale applies before its position: a centre
    // at x = 2 with scale 0.5 lands at 1, and -1 brings it back to the holder's origin.
    model.transform().SetLocalPosition(-b.center * scale);
    auto material = std::make_shared<Material>("GunDisplay");
    // A little light of its own keeps the dark metal readable against the veil.
    material->SetColor("_EmissionColor", {0.1f, 0.1f, 0.11f, 0.0f});
    model.AddComponent<MeshRenderer>(mesh, material);
    // Has to follow the creation of the model, or the model would stay on its default layer and
    // out of the gun camera's view.
    SetLayerTree(holder, MenuBackdrop::kDisplayLayer);
    // Models start hidden, since they share the same spot in the display.
    holder.SetActive(false);
    return holder;
}

// A dark veil behind the gun, so it stands out from the busy scene behind the menus.
void Backdrop(Scene& scene, Transform& display) {
    GameObject& veil = scene.CreateGameObject("Veil", &display);
    // The veil is 1.5 beyond the gun, and so 2.95 from the camera, which stands 1.45 on the other
    // side.
    veil.transform().SetLocalPosition({0.0f, 0.0f, 1.5f});
    // Turns the plane's +Y side toward -Z, where the gun camera is.
    veil.transform().SetLocalRotation(Quat::Euler(-90, 0, 0));
    auto material = std::make_shared<Material>("Veil", glm::vec4(0.03f, 0.04f, 0.05f, 0.5f));
    material->SetTransparent(true);
    material->SetUnlit(true);
    // Without shadows the veil cannot darken the gun in front of it.
    veil.AddComponent<MeshRenderer>(Mesh::Plane(6.0f, 4.0f), material).castShadows = false;
    veil.SetLayer(MenuBackdrop::kDisplayLayer);
}

// The camera is a child of the display and sits back along its forward axis, so turning the
// display toward the light turns the view along with the gun.
void GunCamera(Scene& scene, Transform& display, RectTransform& frame) {
    GameObject& eye = scene.CreateGameObject("GunCamera", &display);
    eye.transform().SetLocalPosition({0.0f, 0.0f, -kViewDistance});
    Camera& camera = eye.AddComponent<Camera>();
    // The higher depth and the depth-only clear let the gun be drawn over the finished backdrop:
    // its colours remain around the gun, while its depth cannot hide the model.
    camera.depth = 1.0f;
    camera.clearFlags = CameraClearFlags::Depth;
    // The mask is one bit per layer, so this shifts a single bit into the display layer's place
    // and leaves the others out.
    camera.cullingMask = 1u << MenuBackdrop::kDisplayLayer;
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 20.0f;
    // Links the camera to the frame's rectangle, so the gun's view belongs to the middle area and
    // not to the whole screen.
    RectViewport& viewport = eye.AddComponent<RectViewport>();
    viewport.view = &camera;
    viewport.frame = &frame;
}

// The close button, the title and the coins.
void TopBar(Transform& panel, Store& store) {
    using namespace MenuStyle;
    Button& close = MenuWidgets::BackButton(panel, "btnClose");
    // The handlers here and below hold a reference to the Store, which sits on the panel that also
    // holds the buttons.
    close.onClick = [&store] { store.Close(); };
    MenuWidgets::Label(panel, "Title", {Anchor::Top, {kCentreX, 22}, {520, 60}}, "store.title",
                       "GUN STORE", kTitle, TextAnchor::MiddleCenter);
    Button& freeCoins = MenuWidgets::TextButton(panel, "btnWatchVideo",
                                                {Anchor::TopRight, {-24, 20}, {210, kBarHeight}},
                                                "store.freeCoins", "+ FREE COINS", kAccent, 22.0f);
    freeCoins.onClick = [&store] { store.WatchVideo(); };
    // The free-coins button reaches from -24 to -234 off the right edge, so the counter at -248
    // leaves a gap of 14.
    store.totalCoins = &MenuWidgets::CoinCounter(panel, "totalCoins",
                                                 {Anchor::TopRight, {-248, 20}, {190, kBarHeight}});
}

// The middle area: the gun display with its own camera, the frame that turns the gun, and
// the gun's name. Returns the display the models hang from.
Transform& GunDisplayArea(MenuParts& p, Transform& panel, Store& store) {
    using namespace MenuStyle;
    GameObject& display = p.scene.CreateGameObject("GunDisplay", &panel);
    // Set as a world position, so the place of the panel the display hangs from does not matter.
    display.transform().SetPosition(kDisplayOrigin);
    // The gun camera looks the way the sun shines, so the side of the gun it sees is lit.
    glm::vec3 light = p.sun * Vec3::forward;
    // Dropping the height keeps the view level. A sun direction of (0.6, -0.8, 0) becomes (0.6, 0,
    // 0) and, normalized, (1, 0, 0). A sun straight overhead leaves nothing to normalize, and the
    // plain forward axis is used.
    light.y = 0.0f;
    display.transform().SetRotation(Quat::LookRotation(
        Vec3::Normalized(light) == Vec3::zero ? Vec3::forward : Vec3::Normalized(light)));
    Backdrop(p.scene, display.transform());
    // One rectangle does three jobs: it takes the drag, carries the outline and bounds the gun
    // camera's view, so the gun is turned where it is seen.
    RectTransform& frame =
        UiFactory::CreateRect(panel, "GunDragArea", {Anchor::Center, {kCentreX, -6}, {620, 400}});
    frame.gameObject().AddComponent<GunDragArea>().store = &store;
    MenuWidgets::Outline(frame.transform(), "Frame", {0.66f, 0.70f, 0.74f, 0.35f}, 2.0f);
    GunCamera(p.scene, display.transform(), frame);
    MenuWidgets::Label(panel, "DragHint", {Anchor::Center, {kCentreX, 206}, {620, 30}},
                       "store.dragHint", "Drag the gun to turn it", kSmall,
                       TextAnchor::MiddleCenter, kMuted);
    store.item_name =
        &MenuWidgets::Value(panel, "item_name", {Anchor::Top, {kCentreX, 92}, {620, 56}}, 40.0f,
                            TextAnchor::MiddleCenter);
    return display.transform();
}

// One model and one selector (with its picture) on the left for each gun.
void GunSelectors(MenuParts& p, Transform& panel, Transform& display, Store& store) {
    using namespace MenuStyle;
    // Light faces, so the dark guns on them stand out.
    store.normalImageGunBtn = MenuWidgets::Solid({0.50f, 0.54f, 0.58f, 1.0f});
    // Both faces are made once and shared by the selectors.
    store.hoverImageGunBtn = MenuWidgets::Solid({0.96f, 0.62f, 0.22f, 1.0f});
    const int guns = static_cast<int>(p.guns.guns.size());
    // The selectors share the column's height, at most 86 canvas units each.
    const float step = std::min(86.0f, kSelectorSpan / static_cast<float>(std::max(guns, 1)));
    // Step is the distance from one selector to the next. Five guns would allow 120 each and are
    // held to 86; ten guns get 600 / 10 = 60, giving buttons 52 high with pictures 22 high.
    // Counting at least one gun avoids dividing by zero for an empty catalog.
    for (int i = 0; i < guns; ++i) {
        const StoreGun& gun = p.guns.guns[static_cast<size_t>(i)];
        const std::shared_ptr<Mesh> mesh = gun.BuildMesh();
        // From here on each list gets exactly one entry per gun, so index i means the same gun in
        // all of them. An entry left out would shift the guns after it.
        store.Items.push_back(&GunModel(p.scene, display, i, mesh));
        store.ItemName.push_back(gun.name);
        store.ItemNameKey.push_back(gun.nameKey);
        store.ItemDetail.push_back(gun.detail);
        store.ItemDetailKey.push_back(gun.detailKey);
        store.price.push_back(gun.price);
        // Drawn from the mesh once while the scene is built; the selector and the store's detail
        // list share the resulting sprite.
        std::shared_ptr<Sprite> picture =
            GunPicture::RenderSprite(*mesh, kPictureWidth, kPictureHeight);
        store.sprit_Detail.push_back(picture);

        Button& selector = UiFactory::CreateButton(
            panel, "btnGun" + std::to_string(i),
            {Anchor::TopLeft, {24, kSelectorTop + step * i}, {232, step - 8.0f}}, "",
            glm::vec4(1.0f));
        // The index is copied; a reference to the loop variable would no longer be valid when the
        // button is pressed.
        selector.onClick = [&store, i] { store.SelectedGun(i); };
        Image* face = selector.gameObject().GetComponent<Image>();
        face->sprite = store.normalImageGunBtn;
        store.allGunsBtnImage.push_back(face);
        Image& shot = UiFactory::CreateImage(selector.transform(), "Picture",
                                             {Anchor::Top, {0, 4}, {190, step - 38.0f}},
                                             glm::vec4(1.0f), picture);
        shot.preserveAspect = true;
        // The picture covers much of the selector, so it must let the pointer through to the
        // button.
        shot.raycastTarget = false;
        MenuWidgets::Label(selector.transform(), "Name", {Anchor::Bottom, {0, -2}, {224, 24}},
                           gun.nameKey, gun.name, 17.0f, TextAnchor::MiddleCenter);
    }
    // Keeps the starting gun inside the lists: with four guns, a catalog value of 7 becomes 3. An
    // empty catalog is handled apart because clamp needs an upper bound no lower than the lower
    // one.
    store.unlockGunDefult = guns > 0 ? std::clamp(p.guns.unlockGunDefult, 0, guns - 1) : 0;
}

// The right column: picture, detail, ammunition, price and the one action.
void DetailColumn(Transform& panel, Store& store) {
    using namespace MenuStyle;
    // The column is stacked from the top with gaps of 12: the detail box covers 96 to 430, the
    // price 442 to 500 and the action button 512 to 586. Changing one height means moving what is
    // below it.
    Image& details =
        MenuWidgets::Box(panel, "DetailBox", {Anchor::TopRight, {-24, 96}, {kColumn, 334}}, kBox);
    Image& plate =
        MenuWidgets::Box(details.transform(), "Plate", {Anchor::Top, {0, 10}, {300, 120}},
                         {0.52f, 0.56f, 0.60f, 1.0f});
    Image& picture = UiFactory::CreateImage(plate.transform(), "imageDetail",
                                            {Anchor::Center, {0, 0}, {290, 112}});
    picture.preserveAspect = true;
    // Picture, detail text, ammunition and price have no content of their own here; the store
    // keeps the pointers to fill them.
    store.imageDetail = &picture;
    Text& detail =
        MenuWidgets::Value(details.transform(), "item_detail", {Anchor::Top, {0, 138}, {292, 140}},
                           kSmall, TextAnchor::UpperLeft, kMuted);
    store.item_detail = &detail;
    MenuWidgets::Label(details.transform(), "AmmoCaption", {Anchor::Bottom, {-40, -12}, {212, 36}},
                       "store.ammo", "Ammunition", kBody);
    store.ammo = &MenuWidgets::Value(details.transform(), "ammo",
                                     {Anchor::BottomRight, {-14, -12}, {80, 36}}, kBody,
                                     TextAnchor::MiddleRight);

    Image& pricePanel =
        MenuWidgets::Box(panel, "pricePannel", {Anchor::TopRight, {-24, 442}, {kColumn, 58}}, kBox);
    MenuWidgets::Label(pricePanel.transform(), "PriceCaption", {Anchor::Left, {14, 0}, {150, 58}},
                       "store.price", "Price", kBody);
    UiFactory::CreateImage(pricePanel.transform(), "Coin", {Anchor::Right, {-130, 0}, {28, 28}},
                           kCoin, Sprite::Circle());
    store.priceText = &MenuWidgets::Value(pricePanel.transform(), "priceText",
                                          {Anchor::Right, {-14, 0}, {110, 58}}, 26.0f,
                                          TextAnchor::MiddleRight, kCoin);
    // The store also gets the price box as an object, so caption, coin and number can be switched
    // together.
    store.pricePannel = &pricePanel.gameObject();
    Button& buy =
        MenuWidgets::TextButton(panel, "btnBuy", {Anchor::TopRight, {-24, 512}, {kColumn, 74}},
                                "store.buy", "BUY", kAccent, 30.0f);
    buy.onClick = [&store] { store.Buy(); };
    store.buyButton = &buy.gameObject();
    // Select has the same rectangle as Buy. Both objects are handed to the store separately so
    // that one can be shown in place of the other.
    Button& select =
        MenuWidgets::TextButton(panel, "btnSelect", {Anchor::TopRight, {-24, 512}, {kColumn, 74}},
                                "store.select", "SELECT", kGo, 30.0f);
    select.onClick = [&store] { store.SelectBtn(); };
    store.selectButton = &select.gameObject();
}

// Progress: the unlock count on a bar that is shown, not moved.
void ProgressBar(MenuParts& p, Transform& panel, Store& store) {
    using namespace MenuStyle;
    MenuWidgets::Label(panel, "XpCaption", {Anchor::Bottom, {kCentreX, -58}, {560, 28}},
                       "store.progress", "Missions unlocked", kSmall, TextAnchor::MiddleCenter,
                       kMuted);
    // The range ends at the number of levels, but at least at 1, so an empty catalog does not give
    // a bar from 0 to 0.
    Slider& xp =
        UiFactory::CreateSlider(panel, "Xpbar", {Anchor::Bottom, {kCentreX, -26}, {560, 26}}, 0.0f,
                                static_cast<float>(std::max(1, p.levels.count())), 1.0f);
    xp.wholeNumbers = true;
    // The group switches off input for the slider, and hiding the handle removes the part that
    // invites dragging.
    xp.gameObject().AddComponent<CanvasGroup>().interactable = false;
    if (Transform* fill = xp.transform().Find("Fill"))
        fill->gameObject().GetComponent<Image>()->color = kAccent;
    if (Transform* handle = xp.transform().Find("Handle")) handle->gameObject().SetActive(false);
    store.Xpbar = &xp;
}

// Not enough coins: an overlay that only its own button removes.
void NoCoinsOverlay(Transform& panel, Store& store) {
    using namespace MenuStyle;
    // The screen starts hidden, as the shown argument keeps its default; the store receives the
    // whole overlay to bring it up.
    RectTransform& error = MenuWidgets::Screen(panel, "errorPannel", kOverlay);
    Image& box =
        MenuWidgets::Box(error.transform(), "Box", {Anchor::Center, {0, 0}, {580, 290}}, kBox);
    MenuWidgets::Label(box.transform(), "Title", {Anchor::Top, {0, 28}, {520, 50}},
                       "store.noCoins.title", "Not enough coins", kHeading,
                       TextAnchor::MiddleCenter, kCoin);
    MenuWidgets::Label(box.transform(), "Body", {Anchor::Top, {0, 92}, {520, 80}},
                       "store.noCoins.body", "Win missions or watch videos to earn more coins.",
                       kBody, TextAnchor::MiddleCenter);
    Button& ok =
        MenuWidgets::TextButton(box.transform(), "btnCancelError",
                                {Anchor::Bottom, {0, -28}, {240, 66}}, "menu.ok", "OK", kButton);
    ok.onClick = [&store] { store.CancelBtn(); };
    store.errorPannel = &error.gameObject();
}
}  // namespace

void StorePanel::Build(MenuParts& p) {
    Transform& panel = p.weaponPannel->transform();
    Store& store = p.weaponPannel->AddComponent<Store>();
    // Published at once, so other builders that run later can reach the store through MenuParts.
    p.store = &store;
    TopBar(panel, store);
    Transform& display = GunDisplayArea(p, panel, store);
    GunSelectors(p, panel, display, store);
    DetailColumn(panel, store);
    ProgressBar(p, panel, store);
    NoCoinsOverlay(panel, store);

    // Both fields point to the one store panel.
    store.weaponMenu = p.weaponPannel;
    store.gunStor = p.weaponPannel;
    // These pointers are copied as they are now; a screen made after this call would leave a null
    // here.
    store.MainControl = p.firstMenu;
    store.levelSelection = p.levelSelection;
    store.WatchVideoPannel = p.watchVideoPannel;
    store.soundmanager = &p.sound;
    store.mainBg = p.background;
    // Takes the sprite the background has at this moment, or none when there is no background, so
    // the sprite should be assigned earlier.
    store.gunSlectionBg = p.background ? p.background->sprite : nullptr;
}
