// The local ad server over real HTTP: fills dealt by rate, switched by the control path, the
// remote configuration, refused requests, and faults in its file.
#include <gtest/gtest.h>
#include <httplib.h>

#include "adserver/AdServer.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdCreative.h"

namespace {
constexpr const char* kBook = R"({
  "remoteConfig": {"AdPriority0": 2, "LN_promotion": true},
  "fillRates": {"1": {"interstitial": 0.5}, "2": {"rewarded": 1.0}, "7": {"rewarded": 1},
                "3": {"video": 1, "rewarded": 3}},
  "cards": [{"title": "One", "colour": "#102030"}, {"title": "Two"}, {"body": "no title"}],
  "rewardedSeconds": 4, "reward": {"amount": 2, "currency": "coins"}})";

class AdServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_GT(server.Start(), 0); }
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", server.port());
        return client.Get(path.c_str());
    }
    Log::Capture log;
    AdServer server{AdBook::Parse(kBook, "ads.json")};
};

TEST_F(AdServerTest, fills_follow_the_rates_and_the_control_switch) {
    auto fill = [&](int provider, const char* kind) {
        auto r = Get("/fill?provider=" + std::to_string(provider) + "&kind=" + kind +
                     "&location=Static");
        EXPECT_TRUE(r && r->status == 200);
        std::string why;
        auto ad = AdCreative::ParseFill(r ? r->body : "", &why);
        EXPECT_EQ(why, "");
        return ad;
    };
    // Half the requests, dealt evenly.
    int filled = 0;
    for (int i = 0; i < 6; ++i) filled += fill(1, "interstitial") ? 1 : 0;
    EXPECT_EQ(filled, 3);
    // The cards take turns and carry the file's timing and reward.
    auto first = fill(2, "rewarded");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->title == "One" || first->title == "Two");
    EXPECT_FLOAT_EQ(first->seconds, 4.0f);
    EXPECT_EQ(first->rewardAmount, 2);
    auto second = fill(2, "rewarded");
    ASSERT_TRUE(second);
    EXPECT_NE(second->title, first->title);
    EXPECT_FALSE(fill(2, "interstitial"));  // not listed: never fills

    httplib::Client client("127.0.0.1", server.port());
    auto off = client.Post("/control/fill?provider=2&on=0");
    ASSERT_TRUE(off && off->status == 200);
    EXPECT_FALSE(fill(2, "rewarded"));
    ASSERT_TRUE(client.Post("/control/fill?provider=0&on=1"));
    EXPECT_TRUE(fill(0, "interstitial"));
}

TEST_F(AdServerTest, bad_requests_are_refused_with_a_reason) {
    for (const char* path : {"/fill?provider=4&kind=rewarded", "/fill?provider=x&kind=rewarded",
                             "/fill?provider=1&kind=banner", "/fill"}) {
        SCOPED_TRACE(path);
        auto r = Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_FALSE(r->body.empty());
    }
    httplib::Client client("127.0.0.1", server.port());
    auto r = client.Post("/control/fill?provider=1&on=yes");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
}

TEST_F(AdServerTest, serves_the_remote_configuration_and_the_probe) {
    auto config = Get("/config");
    ASSERT_TRUE(config);
    EXPECT_EQ(nlohmann::json::parse(config->body),
              nlohmann::json::parse(R"({"AdPriority0": 2, "LN_promotion": true})"));
    auto ping = Get("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
}

TEST_F(AdServerTest, faults_in_the_file_are_logged_by_pointer_and_skipped) {
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/7: expected a provider 0 to 3; skipped"));
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/3/video:"));
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/3/rewarded:"));
    EXPECT_TRUE(log.Contains("ads.json: /cards/2:"));
    const AdBook broken = AdBook::Parse("[1, 2", "broken.json");
    EXPECT_TRUE(log.Contains("broken.json: not a JSON object; the ad server fills nothing"));
    EXPECT_TRUE(broken.cards.empty());
}
}  // namespace
