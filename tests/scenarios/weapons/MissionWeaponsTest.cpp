// The weapons in the real mission scene, driven through the console as a player or a script
// would: the saved gun is drawn, the weapon names read and write the drawn gun's rounds, the
// trigger and the grenade button work through the named inputs, and `give ammo` refills.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"

class MissionWeapons : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("bl-weapons-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(HeadlessGame::Start(folder_));
    }
    void TearDown() override {
        HeadlessGame::Stop();
        std::filesystem::remove_all(folder_);
    }

    std::string Run(const std::string& line) {
        Console& console = Console::Get();
        console.ClearOutput();
        console.Execute(line);
        return console.output().empty() ? std::string() : console.output().back();
    }
    std::string Get(const std::string& name) {
        auto value = Console::Get().GetVar(name);
        return value ? *value : "(unknown " + name + ")";
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Engine::Get().Frame(1.0f / 60.0f);
    }

    std::filesystem::path folder_;
};

TEST_F(MissionWeapons, the_saved_gun_is_drawn_and_the_console_reads_fires_and_refills_it) {
    GameData saved;
    saved.SetPurchasedItemList({0, 3});
    saved.SetCurrentGunIndex(4);  // the AR-7, store item 3
    Run("level 0");
    SceneManager::Get().SwitchIfPending();
    Run("god");
    ASSERT_EQ(Run("set GlobalConstant.isAutoFire false"), "GlobalConstant.isAutoFire = false");
    Seconds(3.0f);
    EXPECT_EQ(Get("weapon.current"), "4");
    EXPECT_EQ(Get("weapon.bulletsLeft"), "30");
    EXPECT_EQ(Get("weapon.ammo"), "240");

    Run("input Fire down");
    Seconds(0.5f);
    Run("input Fire up");
    Seconds(0.1f);
    const int left = std::stoi(Get("weapon.bulletsLeft"));
    EXPECT_GE(30 - left, 5);
    EXPECT_LE(30 - left, 7);

    EXPECT_TRUE(Console::Get().Has("give"));
    Run("set weapon.ammo 5");
    EXPECT_EQ(Get("weapon.ammo"), "5");
    EXPECT_EQ(Run("give ammo"), "ammo given; weapon.bulletsLeft = 30, weapon.ammo = 240");

    Run("input \"Throw Grenade\" down");
    Seconds(1.0f);
    Run("input \"Throw Grenade\" up");
    Seconds(2.0f);
    EXPECT_EQ(Get("GlobalConstant.numOfGarnadUsed"), "2");
    EXPECT_EQ(Get("weapon.current"), "4") << "back to the gun after the throw";
}
