// Refilling the magazine: by magazine and shell by shell, the automatic reload, and the cancels
// by a switch and by sprinting.
#include "WeaponFixture.h"

namespace {
// Drives reloads through fed input and stepped frames, then compares the drawn weapon's round
// counters with the reloading flag on the player's ironsights component. Load and Draw come before
// Counts, because Counts writes straight into whichever weapon is drawn at that moment. Time moves
// only while the fixture's helpers run frames, so the length of each wait decides which phase of
// the reload a check sees.
constexpr int kShotgun = 3, kRifle = 4;
}

class Reload : public WeaponFixture {
  protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // Set after the base SetUp, which resets the global constants and could overwrite an
        // earlier value.
        GlobalConstant::isAutoFire = false;
    }
    bool reloading() const { return player->IronsightsComponent->reloading; }
    void Counts(int magazine, int reserve) {
        drawn().bulletsLeft = magazine;
        drawn().ammo = reserve;
    }
};

TEST_F(Reload, a_magazine_reload_moves_what_the_magazine_lacks_and_the_reserve_has) {
    struct Case {
        int magazine, reserve;
        int magazineAfter, reserveAfter;
    };
    Load();
    Draw(kRifle);
    // A full magazine starts no reload; 23 lacks 7, so 150 drops to 143; 5 lacks 25 but the
    // reserve has only 3, which gives 8 and 0.
    for (const Case& c : {Case{30, 150, 30, 150}, Case{23, 150, 30, 143}, Case{5, 3, 8, 0}}) {
        Counts(c.magazine, c.reserve);
        Tap("Reload");
        EXPECT_EQ(reloading(), c.magazine < 30);
        Seconds(drawn().reloadTime + 0.1f);
        EXPECT_FALSE(reloading());
        EXPECT_EQ(drawn().bulletsLeft, c.magazineAfter) << c.magazine << " + " << c.reserve;
        EXPECT_EQ(drawn().ammo, c.reserveAfter) << c.magazine << " + " << c.reserve;
    }
}

TEST_F(Reload, shells_go_in_one_step_at_a_time_then_the_closing_phase) {
    Load();
    Draw(kShotgun);
    WeaponBehavior& w = drawn();
    // Fixes the capacity, so that three single shells fill the magazine from 5 whatever the weapon
    // data says.
    w.bulletsPerClip = 8;
    Counts(5, 20);
    ASSERT_EQ(w.bulletsToReload, 1);
    Tap("Reload");
    EXPECT_EQ(w.bulletsLeft, 6) << "the first shell goes in at once";
    EXPECT_TRUE(reloading());
    Seconds(w.reloadTime);
    EXPECT_EQ(w.bulletsLeft, 7);
    EXPECT_TRUE(reloading());
    Seconds(w.reloadTime);
    EXPECT_EQ(w.bulletsLeft, 8);
    EXPECT_FALSE(reloading()) << "the last shell starts the closing phase";
    EXPECT_TRUE(w.lastReload);
    // The flag is already down while the routine still runs, so reloading() alone does not tell
    // that the reload is over.
    EXPECT_TRUE(w.IsRunning("Reload"));
    Seconds(w.reloadTime);
    EXPECT_FALSE(w.IsRunning("Reload")) << "one more pass finds the magazine full";
    EXPECT_EQ(w.ammo, 17);
    EXPECT_EQ(w.bulletsReloaded, 0);
}

TEST_F(Reload, an_empty_magazine_reloads_itself_only_with_reserve) {
    Load();
    Draw(kRifle);
    // Three frames of fire spend the single round; the refill then takes 30 of the 40 in reserve.
    Counts(1, 40);
    Hold("Fire");
    Seconds(0.05f);
    Release("Fire");
    Seconds(0.3f);
    EXPECT_TRUE(reloading());
    Seconds(drawn().reloadTime);
    EXPECT_EQ(drawn().bulletsLeft, 30);
    EXPECT_EQ(drawn().ammo, 10);

    Counts(1, 0);
    Hold("Fire");
    Seconds(0.05f);
    Release("Fire");
    Seconds(1.0f);
    EXPECT_FALSE(reloading());
    EXPECT_EQ(drawn().bulletsLeft, 0);
}

TEST_F(Reload, a_switch_cancels_the_reload_midway) {
    Load();
    for (int slot : {kRifle, kShotgun}) {
        Draw(slot);
        const int full = drawn().bulletsPerClip;
        Counts(2, 50);
        Tap("Reload");
        const int started = drawn().bulletsLeft;  // a shell weapon's first step is in
        Seconds(drawn().reloadTime * 0.6f);
        weapons->StartSelect(1);
        Seconds(1.0f);
        EXPECT_FALSE(reloading());
        Draw(slot);
        EXPECT_LT(drawn().bulletsLeft, full);
        EXPECT_EQ(drawn().bulletsLeft, started) << "slot " << slot;
        // 2 + 50 = 52: shells already loaded stay in, and the cancel neither loses nor adds
        // rounds.
        EXPECT_EQ(drawn().bulletsLeft + drawn().ammo, 52) << "slot " << slot;
        EXPECT_EQ(drawn().bulletsReloaded, 0);
    }
}

TEST_F(Reload, sprinting_cancels_and_a_late_automatic_reload_counts_as_done) {
    struct Case {
        bool byButton;
        float sprintAfter;  // s into the 1.75 s reload
        bool complete;
    };
    for (const Case& c :
         {Case{false, 1.0f, true}, Case{true, 1.0f, false}, Case{false, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.byButton ? "button" : "automatic") << " at " << c.sprintAfter);
        Load();
        Draw(kRifle);
        if (c.byButton) {
            Counts(3, 60);
            Tap("Reload");
        } else {
            Counts(1, 60);
            Hold("Fire");
            Frames(2);
            Release("Fire");
            ASSERT_TRUE(RunUntil([&] { return reloading(); }, 1.0f));
        }
        Seconds(c.sprintAfter);
        Hold("Forward");
        Hold("Sprint");
        ASSERT_TRUE(RunUntil([&] { return !reloading(); }, 1.0f));
        // A cancelled reload leaves what the magazine held before it: 3 as set for the button, 0
        // after the automatic case fired its last round.
        EXPECT_EQ(drawn().bulletsLeft, c.complete ? 30 : (c.byButton ? 3 : 0));
        TearDown();
        // Forward and Sprint are still held here, so each case starts from a rebuilt engine; the
        // framework's own TearDown matches the last SetUp.
        SetUp();
    }
}
