#pragma once
// The menu's console names:
//   get menu.panel   the menu panel on top now (firstMenu, weaponPannel, levelSelection,
//                    missionObjective, settingPannel, watchVideoPannel, quitPannel, an error
//                    overlay or loadingScreen), or "none" outside the menu scene
//   get store.index  the store index of the gun on display, or "none" without a store
// Every menu button is pressed by its object name with `press`.
#include <array>

class MenuCommands {
  public:
    // Panel object names, topmost first: overlays before the screens they cover.
    static constexpr std::array<const char*, 10> kPanels = {
        "loadingScreen",  "errorPannel",   "erroPanel",        "quitPannel",   "missionObjective",
        "levelSelection", "settingPannel", "watchVideoPannel", "weaponPannel", "firstMenu"};

    static void Register();
};
