// The gun store: buying, selecting, the gun on display and turning it.
#include <cmath>

#include "MenuFixture.h"
#include "engine/core/Maths.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/ObjectRotateController.h"
#include "game/menu/Store.h"

namespace {
// Drives the gun store and checks coins, owned guns, the gun on display and what is saved about
// it. Two numberings meet here: SelectedGun and Guns hold the store index, while currentGun holds
// the index plus one, so gun 3 is saved as 3 and as 4. Putting a gun on display already writes
// currentGun, but SelectedGun waits for the Select button. The last test feeds pointer events to
// the gun and compares its rotation with the expected easing.
TEST_F(MenuFixture, buying_needs_the_whole_price_and_spends_exactly_it) {
    struct Case {
        int extra;  // coins beyond the price
        bool bought;
    };
    for (const Case c : {Case{0, true}, Case{-1, false}, Case{250, true}}) {
        SCOPED_TRACE(c.extra);
        // Each pass starts from empty prefs, or the gun bought in the pass before would already be
        // owned and offer no Buy button.
        prefs().DeleteAll();
        Open();
        Press("btnPlay");
        Store* store = Component<Store>();
        const int price = store->price[3];
        // A price of 0 would make the case that is one coin short start with a negative balance.
        ASSERT_GT(price, 0);
        prefs().SetInt("coins", price + c.extra);
        Press("btnGun3");
        EXPECT_TRUE(Shown("btnBuy"));
        EXPECT_EQ(TextOf("priceText"), std::to_string(price));
        Press("btnBuy");
        if (c.bought) {
            // Price plus 250 minus the price leaves 250, so what remains must equal the extra
            // coins.
            EXPECT_EQ(prefs().GetInt("coins", -1), c.extra);
            EXPECT_EQ(Run("prefs intarray get PurchasedItem"), "PurchasedItem = [0, 1, 3]");
            EXPECT_EQ(prefs().GetInt("Guns", -1), 3);
            EXPECT_TRUE(Shown("btnSelect"));
            EXPECT_FALSE(Shown("btnBuy"));
            EXPECT_FALSE(Shown("errorPannel"));
            EXPECT_TRUE(GlobalConstant::isbuyItem);
        } else {
            EXPECT_EQ(Panel(), "errorPannel");
            // The only failing case is one coin short, so the untouched balance is written out as
            // price - 1; another failing case would need price + c.extra.
            EXPECT_EQ(prefs().GetInt("coins", -1), price - 1);
            EXPECT_EQ(Run("prefs intarray get PurchasedItem"), "PurchasedItem = [0, 1]");
            EXPECT_FALSE(prefs().HasKey("Guns"));
            Press("btnCancelError");
            EXPECT_EQ(Panel(), "weaponPannel");
            EXPECT_TRUE(Shown("btnBuy"));
        }
    }
}

TEST_F(MenuFixture, select_saves_the_gun_and_the_store_shows_it_next_time) {
    // Gun 3 is made owned without a purchase, so its Select button can be pressed below.
    Run("prefs intarray set PurchasedItem 0 3");
    prefs().SetInt("gunDefult", 1);
    Open();
    Press("btnPlay");
    Press("btnGun3");
    EXPECT_EQ(prefs().GetInt("currentGun", -1), 4);
    Press("btnSelect");
    EXPECT_EQ(Panel(), "levelSelection");
    EXPECT_EQ(prefs().GetInt("SelectedGun", -1), 3);
    Press("btnBackStore");
    EXPECT_EQ(Get("store.index"), "3");
    // Also after the menu is loaded again: the name shown belongs to the gun on display.
    Open();
    Press("btnPlay");
    EXPECT_EQ(Get("store.index"), "3");
    EXPECT_TRUE(Shown("Gun3"));
    EXPECT_EQ(TextOf("item_name"), Component<Store>()->ItemName[3]);
    EXPECT_TRUE(Shown("btnSelect"));
}

TEST_F(MenuFixture, putting_a_gun_on_display_saves_a_weapon_slot_that_exists) {
    Open();
    Press("btnPlay");
    Store* store = Component<Store>();
    const int last = store->gunCount() - 1;
    struct Case {
        int asked, shown;
    };
    // Requests outside the range go to the nearest gun: five past the last gives the last, and -3
    // gives gun 0, saved as 1.
    for (const Case c : {Case{2, 2}, Case{last + 5, last}, Case{-3, 0}}) {
        store->SelectedGun(c.asked);
        EXPECT_EQ(store->index, c.shown) << c.asked;
        EXPECT_EQ(prefs().GetInt("currentGun", -1), c.shown + 1) << c.asked;
        Frames(1);
        EXPECT_TRUE(Shown("Gun" + std::to_string(c.shown))) << c.asked;
    }
    // Not owned is still saved as the current gun, with its price shown.
    EXPECT_EQ(prefs().GetInt("currentGun", -1), 1);
    store->SelectedGun(4);
    EXPECT_EQ(prefs().GetInt("currentGun", -1), 5);
    EXPECT_TRUE(store->buyButton->activeSelf());
}

TEST_F(MenuFixture, dragged_gun_turns_and_eases_back_to_rest) {
    Open();
    Press("btnPlay");
    GameObject* gun = Find("Gun0");
    ASSERT_NE(gun, nullptr);
    // Read before any pointer event, as both angles below are measured from this rotation.
    const glm::quat rest = gun->transform().rotation();
    RectTransform* area = Find("GunDragArea")->GetComponent<RectTransform>();
    const glm::vec2 at = area->screenCenter();
    EventSystem& events = EventSystem::Get();
    events.PointerDown(0, at, true);
    events.PointerMove(0, at + glm::vec2(60, 0));
    Frames(1);
    EXPECT_TRUE(gun->GetComponent<ObjectRotateController>()->isMouseDraging);
    // 60 px is 6 on the pointer axis: 6 × 200 × 0.017453292 ≈ 20.9 degrees, turning left.
    const float turned = Quat::Angle(rest, gun->transform().rotation());
    EXPECT_NEAR(turned, 20.94f, 0.1f);
    // Released where the drag ended, so letting go adds no further movement to the turn.
    events.PointerUp(0, at + glm::vec2(60, 0));
    // The share left is (1 - 2/60) to the power 60, about 0.13, so roughly 2.7 of the 20.9 degrees
    // remain. Comparing the ratio keeps the check independent of the exact size of the turn.
    Frames(60);
    EXPECT_FALSE(gun->GetComponent<ObjectRotateController>()->isMouseDraging);
    // Each frame keeps 1 - 2/60 of the turn: after one second about e^-2 of it is left.
    EXPECT_NEAR(Quat::Angle(rest, gun->transform().rotation()) / turned,
                std::pow(1.0f - 2.0f / 60.0f, 60.0f), 0.02f);
}
}  // namespace
