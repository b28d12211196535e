// The weapons in the real mission scene, driven through the console as a player or a script
// would: the saved gun is drawn, the weapon names read and write the drawn gun's rounds, the
// trigger and the grenade button work through the named inputs, `give ammo` refills, and a
// soldier's dropped gun gives rounds to the drawn gun when the player uses it, and a reload
// pressed while a gun is being put away does not leave it unable to fire or reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/weapons/AmmoPickup.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"
#include "support/GameFixture.h"
#include "support/HeadlessGame.h"

class MissionWeapons : public GameFixture {
  protected:
    MissionWeapons() : GameFixture("bl-weapons-") {}

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(HeadlessGame::Start(folder_));
    }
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

TEST_F(MissionWeapons, a_dropped_gun_tops_up_the_drawn_guns_reserve_by_two_magazines) {
    Run("level 0");
    SceneManager::Get().SwitchIfPending();
    Run("god");
    Seconds(3.0f);
    ASSERT_EQ(Get("weapon.bulletsLeft"), "12");  // the pistol: 12-round magazines, 108 at most
    struct Case {
        bool byTouch;  // walked onto; otherwise taken with a tap of use
        int reserve;
        std::string after;
        bool taken;
    };
    for (const Case& c : {Case{false, 50, "74", true}, Case{false, 100, "108", true},
                          Case{false, 108, "108", false}, Case{true, 50, "74", true},
                          Case{true, 108, "108", false}}) {
        SCOPED_TRACE(std::to_string(c.reserve) + (c.byTouch ? " by touch" : " by use"));
        Scene& scene = *SceneManager::Get().active();
        const FPSPlayer& player = *scene.FindObjectOfType<FPSPlayer>();
        Run("set weapon.ammo " + std::to_string(c.reserve));
        // On the ground ahead of his feet, across his way.
        glm::vec3 ahead = player.transform().forward();
        ahead.y = 0;
        const glm::vec3 at = player.transform().position() - glm::vec3(0, 0.9f, 0) +
                             glm::normalize(ahead) * (c.byTouch ? 0.3f : 0.6f);
        GameObject* gun = Templates::Instantiate(
            scene, "NPC/gun/rifle_a", at, player.transform().rotation() * Quat::Euler({0, 90, 0}));
        ASSERT_NE(gun, nullptr);
        gun->GetComponent<AmmoPickup>()->takeOnTouch = c.byTouch;
        Seconds(1.0f);
        if (!c.byTouch) {
            const glm::vec3 lies = gun->GetComponent<Collider>()->bounds().center;
            Run("aim " + std::to_string(lies.x) + " " + std::to_string(lies.y) + " " +
                std::to_string(lies.z));
            Seconds(0.5f);
            Console::Get().RunScript({"input Use tap"});  // pressed inside a frame, as a thumb
            Seconds(3.0f / 60.0f);
        }
        EXPECT_EQ(Get("weapon.ammo"), c.after);
        EXPECT_EQ(scene.Find("Dropped rifle_a") == nullptr, c.taken);
        if (!c.taken) scene.Destroy(*gun);
        Seconds(0.5f);
    }
}

TEST_F(MissionWeapons, reload_pressed_while_the_gun_is_put_away_leaves_it_working) {
    Run("level 0");
    SceneManager::Get().SwitchIfPending();
    Run("god");
    ASSERT_EQ(Run("set GlobalConstant.isAutoFire false"), "GlobalConstant.isAutoFire = false");
    Seconds(3.0f);
    ASSERT_EQ(Get("weapon.current"), "1");  // the pistol, the only gun: it is drawn again
    Run("set weapon.bulletsLeft 3");
    // Press reload while the gun is still going down.
    Run("input \"Select Next Weapon\" tap");
    Seconds(0.1f);
    Run("input Reload tap");
    Seconds(2.0f);
    ASSERT_EQ(Get("weapon.current"), "1");
    // Back in hand, it reloads by itself once it is empty, and fires again.
    Run("set weapon.bulletsLeft 0");
    Seconds(4.0f);
    EXPECT_EQ(Get("weapon.bulletsLeft"), "12");
    Run("input Fire down");
    Seconds(0.3f);
    Run("input Fire up");
    Seconds(0.1f);
    EXPECT_LT(std::stoi(Get("weapon.bulletsLeft")), 12);
}
