/*
 * Fills the first screen with its title, coin counter and button column, then the quit question
 * and the loading text, on screen objects that must already exist in MenuParts. One controller
 * component is created before any widget, because each button made here passes its name to that
 * controller's BtnClick. The controller then receives pointers to the screens and is published as
 * p.menu, so the caller can still hand it the store and the sound slider once those are built.
 */
#include "scenes/menu/MainPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/ApplicationManager.h"
#include "game/menu/MainMenu_FPS.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

namespace {
struct MenuEntry {
    // Doubles as the object's name and the command BtnClick receives, so it has to stay in step
    // with the controller.
    const char* name;
    const char* key;
    const char* english;
};
constexpr MenuEntry kEntries[] = {
    {"btnFreeCoins", "menu.freeCoins", "FREE COINS"},
    {"btnSetting", "menu.settings", "SETTINGS"},
    {"btnRateUs", "menu.rateUs", "RATE US"},
    {"btnMore", "menu.more", "MORE GAMES"},
    {"btnQuit", "menu.quit", "QUIT"},
};
constexpr float kColumnX = 64.0f, kColumnWidth = 380.0f;
}  // namespace

void MainPanel::Build(MenuParts& p) {
    using namespace MenuStyle;
    MainMenu_FPS& menu =
        p.scene.CreateGameObject("MainMenu", &p.canvas).AddComponent<MainMenu_FPS>();
    p.menu = &menu;
    // Refers to the component itself, not to a local of Build, so the copies kept by the buttons
    // stay valid after Build returns, for as long as the MainMenu_FPS component lives.
    auto click = [&menu](const std::string& name) { menu.BtnClick(name); };

    Transform& first = p.firstMenu->transform();
    MenuWidgets::Label(first, "GameTitle", {Anchor::TopLeft, {kColumnX - 4, 56}, {700, 96}},
                       "menu.gameTitle", "BREACHLINE", 84.0f);
    MenuWidgets::Label(first, "Subtitle", {Anchor::TopLeft, {kColumnX, 148}, {600, 36}},
                       "menu.subtitle", "Special operations", kBody + 4, TextAnchor::MiddleLeft,
                       kAccent);
    menu.textCoin = &MenuWidgets::CoinCounter(first, "textCoin",
                                              {Anchor::TopRight, {-24, 20}, {200, kBarHeight}});

    MenuWidgets::TextButton(first, "btnPlay",
                            {Anchor::TopLeft, {kColumnX, 222}, {kColumnWidth, 88}}, "menu.play",
                            "PLAY", kAccent, 40.0f)
        .onClickName = click;
    // Rows are 60 high on a step of 70, leaving gaps of 10. The fifth, btnQuit, starts at 330 + 4
    // * 70 = 610 and ends at 670, inside the 720 reference height; a sixth would end at 740 and
    // run off it.
    float y = 330.0f;
    for (const MenuEntry& e : kEntries) {
        // The std::string makes this compare characters; two const char* would compare addresses.
        const glm::vec4 colour = std::string(e.name) == "btnQuit" ? kDanger : kButton;
        MenuWidgets::TextButton(first, e.name, {Anchor::TopLeft, {kColumnX, y}, {kColumnWidth, 60}},
                                e.key, e.english, colour, 24.0f)
            .onClickName = click;
        y += 70.0f;
    }

    Transform& quit = p.quitPannel->transform();
    // The 580 width fits both buttons with equal spacing: 36 + 236 + 36 + 236 + 36.
    Image& box = MenuWidgets::Box(quit, "Box", {Anchor::Center, {0, 0}, {580, 270}}, kBox);
    MenuWidgets::Label(box.transform(), "Question", {Anchor::Top, {0, 40}, {520, 80}},
                       "quit.question", "Leave the game?", kHeading, TextAnchor::MiddleCenter);
    MenuWidgets::TextButton(box.transform(), "btnNo", {Anchor::BottomLeft, {36, -32}, {236, 70}},
                            "quit.no", "STAY", kButton)
        .onClickName = click;
    MenuWidgets::TextButton(box.transform(), "btnYes", {Anchor::BottomRight, {-36, -32}, {236, 70}},
                            "quit.yes", "QUIT", kDanger)
        .onClickName = click;

    Transform& loading = p.loadingScreen->transform();
    MenuWidgets::Label(loading, "Loading", {Anchor::Center, {0, -20}, {900, 70}}, "loading.title",
                       "LOADING MISSION", kTitle, TextAnchor::MiddleCenter);
    MenuWidgets::Label(loading, "Tip", {Anchor::Center, {0, 50}, {900, 40}}, "loading.tip",
                       "Stay in cover and let your partners draw fire.", kBody,
                       TextAnchor::MiddleCenter, kMuted);

    menu.firstMenu = p.firstMenu;
    menu.weaponPannel = p.weaponPannel;
    menu.settingPannel = p.settingPannel;
    menu.watchVideoPannel = p.watchVideoPannel;
    menu.quitPannel = p.quitPannel;
    menu.soundManager = &p.sound;
    menu.bg = p.background;
    menu.menusprite = MenuWidgets::StoreVignette();
    menu.applicationManager =
        &p.scene.CreateGameObject("ApplicationManager").AddComponent<ApplicationManager>();
    menu.storeLinks = StoreLinks::Load();
}
