// The free-coins panel on its own; the videos that pay it are in the ads scenarios.
#include "MenuFixture.h"
#include "game/menu/WatchVideoStore.h"

namespace {
// Opens the free-coins panel and checks what its offers show and pay and where leaving it leads.
// Most steps go through button presses, while the payout test calls the screen's success method
// directly and needs no video. Saved progress and the network state are set before the menu opens.
TEST_F(MenuFixture, free_coins_online_with_no_video_says_so_clicks_and_returns) {
    Run("net online");
    Open();
    Press("btnFreeCoins");
    EXPECT_EQ(Panel(), "watchVideoPannel");
    EXPECT_TRUE(Shown("VideoNotice"));
    EXPECT_EQ(TextOf("Offer1"), "$500");
    const uint64_t sounds = SoundsStarted();
    Press("watc1");  // no video is ready: only the click
    EXPECT_EQ(Panel(), "watchVideoPannel");
    EXPECT_GT(SoundsStarted(), sounds);
    EXPECT_EQ(prefs().GetInt("coins", 0), 0);
    Press("btnCancel");
    EXPECT_EQ(Panel(), "firstMenu");
}

TEST_F(MenuFixture, offline_offer_shows_the_error_and_changes_nothing) {
    Run("net offline");
    Open();
    Press("btnFreeCoins");
    // Set to a known value so that the check below can show the refused offer left it alone.
    GlobalConstant::watchVideo = 1;
    Press("watc3");
    EXPECT_EQ(Panel(), "erroPanel");
    EXPECT_EQ(GlobalConstant::watchVideo, 1);
    Press("btnErrorOk");
    EXPECT_EQ(Panel(), "watchVideoPannel");
}

TEST_F(MenuFixture, an_offer_pays_on_the_video_that_fills_it_and_starts_again) {
    prefs().SetInt("GetWatchVideo1", 1);  // saved progress from an earlier run
    Open();
    Press("btnFreeCoins");
    WatchVideoStore* screen = Component<WatchVideoStore>();
    ASSERT_EQ(screen->numberOfvideo[0], 3);
    EXPECT_EQ(screen->watchvideoCount[0]->text, "1");
    // One of three videos is already counted. This call makes it two and pays nothing; the next
    // reaches three, pays the reward and sets the count back to 0.
    screen->Watch1Success();
    EXPECT_EQ(screen->watchvideoCount[0]->text, "2");
    EXPECT_EQ(prefs().GetInt("coins", 0), 0);
    screen->Watch1Success();
    EXPECT_EQ(prefs().GetInt("coins", 0), screen->reward[0]);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(prefs().GetInt("GetWatchVideo1", -1), 0);
    EXPECT_EQ(screen->watchvideoCount[0]->text, "0");
}

TEST_F(MenuFixture, free_coins_from_the_store_returns_to_the_store_once_opened_before) {
    Open();
    // This first visit returns to the first menu; the later one from the store must not reuse that
    // target.
    Press("btnFreeCoins");
    Press("btnCancel");
    Press("btnPlay");
    Press("btnWatchVideo");
    EXPECT_EQ(Panel(), "watchVideoPannel");
    Press("btnCancel");
    EXPECT_EQ(Panel(), "weaponPannel");
}
}  // namespace
