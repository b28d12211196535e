// The ad configuration: where the provider order and the promotion switch come from.
#include <algorithm>
#include <fstream>

#include "AdsFixture.h"
#include "engine/platform/ads/AdNetworks.h"
#include "game/ads/AdsCaller.h"

namespace {
std::array<int, 5> Order() {
    return {AdsIds_ZK::AdPriority0, AdsIds_ZK::AdPriority1, AdsIds_ZK::AdPriority2,
            AdsIds_ZK::AdPriority3, AdsIds_ZK::AdPriority4};
}

TEST_F(AdsFixture, priorities_come_from_the_remote_configuration_only_when_online) {
    const std::string remote =
        R"({"AdPriority0": 3, "AdPriority1": 4, "AdPriority2": 1, "LN_promotion": true})";
    struct Case {
        const char* what;
        int ping;           // the probe's status: 200 online, 500 offline
        std::string cache;  // remote values cached by an earlier run
        std::string config;
        Reply reply;
        std::array<int, 5> order;
        bool promotion;
    };
    const Case cases[] = {
        {"offline, even with cached values",
         500,
         remote,
         remote,
         Reply::Fill,
         {0, 1, 2, 3, 4},
         false},
        {"online with no values", 200, "", "{}", Reply::Fill, {0, 1, 2, 3, 4}, false},
        {"online with values", 200, "", remote, Reply::Fill, {3, 4, 1, 3, 4}, true},
        {"online, fetch fails: the cache serves",
         200,
         R"({"AdPriority0": 2})",
         remote,
         Reply::ServerError,
         {2, 1, 2, 3, 4},
         false},
        {"online, fetch times out: defaults",
         200,
         "",
         remote,
         Reply::Timeout,
         {0, 1, 2, 3, 4},
         false},
        {"online, malformed reply", 200, "", remote, Reply::Malformed, {0, 1, 2, 3, 4}, false},
        {"online, oversized reply", 200, "", remote, Reply::Oversized, {0, 1, 2, 3, 4}, false},
        {"out-of-range values end the walk",
         200,
         "",
         R"({"AdPriority0": 99, "AdPriority1": -2})",
         Reply::Fill,
         {-1, -1, 2, 3, 4},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.pingStatus = c.ping;
        server.SetConfig(c.config, c.reply);
        std::filesystem::remove(folder_ / "remote_config.json");
        if (!c.cache.empty()) std::ofstream(folder_ / "remote_config.json") << c.cache;
        StartGame();
        ASSERT_TRUE(SceneManager::Get().LoadScene(0));
        SceneManager::Get().SwitchIfPending();
        ASSERT_TRUE(RunUntil(
            [] {
                auto* ids = SceneManager::Get().FindObjectOfType<AdsIds_ZK>(true);
                return ids && ids->prioritiesRead();
            },
            3.0f));
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(AdsIds_ZK::LN_Promotion, c.promotion);
        HeadlessGame::Stop();
    }
}

TEST_F(AdsFixture, a_good_remote_reply_is_cached_for_the_next_start) {
    server.SetConfig(R"({"AdPriority0": 2, "LN_promotion": true})");
    StartGame();
    Launch();
    std::ifstream in(folder_ / "remote_config.json");
    std::string cached((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(cached.find("\"AdPriority0\": 2"), std::string::npos);
}

TEST_F(AdsFixture, promotion_on_tries_provider_0_first_at_the_pause) {
    server.SetConfig(R"({"AdPriority0": 0, "LN_promotion": true})");
    server.SetFill(0, Reply::Fill, Reply::NoFill);
    server.SetFill(2, Reply::Fill, Reply::NoFill);
    StartGame();
    PlayYard();
    server.ClearAsked();
    Press("btnPasue");
    // Its first ask only caches provider 0's ad; the walk went on to provider 2. (The server's
    // record is not the order of asking: transfers run side by side, and on a busy machine a
    // start-up ask the game already gave up on can still land after the clear.)
    const auto asked = server.asked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "0 interstitial Static"), asked.end());
    EXPECT_EQ(Get("ads.shown"), "2 interstitial");
    Seconds(0.6f);
    Press("btnAdClose");
    Press("btnResume");
    Press("btnPasue");
    EXPECT_EQ(Get("ads.shown"), "0 interstitial");  // first, ahead of provider 2's ready ad
}

TEST_F(AdsFixture, a_second_priority_of_4_tries_only_the_first) {
    server.SetConfig(R"({"AdPriority0": 1, "AdPriority1": 4})");
    server.SetFill(2, Reply::Fill, Reply::NoFill);
    StartGame();
    PlayYard();
    Press("btnPasue");
    EXPECT_EQ(Get("ads.shown"), "none");
    auto* trigger = controller()->pauseMenu->GetComponent<AdsCaller>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->count, 1);
}
}  // namespace
