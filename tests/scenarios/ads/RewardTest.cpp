// Rewarded videos end to end: the offer, the provider's card, and the one payment per request.
#include "AdsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/AdPresenter.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "game/ads/Data_ZK.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/menu/WatchVideoStore.h"

namespace {
class RewardTest : public AdsFixture {
  protected:
    FPSPlayer& player() { return *controller()->fPSPlayer; }
    // The near-death offer, as the player's damage raises it.
    void OfferHealth() {
        player().hitPoints = 20;
        Run("set GlobalConstant.isNearToDie true");
        Frames(2);
        ASSERT_TRUE(Shown(controller()->recoverHealthPannel));
        ASSERT_EQ(Time::timeScale, 0.0f);
    }
};

TEST_F(RewardTest, a_finished_health_video_heals_to_the_cap_once_and_resumes_time) {
    server.SetFill(2, Reply::NoFill, Reply::Fill);
    StartGame();
    PlayYard();
    OfferHealth();
    Log::Capture log;
    Press("btnWatchVideoHealth");
    EXPECT_EQ(Get("ads.shown"), "2 rewarded");
    EXPECT_TRUE(Shown("btnAdSkip"));
    EXPECT_TRUE(Shown(controller()->recoverHealthPannel));  // nothing paid while it plays
    Seconds(1.2f);  // the card counts down on unscaled time, the game frozen underneath
    EXPECT_FALSE(Shown("AdCard"));
    EXPECT_EQ(player().hitPoints, player().maximumHitPoints);
    EXPECT_FALSE(Shown(controller()->recoverHealthPannel));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(log.Count("Reward Received"), 1u);
    EXPECT_TRUE(log.Contains("The ad was successfully shown."));

    // A second report without a new request pays nothing.
    player().hitPoints = 20;
    Data_ZK::RewardedAdWatched();
    EXPECT_EQ(player().hitPoints, 20.0f);
}

TEST_F(RewardTest, skipped_and_failed_videos_pay_nothing_and_say_why) {
    server.SetFill(2, Reply::NoFill, Reply::Fill);
    StartGame();
    PlayYard();
    OfferHealth();
    {
        Log::Capture log;
        Press("btnWatchVideoHealth");
        Press("btnAdSkip");
        Frames(1);
        EXPECT_TRUE(log.Contains("The ad was skipped before reaching the end."));
        EXPECT_EQ(player().hitPoints, 20.0f);
        EXPECT_TRUE(Shown(controller()->recoverHealthPannel));
        // The skipped request is closed: a late report of it pays nothing.
        Data_ZK::RewardedAdWatched();
        EXPECT_EQ(player().hitPoints, 20.0f);
    }
    {
        // Nothing can put the next video on screen: the show fails.
        ASSERT_TRUE(RunUntil([] { return AdNetworks::Placement().IsReady("rewardedVideo"); }, 3));
        AdPresenter* card = AdPresenter::Current();
        AdPresenter::Install(nullptr);
        Log::Capture log;
        Press("btnWatchVideoHealth");
        Frames(1);
        AdPresenter::Install(card);
        bool error = false;
        for (const Log::Line& l : log.Lines())
            error |= l.channel == LogChannel::Error && l.text == "The ad failed to be shown.";
        EXPECT_TRUE(error);
        EXPECT_EQ(player().hitPoints, 20.0f);
    }
}

TEST_F(RewardTest, with_provider_2_empty_provider_3_plays_and_its_approval_pays_grenades) {
    server.SetFill(3, Reply::NoFill, Reply::Fill);
    StartGame();
    PlayYard();
    GlobalConstant::numOfGarnadUsed = 0;
    Run("set GlobalConstant.isGarnadeFinished true");
    Frames(2);
    ASSERT_TRUE(Shown(controller()->recoverGarnadePannel));
    Press("btnWatchVideoGranade");
    EXPECT_EQ(Get("ads.shown"), "3 rewarded");
    Frames(1);
    EXPECT_EQ(AudioListener::volume, 0.0f);  // provider 3 mutes the game while it plays
    Seconds(1.2f);
    EXPECT_EQ(GlobalConstant::numOfGarnadUsed, 3);
    EXPECT_FALSE(Shown(controller()->recoverGarnadePannel));
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(prefs().GetString("a", ""), "rewarded ad is called");
    // A duplicate approval finds no request waiting.
    auto* listener = SceneManager::Get().Find("EventNetworkListener");
    ASSERT_NE(listener, nullptr);
    listener->SendMessage("onEventNetworkEventReceived", std::string("REWARDAPPROVEDINFO|1|coins"));
    EXPECT_EQ(GlobalConstant::numOfGarnadUsed, 3);
}

TEST_F(RewardTest, a_free_coins_slot_advances_on_each_finished_video) {
    server.SetFill(2, Reply::NoFill, Reply::Fill);
    StartGame();
    prefs().SetInt("GetWatchVideo1", 2);  // one more video fills slot 1 (three needed)
    Launch();
    Press("btnFreeCoins");
    Press("watc2");
    Seconds(1.2f);
    EXPECT_EQ(prefs().GetInt("GetWatchVideo2", -1), 1);
    EXPECT_EQ(prefs().GetInt("coins", 0), 0);
    ASSERT_TRUE(RunUntil([] { return AdNetworks::Placement().IsReady("rewardedVideo"); }, 3));
    Press("watc1");
    Seconds(1.2f);
    auto* screen = SceneManager::Get().FindObjectOfType<WatchVideoStore>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(prefs().GetInt("GetWatchVideo1", -1), 0);
    EXPECT_EQ(prefs().GetInt("coins", 0), screen->reward[0]);
    EXPECT_EQ(screen->watchvideoCount[0]->text, "0");
}
}  // namespace
