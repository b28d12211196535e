// The menu's road to a mission: main menu, store, level map, briefing, start; quit and links.
#include "MenuFixture.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Slider.h"
#include "game/menu/LevelSelectionController.h"
#include "game/menu/MainMenu_FPS.h"
#include "game/menu/MissionObjective.h"
#include "game/mission/content/LevelCatalog.h"

namespace {
// Plays the menu through its buttons and checks the panel, texts, saved values and run state that
// result. Most cases go from the main panel through the store to the level map, so Play and Select
// come before any level button. Values the menu reads while loading are put in prefs before Open,
// and opening again stands for a later visit; values it follows live are changed afterwards and
// given a frame. The mission start is the one path that leaves the menu scene, and it comes back
// to check the menu again.
TEST_F(MenuFixture, fresh_install_shows_main_menu_full_volume_no_coins_and_level_0_only) {
    Open();
    EXPECT_EQ(Panel(), "firstMenu");
    EXPECT_FLOAT_EQ(Component<MainMenu_FPS>()->soundSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(TextOf("textCoin"), "0");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    Press("btnPlay");
    EXPECT_EQ(Panel(), "weaponPannel");
    EXPECT_EQ(Get("store.index"), "0");
    // Guns 0 and 1 are owned from the start, so the gun on display offers Select, with neither Buy
    // nor a price.
    EXPECT_EQ(Run("prefs intarray get PurchasedItem"), "PurchasedItem = [0, 1]");
    EXPECT_TRUE(Shown("btnSelect"));
    EXPECT_FALSE(Shown("btnBuy"));
    EXPECT_FALSE(Shown("pricePannel"));
    EXPECT_EQ(TextOf("totalCoins"), "0");
    // The saved currentGun is the store index plus one: gun 0 on display is saved as 1, while
    // SelectedGun below keeps the plain index 0.
    EXPECT_EQ(prefs().GetInt("currentGun", -1), 1);

    Press("btnSelect");
    EXPECT_EQ(Panel(), "levelSelection");
    EXPECT_EQ(prefs().GetInt("SelectedGun", -1), 0);
    EXPECT_TRUE(Interactable("btnLevel0"));
    EXPECT_FALSE(Find("lock0"));
    const int levels = static_cast<int>(Component<LevelSelectionController>()->levelButtons.size());
    // The loop starts at level 1, so with a single level it would check nothing and still pass;
    // the assertion stops that.
    ASSERT_GE(levels, 2);
    for (int i = 1; i < levels; ++i) {
        EXPECT_FALSE(Interactable("btnLevel" + std::to_string(i))) << i;
        EXPECT_TRUE(Shown("lock" + std::to_string(i))) << i;
    }
}

TEST_F(MenuFixture, unlock_count_opens_the_first_levels_and_never_more_than_there_are) {
    for (int unlocked : {2, 5, 99}) {
        prefs().SetInt("UnlockLevel", unlocked);
        Open();
        Press("btnPlay");
        Press("btnSelect");
        const auto* map = Component<LevelSelectionController>();
        const int levels = static_cast<int>(map->levelButtons.size());
        for (int i = 0; i < levels; ++i) {
            // With a count of 2, levels 0 and 1 are open and level 2 is the first one locked. The
            // loop is bounded by the buttons, so a count of 99 asks only that those present are
            // open.
            const bool open = i < unlocked;
            EXPECT_EQ(map->levelButtons[static_cast<size_t>(i)]->interactable(), open)
                << unlocked << " " << i;
            EXPECT_EQ(map->locksImg[static_cast<size_t>(i)]->activeSelf(), !open)
                << unlocked << " " << i;
        }
    }
}

TEST_F(MenuFixture, winning_level_0_and_returning_unlocks_level_1_on_the_map) {
    Open();
    Press("btnPlay");
    Press("btnSelect");
    EXPECT_FALSE(Interactable("btnLevel1"));
    // The mission's win raises the count; the next menu load reads it.
    prefs().SetInt("UnlockLevel", 2);
    Open();
    Press("btnPlay");
    Press("btnSelect");
    EXPECT_TRUE(Interactable("btnLevel1"));
    Press("btnLevel1");
    EXPECT_TRUE(Shown("card1"));
    EXPECT_FALSE(Shown("card0"));
}

TEST_F(MenuFixture, cards_and_briefing_show_the_goals_of_the_level_files) {
    prefs().SetInt("UnlockLevel", 99);
    Open();
    // The expected goals come from the catalog itself, so editing a level file does not break the
    // test.
    const std::vector<LevelObjective> goals = LevelCatalog::Load().Objectives();
    // Goals are read up to index 5 below, which needs at least six entries.
    ASSERT_GE(goals.size(), 6u);
    Press("btnPlay");
    Press("btnSelect");
    // Two levels are chosen in a row to show that the second card replaces the first instead of
    // joining it.
    Press("btnLevel3");
    Press("btnLevel5");
    EXPECT_TRUE(Shown("card5"));
    EXPECT_FALSE(Shown("card3"));
    EXPECT_EQ(TextOf("killText"), std::to_string(goals[5].TotalKill));
    EXPECT_EQ(TextOf("PlantBombText"), std::to_string(goals[5].plantBomb));

    Press("btnBriefing5");
    EXPECT_EQ(Panel(), "missionObjective");
    EXPECT_EQ(Get("GlobalConstant.selectedlevel"), "5");
    auto* briefing = Component<MissionObjective>();
    EXPECT_EQ(briefing->missionText->text, std::to_string(goals[5].TotalKill));
    // The panel follows the run state from frame to frame.
    Run("set GlobalConstant.selectedlevel 2");
    Frames(1);
    EXPECT_EQ(briefing->missionText->text, std::to_string(goals[2].TotalKill));
    EXPECT_EQ(briefing->PlantBombText->text, std::to_string(goals[2].plantBomb));
    EXPECT_EQ(briefing->titleText->text, LevelCatalog::Load().Find(2)->name);
    Press("btnBackLevels");
    EXPECT_EQ(Panel(), "levelSelection");
}

TEST_F(MenuFixture, starting_a_level_loads_the_mission_once_behind_the_loading_screen) {
    prefs().SetInt("UnlockLevel", 99);
    Open();
    Press("btnPlay");
    Press("btnSelect");
    Press("btnLevel2");
    auto* map = Component<LevelSelectionController>();
    map->levelBtnClick(2);
    // A second start (a double tap, a key) must neither start another load nor change level.
    map->levelBtnClick(2);
    // Asking for level 4 makes a wrongly accepted second start visible: the level numbers below
    // would then be 4 instead of 2.
    map->levelBtnClick(4);
    Component<MissionObjective>()->BtnGO();
    EXPECT_EQ(GlobalConstant::selectedlevel, 2);
    EXPECT_EQ(GlobalConstant::currentLevel, 2);
    EXPECT_TRUE(Shown("loadingScreen"));
    EXPECT_EQ(Panel(), "loadingScreen");
    // The address is kept only to compare it with the scene after the load; it must not be
    // dereferenced then.
    Scene* menu = &scene();
    Frames(2);
    ASSERT_NE(&scene(), menu);
    EXPECT_EQ(Get("scene"), "GamePlay");
    EXPECT_FALSE(SceneManager::Get().loadPending());
    // Back from the mission, the menu is whole again.
    Run("scene FPS_Menu");
    Frames(2);
    EXPECT_EQ(Panel(), "firstMenu");
    Press("btnPlay");
    EXPECT_EQ(Get("store.index"), "0");
}

TEST_F(MenuFixture, quit_asks_first_and_links_go_to_the_store_pages) {
    Open();
    Press("btnQuit");
    EXPECT_EQ(Panel(), "quitPannel");
    Press("btnNo");
    EXPECT_EQ(Panel(), "firstMenu");

    Press("btnRateUs");
    EXPECT_EQ(LinkOpener::lastOpened(),
              "https://store.example.com/store/apps/details?id=com.breachline.game");
    Press("btnMore");
    EXPECT_EQ(LinkOpener::lastOpened(),
              "https://store.example.com/store/apps/developer?id=Breachline%20Studio");

    Press("btnQuit");
    // Counted after the quit panel is open, so only the sound of the Yes button can raise the
    // number.
    const uint64_t before = SoundsStarted();
    Press("btnYes");
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_GT(SoundsStarted(), before) << "the click plays after the effect";
}

TEST_F(MenuFixture, coin_text_follows_the_saved_balance_every_frame) {
    Open();
    // Written straight to prefs with no call to the menu, so the text can change only because the
    // menu reads the balance again.
    prefs().SetInt("coins", 720);
    Frames(1);
    EXPECT_EQ(TextOf("textCoin"), "720");
}

TEST_F(MenuFixture, keyboard_moves_between_buttons_presses_and_goes_back) {
    Open();
    Script("input Back tap");  // S: the first key shows the highlight on the first button
    EXPECT_TRUE(Shown("KeyboardFocus"));
    Script("input Jump tap");  // Space presses it: Play
    EXPECT_EQ(Panel(), "weaponPannel");
    Script("input Pause tap");  // Escape leaves the store
    EXPECT_EQ(Panel(), "firstMenu");
    // The first tap only brings the highlight back, so three taps reach the third button. A button
    // added above the settings one changes this count.
    for (int i = 0; i < 3; ++i) {  // the highlight starts again on Play, then two steps down
        Script("input Back tap");
    }
    Script("input Jump tap");
    EXPECT_EQ(Panel(), "settingPannel");
}
}  // namespace
