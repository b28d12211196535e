// Interstitial scheduling: the four triggers, the priority walk and provider 3's listener.
#include "AdsFixture.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/EventNetwork.h"
#include "game/ads/AdsCaller.h"
#include "game/ads/EventNetworkListener.h"

namespace {
void FillEverything(ScriptedAdServer& server) {
    for (int p = 0; p < 4; ++p) server.SetFill(p, Reply::Fill, Reply::Fill);
}

TEST_F(AdsFixture, the_first_main_menu_shows_no_ad_and_each_level_selection_counts) {
    // With every provider able to fill, a "none" below comes from the game's own scheduling and
    // not from an empty server.
    FillEverything(server);
    StartGame();
    Launch();
    EXPECT_EQ(Get("ads.shown"), "none");
    EXPECT_EQ(Get("ads.count"), "0");
    Press("btnPlay");
    Press("btnSelect");  // provider 1 has nothing yet: asked to request one
    EXPECT_EQ(Get("ads.count"), "1");
    EXPECT_EQ(Get("ads.shown"), "none");
    Press("btnBackStore");
    Press("btnSelect");
    EXPECT_EQ(Get("ads.count"), "2");
    EXPECT_EQ(Get("ads.shown"), "1 interstitial");
    // The close control waits for the ad's delay, then the card goes and the map is there.
    EXPECT_FALSE(Shown("btnAdClose"));
    // Just past the 0.5 s closeDelay that FillBody sends.
    Seconds(0.6f);
    Press("btnAdClose");
    EXPECT_FALSE(Shown("AdCard"));
    EXPECT_TRUE(Shown("levelSelection"));
}

TEST_F(AdsFixture, the_pause_walks_the_priorities_until_a_provider_shows_one) {
    struct Case {
        const char* what;
        std::array<Reply, 4> interstitials;  // providers 0-3
        std::string shown;
        int count;  // the cursor afterwards
    };
    // With the default order 0, 1, 2, 3, 4, a walk that shows an ad leaves the cursor at 0, and
    // one that finds nothing leaves it at 4. The first case expects provider 2 although 0 and 1
    // fill as well: being able to fill is not enough for them to show at a first pause.
    const Case cases[] = {
        {"only provider 2",
         {Reply::Fill, Reply::Fill, Reply::Fill, Reply::NoFill},
         "2 interstitial",
         0},
        {"nothing anywhere",
         {Reply::NoFill, Reply::NoFill, Reply::NoFill, Reply::NoFill},
         "none",
         4},
        {"provider 3's preload",
         {Reply::NoFill, Reply::NoFill, Reply::NotFound, Reply::Fill},
         "3 interstitial",
         0},
        {"faulty replies count as nothing",
         {Reply::Malformed, Reply::Oversized, Reply::ServerError, Reply::Timeout},
         "none",
         4},
        {"a slow reply still fills",
         {Reply::NoFill, Reply::NoFill, Reply::Slow, Reply::NoFill},
         "2 interstitial",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server lives through all the cases, so each one rewrites all four rows or it would
        // inherit the replies of the case before.
        for (int p = 0; p < 4; ++p)
            server.SetFill(p, c.interstitials[static_cast<size_t>(p)], Reply::NoFill);
        StartGame();
        PlayYard();
        // Drops the asks recorded during start-up, so that the search below is about the pause.
        server.ClearAsked();
        Press("btnPasue");
        EXPECT_EQ(Get("ads.shown"), c.shown);
        AdsCaller* trigger = controller()->pauseMenu->GetComponent<AdsCaller>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->count, c.count);
        if (c.count == 4) {
            // Provider 3 was asked to preload on the way; later pauses ask the reserved slot only.
            const auto asked = server.asked();
            // The trailing space belongs to the entry: this ask carries an empty location.
            EXPECT_NE(std::find(asked.begin(), asked.end(), "3 interstitial "), asked.end());
        }
        HeadlessGame::Stop();
    }
}

TEST_F(AdsFixture, a_mission_end_sets_the_counter_and_saves_that_an_ad_was_due) {
    StartGame();
    PlayYard();
    // Raises the end of the mission through its flag, with no need to play it out; the panel then
    // has 4 s to appear.
    Run("set GlobalConstant.isGameOver true");
    ASSERT_TRUE(RunUntil([&] { return Shown(controller()->gameOver); }, 4.0f));
    Frames(1);
    EXPECT_EQ(Get("ads.count"), "1");
    // No provider fills in this test, so the saved 1 stands for an ad that was due, not for one
    // that was shown.
    EXPECT_EQ(prefs().GetInt("AdsShow", 0), 1);
}

TEST_F(AdsFixture, offline_the_triggers_do_nothing) {
    FillEverything(server);
    StartGame();
    PlayYard();
    // The connection drops only after the game has started with every provider fillable, so the
    // trigger has to notice it at the press itself.
    Run("net offline");
    Press("btnPasue");
    EXPECT_EQ(Get("ads.shown"), "none");
    // Still 0, where a walk that ran and found nothing would have left 4: the walk never began.
    EXPECT_EQ(controller()->pauseMenu->GetComponent<AdsCaller>()->count, 0);
}

TEST_F(AdsFixture, provider_3_events_mute_around_a_video_and_reloads_stop_at_the_limit) {
    StartGame();
    PlayYard();
    auto* listener = SceneManager::Get().FindObjectOfType<EventNetworkListener>();
    ASSERT_NE(listener, nullptr);
    // Events are handed straight to the listener, so no real video has to play.
    listener->onEventNetworkEventReceived("VIDEOBEGAN");
    EXPECT_EQ(AudioListener::volume, 0.0f);
    listener->onEventNetworkEventReceived("VIDEOSTOPPED");
    EXPECT_EQ(AudioListener::volume, 1.0f);  // full, not the saved volume

    // Loads were possibly requested before this point, so only the difference is compared.
    const int before = AdNetworks::Event().loadRequests();
    // The count and the new requests must both end at kRetryLimit: each counted failure asks for
    // one load, and failures past the limit neither count nor ask.
    for (int i = 0; i < 105; ++i) listener->onEventNetworkEventReceived("LOADFAILED");
    EXPECT_EQ(listener->count, EventNetworkListener::kRetryLimit);
    EXPECT_EQ(AdNetworks::Event().loadRequests() - before, EventNetworkListener::kRetryLimit);

    // In the menu scene the limit starts again with every event.
    ASSERT_TRUE(SceneManager::Get().LoadScene(kMenuSceneName));
    SceneManager::Get().SwitchIfPending();
    Frames(1);
    // The pointer found in the mission is used again here, so the listener has to survive the
    // scene change.
    listener->onEventNetworkEventReceived("LOADFAILED");
    // The count stood at kRetryLimit; the event clears it first and then counts itself, which
    // gives 1.
    EXPECT_EQ(listener->count, 1);

    Run("net offline");
    listener->onEventNetworkEventReceived("VIDEOBEGAN");
    // VIDEOSTOPPED left the volume at 1, so a handled VIDEOBEGAN would show here as 0.
    EXPECT_EQ(AudioListener::volume, 1.0f);  // ignored
}
}  // namespace
