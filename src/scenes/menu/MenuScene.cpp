/*
 * Assembles the whole menu scene in dependency order. Global state and content come first, then
 * the 3D backdrop and sound, then the canvas with its empty screens, and only then the panel
 * builders that fill them. The builders communicate through one MenuParts value: they read the
 * screens from it and write back the components that others need. The links that need several
 * panels finished, and the keyboard's back list, are made last.
 */
#include "scenes/menu/MenuScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdsCaller.h"
#include "game/combat/weapons/WeaponCatalog.h"
#include "game/menu/MainMenu_FPS.h"
#include "game/menu/MenuCommands.h"
#include "game/menu/MenuKeyboard.h"
#include "game/menu/Setting.h"
#include "game/menu/SoundManager.h"
#include "game/menu/Store.h"
#include "game/menu/StoreCatalog.h"
#include "game/menu/WatchVideoStore.h"
#include "game/state/GameData.h"
#include "scenes/SoundManagerBuilder.h"
#include "scenes/menu/FreeCoinsPanel.h"
#include "scenes/menu/LevelPanels.h"
#include "scenes/menu/MainPanel.h"
#include "scenes/menu/MenuBackdrop.h"
#include "scenes/menu/MenuContent.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"
#include "scenes/menu/PromoPanel.h"
#include "scenes/menu/SettingsPanel.h"
#include "scenes/menu/StorePanel.h"

namespace {
// The store's entries, each with the look of the weapon in its slot.
StoreCatalog Guns() {
    // The list is never empty on return, since a fallback entry is added if none loaded. Store
    // position i is matched to weapon slot i, so the order of the store's entries matters; a slot
    // with no weapon keeps the model it was loaded with.
    StoreCatalog guns = StoreCatalog::Load();
    if (guns.guns.empty()) guns.guns.push_back(StoreCatalog::Fallback());
    const WeaponCatalog& weapons = WeaponCatalog::Get();
    for (size_t i = 0; i < guns.guns.size(); ++i)
        if (const WeaponEntry* w = weapons.Gun(static_cast<int>(i))) guns.guns[i].model = w->model;
    return guns;
}
}  // namespace

void BuildMenuScene(Scene& scene) {
    MenuCommands::Register();
    // Loaded straight from the console, no start-up scene made the saved-progress accessor.
    if (!GameData::Instance) scene.CreateGameObject("GameData").AddComponent<GameData>();
    // Done before any panel is built, so the labels are created with the saved language already
    // applied.
    Setting::ApplySavedLanguage();
    const Window* window = Window::Main();
    // Desktop needs a real on-screen window; with no window, or an offscreen one, links use
    // LogOnly.
    LinkOpener::SetMode(window && !window->offscreen() ? LinkOpener::Mode::Desktop
                                                       : LinkOpener::Mode::LogOnly);

    const LevelCatalog& levels = MenuContent::Catalog();
    // A local that parts refers to: it is destroyed when this function returns, so a builder must
    // copy whatever its components need later.
    const StoreCatalog guns = Guns();
    MenuBackdrop::Build(scene, levels.environment());
    SoundManager& sound = BuildSoundManager(scene);

    Canvas& canvas = UiFactory::CreateCanvas(scene, "MenuCanvas");
    Transform& root = canvas.transform();
    MenuParts parts{scene, root, sound, levels, guns};
    parts.sun = MenuBackdrop::SunRotation(levels.environment());
    // Created before the screens so that it lies behind them, and not a raycast target, so it
    // takes no clicks.
    Image& background = UiFactory::CreateImage(root, "Background", {}, glm::vec4(1.0f),
                                               MenuWidgets::MenuGradient());
    background.GetComponent<RectTransform>()->Stretch();
    background.raycastTarget = false;
    parts.background = &background;

    using namespace MenuStyle;
    // All screens are made before any builder runs, so a builder can wire a button to a screen
    // whose contents do not exist yet. Only firstMenu asks to be shown.
    parts.firstMenu = &MenuWidgets::Screen(root, "firstMenu", glm::vec4(0.0f), true).gameObject();
    parts.weaponPannel = &MenuWidgets::Screen(root, "weaponPannel", glm::vec4(0.0f)).gameObject();
    parts.levelSelection = &MenuWidgets::Screen(root, "levelSelection", kDim).gameObject();
    parts.missionObjective = &MenuWidgets::Screen(root, "missionObjective", kOverlay).gameObject();
    parts.settingPannel = &MenuWidgets::Screen(root, "settingPannel", kDim).gameObject();
    parts.watchVideoPannel = &MenuWidgets::Screen(root, "watchVideoPannel", kDim).gameObject();
    parts.quitPannel = &MenuWidgets::Screen(root, "quitPannel", kOverlay).gameObject();
    parts.loadingScreen =
        &MenuWidgets::Screen(root, "loadingScreen", {0.01f, 0.01f, 0.02f, 0.96f}).gameObject();

    // MainPanel goes first because it sets parts.menu. The store and slider pointers start null
    // and are passed to the menu only after all builders have run.
    MainPanel::Build(parts);
    PromoPanel::Build(parts);
    StorePanel::Build(parts);
    LevelPanels::Build(parts);
    SettingsPanel::Build(parts);
    FreeCoinsPanel::Build(parts);
    parts.menu->store = parts.store;
    parts.menu->soundSlider = parts.soundSlider;
    parts.firstMenu->AddComponent<AdsCaller>().adLocation = AdLocation::MainMenu;
    parts.levelSelection->AddComponent<AdsCaller>().adLocation = AdLocation::Selection;

    MenuKeyboard& keys = scene.CreateGameObject("MenuKeyboard").AddComponent<MenuKeyboard>();
    // The frame drawn around the widget the keyboard has reached; MenuKeyboard places it.
    RectTransform& focus = UiFactory::CreateRect(root, "KeyboardFocus", {});
    MenuWidgets::Outline(focus.transform(), "Frame", kText, 4.0f);
    focus.gameObject().SetActive(false);
    keys.highlight = &focus;
    // Pairs a screen with the name of its back button. Dialogs stand ahead of the panels they
    // cover, with firstMenu last, so a search from the front meets the uppermost open screen
    // first: quitPannel before firstMenu, missionObjective before levelSelection. By now
    // parts.store must be set and watchVideoPannel must carry a WatchVideoStore, as both are
    // dereferenced here.
    keys.backButtons = {
        {parts.loadingScreen, ""},
        {parts.store->errorPannel, "btnCancelError"},
        {parts.watchVideoPannel->GetComponent<WatchVideoStore>()->erroPanel, "btnErrorOk"},
        {parts.quitPannel, "btnNo"},
        {parts.missionObjective, "btnBackLevels"},
        {parts.levelSelection, "btnBackStore"},
        {parts.settingPannel, "btnBackMenu"},
        {parts.watchVideoPannel, "btnCancel"},
        {parts.weaponPannel, "btnClose"},
        {parts.firstMenu, "btnQuit"}};
}
