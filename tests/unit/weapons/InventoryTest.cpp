// The weapon list: the bought-gun cycle, switching and its window, the slots input may reach,
// off-hand grenades and their budget, and the demolition charge's empty hands.
#include "WeaponFixture.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponCycle.h"

using Inventory = WeaponFixture;

TEST_F(Inventory, bought_list_cycles_from_the_selected_gun) {
    struct Case {
        std::vector<int> bought;
        int currentGun;
        std::vector<int> slots;  // drawn at the start, then after each next-weapon press
    };
    // Bought items count from 0 and slots from 1, so item 4 is slot 5. In the last case the saved
    // gun, slot 2, comes up first. The presses then walk the list from its beginning in the order
    // bought, giving 5, 2, 7, and wrap to 5.
    for (const Case& c : {Case{{0}, 1, {1, 1, 1}}, Case{{0, 2}, 3, {3, 1, 3, 1}},
                          Case{{4, 1, 6}, 2, {2, 5, 2, 7, 5}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.bought));
        Load({c.bought, c.currentGun});
        EXPECT_EQ(weapons->currentWeapon, c.slots[0]);
        for (size_t i = 1; i < c.slots.size(); ++i) {
            Tap("Select Next Weapon");
            // Long enough for the switch to finish; a press made during it would be ignored.
            Seconds(1.0f);
            EXPECT_EQ(weapons->currentWeapon, c.slots[i]) << "after press " << i;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Inventory, next_weapon_within_the_switch_window_does_nothing) {
    Load({{0, 2}, 3});
    Tap("Select Next Weapon");
    Seconds(0.3f);
    // Makes sure the second press really falls inside the window; otherwise the test would prove
    // nothing.
    ASSERT_TRUE(weapons->switching);
    Tap("Select Next Weapon");
    Seconds(1.0f);
    // The first press leads from slot 3 to slot 1. Had the second one counted, slot 3 would be
    // back.
    EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST(WeaponCycle, damaged_or_empty_bought_lists_never_index_outside) {
    struct Case {
        std::vector<int> saved;
        int temp;
        std::vector<int> items;  // items of successive steps; -1: no switch
    };
    const int guns = 8;
    // An empty list gives no switch. From {-3, 99, 4} only 4 is a real gun, so it repeats. A temp
    // of -7 or 1000 lies outside the list, and the cycle starts again at its first item.
    for (const Case& c : {Case{{}, 1, {-1, -1}}, Case{{-3, 99, 4}, 1, {4, 4}},
                          Case{{2, 5}, -7, {2, 5, 2}}, Case{{2, 5}, 1000, {2, 5}}}) {
        const std::vector<int> valid = WeaponCycle::ValidItems(c.saved, guns);
        int temp = c.temp;
        for (int expected : c.items) EXPECT_EQ(WeaponCycle::NextItem(valid, temp), expected);
    }
    // A slot out of range becomes 1, not the nearest end: 57 does not turn into 8. With no guns at
    // all the result is 0.
    EXPECT_EQ(WeaponCycle::ClampStartSlot(57, guns), 1);
    EXPECT_EQ(WeaponCycle::ClampStartSlot(-2, guns), 1);
    EXPECT_EQ(WeaponCycle::ClampStartSlot(8, guns), 8);
    EXPECT_EQ(WeaponCycle::ClampStartSlot(3, 0), 0);
}

TEST_F(Inventory, a_saved_slot_that_does_not_exist_starts_with_slot_one) {
    // The capture must exist before Load, because the message is written while the weapons start
    // up.
    Log::Capture log;
    Load({{0}, 57});
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_TRUE(log.Contains("saved gun slot 57 does not exist"));
}

TEST_F(Inventory, previous_weapon_number_keys_and_wheel_reach_only_bought_guns) {
    // Items 0 and 3 are slots 1 and 4, so these two and the empty hands are what the inputs below
    // may reach.
    Load({{0, 3}, 1});
    Tap("Select Previous Weapon");
    Seconds(1.0f);
    EXPECT_EQ(weapons->currentWeapon, 0);  // the empty hands
    Tap("Select Previous Weapon");
    Seconds(1.0f);
    EXPECT_EQ(weapons->currentWeapon, 4);  // wrapped past the grenade and the unbought guns
    // Slot 6 was not bought, so the key must leave slot 4 in hand.
    Tap("Select Weapon 6");
    Seconds(1.0f);
    EXPECT_EQ(weapons->currentWeapon, 4);
    Tap("Select Weapon 1");
    Seconds(1.0f);
    EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST_F(Inventory, three_offhand_grenades_then_the_offer_and_no_throw) {
    Load();
    ASSERT_EQ(GlobalConstant::numOfGarnadUsed, 3);
    std::vector<GameObject*> thrown;
    for (int i = 0; i < 3; ++i) {
        Hold("Throw Grenade");
        Seconds(1.2f);
        Release("Throw Grenade");
        // Waits for the gun to be back and the switch to be over, since the next throw must not
        // start inside the switch window.
        ASSERT_TRUE(
            RunUntil([&] { return weapons->currentWeapon == 1 && !weapons->switching; }, 4.0f))
            << "throw " << i;
        ASSERT_NE(weapons->GrenadeWeaponBehaviorComponent->projectile, nullptr);
        EXPECT_GT(weapons->GrenadeWeaponBehaviorComponent->projectilePoolIndex, 0)
            << "thrown from the object pool";
        thrown.push_back(weapons->GrenadeWeaponBehaviorComponent->projectile);
        Seconds(0.5f);
    }
    EXPECT_EQ(GlobalConstant::numOfGarnadUsed, 0);
    // Using up the budget does not raise the offer. The fourth attempt does, as checked below.
    EXPECT_FALSE(GlobalConstant::isGarnadeFinished);
    // Taken before the refused throw, to show that it costs no grenade.
    const int grenadeAmmo = weapons->GrenadeWeaponBehaviorComponent->ammo;
    Hold("Throw Grenade");
    Seconds(1.5f);
    Release("Throw Grenade");
    Seconds(1.5f);
    EXPECT_TRUE(GlobalConstant::isGarnadeFinished);
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_EQ(weapons->GrenadeWeaponBehaviorComponent->ammo, grenadeAmmo);
}

TEST_F(Inventory, c4_on_then_off_returns_to_the_same_gun) {
    Load({{0, 1, 2, 3}, 4});
    weapons->C4On();
    Seconds(1.5f);
    EXPECT_EQ(weapons->CurrentWeaponBehaviorComponent, &slot(0));
    EXPECT_TRUE(weapons->C4 && weapons->C4->activeSelf());
    // The empty hands are active, yet currentWeapon keeps slot 4. The two disagree on purpose
    // while the charge is out, so code that needs the active weapon must not look it up by
    // currentWeapon here.
    EXPECT_EQ(weapons->currentWeapon, 4);
    weapons->C4Off();
    Seconds(1.0f);
    EXPECT_EQ(weapons->currentWeapon, 4);
    EXPECT_EQ(weapons->CurrentWeaponBehaviorComponent, &slot(4));
    EXPECT_FALSE(weapons->C4->activeSelf());
}

TEST_F(Inventory, a_dropped_gun_is_thrown_ahead_and_the_next_bought_gun_comes_up) {
    Load({{0, 3}, 4});
    // The count is taken before the drop, so the thrown copy shows up as an added object.
    const size_t before = scene->objectCount();
    Tap("Drop Weapon");
    EXPECT_FALSE(slot(4).haveWeapon);
    EXPECT_GT(scene->objectCount(), before);
    Seconds(1.5f);
    // With slot 4 gone, the remaining bought item 0 gives slot 1.
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_FALSE(weapons->dropWeapon);
    GameObject* thrown = nullptr;
    // The search covers root objects, so the dropped gun must stand free in the scene and not hang
    // under the player.
    for (GameObject* go : scene->rootObjects())
        if (go->name() == "ar7 (dropped)") thrown = go;
    ASSERT_NE(thrown, nullptr);
    EXPECT_GT(thrown->transform().position().z, 0.3f) << "in front of the player";
}
