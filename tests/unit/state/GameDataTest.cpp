/*
 * Checks that the game's saved values live in the preference store under fixed keys, and that one
 * GameData object stays the shared instance while scenes come and go. The store is opened on a
 * fresh file before each test, so nothing saved by one test reaches another. Values set through an
 * accessor are read back both through its getter and straight from the store. The last test
 * instead builds copies through the scene manager and follows GameData::Instance from the first
 * load to the reset.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/core/SceneManager.h"
#include "game/state/GameData.h"
#include "game/state/PrefsKeys.h"

namespace {
class GameDataTest : public StoreFixture {
  protected:
    // Made without a game object or a scene, so the accessors tried on it must work with the open
    // store alone.
    GameData data;
};

TEST_F(GameDataTest, fresh_install_reads_the_defaults) {
    EXPECT_EQ(data.GetCoins(), 0);
    // A list that was never saved reads as {0}, not as empty, so item 0 is in it from the start.
    EXPECT_EQ(data.GetPurchaseItemList(), std::vector<int>{0});
    EXPECT_EQ(data.GetDefultGun(), 0);
    EXPECT_EQ(data.GetCurrentGunIndex(), 1);
    EXPECT_EQ(data.GetSelectedGun(), 0);
    EXPECT_EQ(data.GetGuns(), -1);
    EXPECT_EQ(data.GetWatchVideo1(), 0);
    EXPECT_EQ(data.GetWatchVideo2(), 0);
    EXPECT_EQ(data.GetWatchVideo3(), 0);
    EXPECT_EQ(data.GetWatchVideo4(), 0);
    EXPECT_EQ(data.GetGraphicLevel(), 0);
    EXPECT_EQ(data.GetVolum(), 1.0f);
    EXPECT_EQ(data.GetSenstivty(), 3.0f);
    // This value is read from the store directly, with the shared default passed in by the caller;
    // the check fixes that default at 1.
    EXPECT_EQ(store().GetInt(PrefsKeys::UnlockLevel, PrefsKeys::UnlockLevelDefault), 1);
}

// Other screens and saved files know these keys by name: each accessor must use its own.
TEST_F(GameDataTest, each_accessor_saves_under_its_own_key) {
    // Each row ties a setter and a getter to one key. The keys are spelt out instead of taken from
    // PrefsKeys, so editing a constant there does not change the expected text along with it.
    struct IntCase {
        const char* key;
        void (GameData::*set)(int);
        int (GameData::*get)() const;
    } ints[] = {
        {"coins", &GameData::SetCoins, &GameData::GetCoins},
        {"gunDefult", &GameData::SetDefultGun, &GameData::GetDefultGun},
        {"currentGun", &GameData::SetCurrentGunIndex, &GameData::GetCurrentGunIndex},
        {"SelectedGun", &GameData::SetSelectedGun, &GameData::GetSelectedGun},
        {"Guns", &GameData::SetGuns, &GameData::GetGuns},
        {"GetWatchVideo1", &GameData::SetWatchVideo1, &GameData::GetWatchVideo1},
        {"GetWatchVideo2", &GameData::SetWatchVideo2, &GameData::GetWatchVideo2},
        {"GetWatchVideo3", &GameData::SetWatchVideo3, &GameData::GetWatchVideo3},
        {"GetWatchVideo4", &GameData::SetWatchVideo4, &GameData::GetWatchVideo4},
        {"GraphicSetting", &GameData::SetGraphicLevel, &GameData::GetGraphicLevel},
    };
    // The ten rows write 101 to 110, all different, so a value left by an earlier row cannot pass
    // for the new one. The fallback -99 lies outside that range and shows up when nothing was
    // saved under the key.
    int value = 100;
    for (const IntCase& c : ints) {
        (data.*c.set)(++value);
        EXPECT_EQ(store().GetInt(c.key, -99), value) << c.key;
        EXPECT_EQ((data.*c.get)(), value) << c.key;
    }
    data.SetVolum(0.25f);
    EXPECT_EQ(store().GetFloat("SoundVolume"), 0.25f);
    data.SetSenstivty(4.5f);
    EXPECT_EQ(store().GetFloat("senstivity"), 4.5f);
    data.SetPurchasedItemList({0, 3});
    // The list is stored as text: a type byte and four bytes for each number, 1 + 2 × 4 = 9 bytes,
    // which Base64 turns into 12 characters.
    EXPECT_EQ(store().GetString("PurchasedItem"), "AQAAAAADAAAA");
    EXPECT_EQ(data.GetPurchaseItemList(), (std::vector<int>{0, 3}));
}

TEST_F(GameDataTest, delete_data_forgets_coins_and_guns_only) {
    data.SetCoins(1080);
    data.SetGuns(4);
    data.SetPurchasedItemList({0, 4});
    // Ammo is written and checked through the store itself, yet DeleteData has to remove it along
    // with the coins and guns.
    store().SetInt("Ammo", 30);
    data.SetSelectedGun(4);
    store().SetInt(PrefsKeys::UnlockLevel, 3);

    data.DeleteData();
    EXPECT_EQ(data.GetCoins(), 0);
    EXPECT_EQ(data.GetGuns(), -1);
    EXPECT_EQ(data.GetPurchaseItemList(), std::vector<int>{0});
    EXPECT_FALSE(store().HasKey("Ammo"));
    // The selected gun stays 4 although the purchase list is back to {0}, so code that runs after
    // a delete cannot assume the two agree.
    EXPECT_EQ(data.GetSelectedGun(), 4);
    EXPECT_EQ(store().GetInt(PrefsKeys::UnlockLevel), 3);
}

TEST_F(GameDataTest, first_copy_stays_the_instance_across_reloads_of_its_scene) {
    SceneManager& scenes = SceneManager::Get();
    scenes.Reset();
    GameData* made[2] = {};
    int builds = 0;
    // The builder runs once for each load and notes the address of the copy it made. There is room
    // for two, which matches the two loads below.
    scenes.Register("Startup", 0, [&](Scene& scene) {
        made[builds++] = &scene.CreateGameObject("GameData").AddComponent<GameData>();
    });

    ASSERT_TRUE(scenes.LoadScene("Startup"));
    // No frame loop is running, so the switch to the requested scene and its start step are driven
    // by hand.
    scenes.SwitchIfPending();
    scenes.active()->RunStart();
    ASSERT_EQ(builds, 1);
    EXPECT_EQ(GameData::Instance, made[0]);

    ASSERT_TRUE(scenes.LoadScene("Startup"));
    scenes.SwitchIfPending();
    scenes.active()->RunStart();
    ASSERT_EQ(builds, 2);
    EXPECT_EQ(GameData::Instance, made[0]) << "the reloaded copy does not replace it";
    // The first copy outlives the reload because it now belongs to the persistent scene and not to
    // the one being replaced.
    EXPECT_EQ(&GameData::Instance->gameObject().scene(), &scenes.Persistent());
    GameData::Instance->SetCoins(360);
    EXPECT_EQ(GameData::Instance->GetCoins(), 360);

    // Reset destroys the persistent scene's objects too, so the static pointer has to be cleared
    // with them.
    scenes.Reset();
    EXPECT_EQ(GameData::Instance, nullptr) << "a destroyed instance is not left dangling";
}
}  // namespace
