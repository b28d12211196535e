// The game on its own in-process ad server, as a player's copy runs by default: the shipped
// pictures on the cards, every provider filled for real, the console switching fills, and the
// pictures that cannot be had.
#include <fstream>

#include "AdsFixture.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ads/AdCard.h"
#include "game/ads/Data_ZK.h"
#include "game/menu/WatchVideoStore.h"

namespace {
constexpr const char* kBook = R"({
  "remoteConfig": {"AdPriority0": 0, "AdPriority1": 1, "AdPriority2": 2, "AdPriority3": 3,
                   "AdPriority4": 4, "LN_promotion": true},
  "fillRates": {"0": {"interstitial": 1}, "1": {"interstitial": 1},
                "2": {"interstitial": 1, "rewarded": 1}, "3": {"interstitial": 1, "rewarded": 1}},
  "cards": [{"title": "Night Ops", "colour": "#1f3a68", "picture": "night_ops.png"}],
  "closeDelay": 0.5, "rewardedSeconds": 1})";

class LocalAdServerTest : public AdsFixture {
  protected:
    // The game with its own ad server on `book`: the shipped content with this book in place of
    // the shipped one (the pictures stay the shipped ones).
    void StartLocal(const std::string& book = kBook) {
        const std::filesystem::path shipped = ContentFolder::Path();
        const std::filesystem::path content = folder_ / "shipped";
        std::filesystem::create_directories(content);
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.path().filename() != "ads.json")
                std::filesystem::create_symlink(entry.path(), content / entry.path().filename());
        std::ofstream(content / "ads.json") << book;
        ContentFolder::SetOverride(content);
        ASSERT_TRUE(
            HeadlessGame::Start(folder_, R"({"adServer": "local", "requestTimeoutSeconds": 2})"));
    }
    void TearDown() override {
        ContentFolder::SetOverride({});
        AdsFixture::TearDown();
    }
    AdCard& card() { return *SceneManager::Get().FindObjectOfType<AdCard>(true); }
    WatchVideoStore& freeCoins() {
        return *SceneManager::Get().FindObjectOfType<WatchVideoStore>();
    }
    int slot1() { return prefs().GetInt("GetWatchVideo1", 0); }
    // The card's picture as drawn now: its texture's size, or 0 x 0 for a flat colour.
    std::pair<int, int> Picture() {
        const Image* picture = card().picture;
        if (!picture->sprite) return {0, 0};
        return {picture->sprite->texture()->width(), picture->sprite->texture()->height()};
    }
};

TEST_F(LocalAdServerTest, providers_0_and_1_show_the_servers_cards_with_their_pictures) {
    StartLocal();
    Launch();
    Press("btnPlay");
    Press("btnSelect");  // provider 1 is asked to request one
    Press("btnBackStore");
    Press("btnSelect");
    EXPECT_EQ(Get("ads.shown"), "1 interstitial");
    EXPECT_EQ(card().title->text, "Night Ops");
    EXPECT_EQ(Picture(), std::make_pair(384, 152));
    EXPECT_EQ(card().picture->color, glm::vec4(1.0f));  // the picture untinted
    Seconds(0.6f);
    Press("btnAdClose");

    // Provider 0 is first at the pause: its first ask caches, the walk goes on to provider 2.
    PlayYard();
    Press("btnPasue");
    EXPECT_EQ(Get("ads.shown"), "2 interstitial");
    Seconds(0.6f);
    Press("btnAdClose");
    Press("btnResume");
    Press("btnPasue");
    EXPECT_EQ(Get("ads.shown"), "0 interstitial");
    EXPECT_EQ(Picture(), std::make_pair(384, 152));
}

TEST_F(LocalAdServerTest, ads_fill_in_the_console_switches_what_the_server_fills) {
    StartLocal();
    Launch();
    EXPECT_EQ(Run("ads fill 2 off"), "ads fill 2 off");
    EXPECT_EQ(Run("ads fill 3 off"), "ads fill 3 off");
    Frames(1);
    Press("btnFreeCoins");

    // Both providers loaded a video at start, before the switch: each plays and pays once.
    for (const char* shown : {"2 rewarded", "3 rewarded"}) {
        SCOPED_TRACE(shown);
        const int before = slot1();
        Log::Capture log;
        Press("watc1");
        EXPECT_EQ(Get("ads.shown"), shown);
        Seconds(1.2f);
        EXPECT_EQ(slot1(), before + 1);
        EXPECT_EQ(log.Count("Reward Received"), 1u);
        Data_ZK::RewardedAdWatched();  // a second report of the same video
        EXPECT_EQ(slot1(), before + 1);
    }

    // Now nothing fills: the press does nothing, as the free-coins screen says of no video.
    Seconds(PlacementNetwork::kRetrySeconds + 1.0f);
    {
        Log::Capture log;
        const int shownBefore = AdNetworks::shownCount();
        Press("watc1");
        Seconds(1.2f);
        EXPECT_EQ(AdNetworks::shownCount(), shownBefore);
        EXPECT_EQ(slot1(), 2);
        EXPECT_FALSE(Shown("AdCard"));
        EXPECT_FALSE(log.Contains("Reward Received"));
        EXPECT_FALSE(log.Contains("The ad"));
    }

    // Switched on again, provider 2 loads on its next retry and plays.
    EXPECT_EQ(Run("ads fill 2 on"), "ads fill 2 on");
    ASSERT_TRUE(RunUntil([] { return AdNetworks::Placement().IsReady("rewardedVideo"); },
                         PlacementNetwork::kRetrySeconds + 2.0f));
    Press("watc1");
    EXPECT_EQ(Get("ads.shown"), "2 rewarded");
    Seconds(1.2f);
    EXPECT_EQ(slot1(), 0);  // the third video of slot 1 pays and starts the cycle again
    EXPECT_EQ(prefs().GetInt("coins", 0), freeCoins().reward[0]);
    EXPECT_EQ(Run("ads fill 5 on").rfind("ads: ", 0), 0u);  // refused with its usage
}

TEST_F(AdsFixture, a_picture_that_cannot_be_had_leaves_the_card_its_colour_and_one_log_line) {
    struct Case {
        const char* what;
        std::string bytes;  // what the server answers for the picture (empty: 404)
        const char* line;
    };
    const Case cases[] = {
        {"missing", "", "ad server: picture /pictures/gone.png: status 404"},
        {"damaged", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'),
         "texture ad card picture /pictures/gone.png: cannot read the image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetFill(1, Reply::Fill, Reply::NoFill);
        server.SetPicture("/pictures/gone.png", c.bytes);
        Log::Capture log;
        StartGame();
        Launch();
        Press("btnPlay");
        // Provider 1 shows at every second level map: the first asks it to request one.
        for (int visit = 0; visit < 4; ++visit) {
            Press("btnSelect");
            if (visit % 2 == 1) {
                EXPECT_EQ(Get("ads.shown"), "1 interstitial");
                AdCard& card = *SceneManager::Get().FindObjectOfType<AdCard>(true);
                EXPECT_EQ(card.picture->sprite, nullptr);
                EXPECT_EQ(card.picture->color,
                          glm::vec4(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
                EXPECT_EQ(card.title->text, "Test ad");
                Seconds(0.6f);
                Press("btnAdClose");
            }
            Press("btnBackStore");
        }
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_EQ(server.pictureAsks(), 1);  // a refused or damaged picture is not asked again
        HeadlessGame::Stop();
    }
}
}  // namespace
