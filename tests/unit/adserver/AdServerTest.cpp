// The local ad server over real HTTP: fills dealt by rate, switched by the control path, the
// cards' pictures, the remote configuration, refused requests, and faults in its file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "adserver/AdServer.h"
#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdCreative.h"

namespace {
// One book serves all the tests on AdServerTest: usable rates, cards and configuration stand
// beside deliberate faults, namely provider 7, the kind "video", a rate of 3 and a card without a
// title. The fixture parses it and starts a server, the tests send real HTTP requests, and
// AdCreative reads the fills back as the game's side would. The faults must cost only their own
// entries, which leaves two cards to deal. AdPictureTest works from a book on disk instead, since
// pictures are looked up beside the file.
constexpr const char* kBook = R"({
  "remoteConfig": {"AdPriority0": 2, "LN_promotion": true},
  "fillRates": {"1": {"interstitial": 0.5}, "2": {"rewarded": 1.0}, "7": {"rewarded": 1},
                "3": {"video": 1, "rewarded": 3}},
  "cards": [{"title": "One", "colour": "#102030"}, {"title": "Two"}, {"body": "no title"}],
  "rewardedSeconds": 4, "reward": {"amount": 2, "currency": "coins"}})";

class AdServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_GT(server.Start(), 0); }
    // The result is false only when no reply came; a refusal with status 400 still counts as a
    // reply. Callers therefore check the result before they read its status or body.
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", server.port());
        return client.Get(path.c_str());
    }
    // Must stay declared before server: members are built in order, and the faults in kBook are
    // logged while the server's book is parsed.
    Log::Capture log;
    AdServer server{AdBook::Parse(kBook, "ads.json")};
};

TEST_F(AdServerTest, fills_follow_the_rates_and_the_control_switch) {
    // Gives an empty result when the server has no ad to show, which is still a 200 reply that
    // parses without faults. Uses EXPECT because ASSERT cannot return from a function with a
    // value, hence also the guard for a missing reply.
    auto fill = [&](int provider, const char* kind) {
        auto r = Get("/fill?provider=" + std::to_string(provider) + "&kind=" + kind +
                     "&location=Static");
        EXPECT_TRUE(r && r->status == 200);
        JsonReport report("fill");
        auto ad = AdCreative::ParseFill(r ? r->body : "", report);
        EXPECT_EQ(report.faultCount(), 0);
        return ad;
    };
    // Half the requests, dealt evenly.
    int filled = 0;
    // A rate of 0.5 over 6 requests must give exactly 3 fills; chance alone would not give a fixed
    // count.
    for (int i = 0; i < 6; ++i) filled += fill(1, "interstitial") ? 1 : 0;
    EXPECT_EQ(filled, 3);
    // The cards take turns and carry the file's timing and reward.
    auto first = fill(2, "rewarded");
    ASSERT_TRUE(first);
    // Either card may come first, as the fills above may have moved the turn. With two usable
    // cards, the next fill must be the other one.
    EXPECT_TRUE(first->title == "One" || first->title == "Two");
    EXPECT_FLOAT_EQ(first->seconds, 4.0f);
    EXPECT_EQ(first->rewardAmount, 2);
    auto second = fill(2, "rewarded");
    ASSERT_TRUE(second);
    EXPECT_NE(second->title, first->title);
    EXPECT_FALSE(fill(2, "interstitial"));  // not listed: never fills

    httplib::Client client("127.0.0.1", server.port());
    // Provider 2 fills every rewarded request by its rate of 1.0, so an empty fill afterwards can
    // only come from the switch.
    auto off = client.Post("/control/fill?provider=2&on=0");
    ASSERT_TRUE(off && off->status == 200);
    EXPECT_FALSE(fill(2, "rewarded"));
    // Provider 0 has no rates in the book, so this shows that switching on works without any.
    ASSERT_TRUE(client.Post("/control/fill?provider=0&on=1"));
    EXPECT_TRUE(fill(0, "interstitial"));
}

TEST_F(AdServerTest, bad_requests_are_refused_with_a_reason) {
    // In order: a provider above 3, one that is not a number, an unknown kind, and no parameters
    // at all.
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
    // Compared as parsed JSON, so the order of keys and the spacing in the reply do not matter.
    EXPECT_EQ(nlohmann::json::parse(config->body),
              nlohmann::json::parse(R"({"AdPriority0": 2, "LN_promotion": true})"));
    auto ping = Get("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
}

TEST_F(AdServerTest, faults_in_the_file_are_logged_by_pointer_and_skipped) {
    // These lines were logged while the fixture was built, before the test body began. Indexes in
    // the pointers count from 0, so /cards/2 is the third card.
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/7: expected a provider 0 to 3; left out"));
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/3/video: unknown key"));
    EXPECT_TRUE(log.Contains("ads.json: /fillRates/3/rewarded: must be from 0 to 1 (is 3)"));
    EXPECT_TRUE(log.Contains("ads.json: /cards/2/title: missing"));

    struct Case {
        const char* text;
        const char* line;  // one fault line the book must log
    };
    // The texts are raw literals, so the \n in the first card's title reaches the JSON parser as
    // an escape and becomes a real line break there.
    const Case cases[] = {
        {"[1, 2", "broken.json: /2: not valid JSON"},
        {R"({"cards": [{"title": "a\nb"}]})", "/cards/0/title: expected a text on one line"},
        {R"({"cards": [{"title": "x", "colour": "red"}]})", "/cards/0/colour: expected a colour"},
        {R"({"cards": [{"title": "x", "picture": "../prefs.db"}]})", "/cards/0/picture: expected"},
        {R"({"remoteConfig": {"AdPriority0": 1.5}})", "/remoteConfig/AdPriority0: expected"},
        {R"({"reward": {"amount": 1, "currency": "a|b"}})", "/reward/currency: must not hold"},
        {R"({"rewardedSeconds": 0.1})", "/rewardedSeconds: must be from 0.5 to 60"},
        {R"({"cardz": []})", "/cardz: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so that a line logged for an earlier one cannot satisfy
        // this check.
        Log::Capture lines;
        const AdBook book = AdBook::Parse(c.text, "broken.json");
        EXPECT_TRUE(lines.Contains(c.line));
        // A fault in a card's colour or picture name drops the whole card, even though its title
        // is good.
        EXPECT_TRUE(book.cards.empty());
        EXPECT_TRUE(book.remoteConfig.empty());
        EXPECT_EQ(book.rewardCurrency, "coins");
        // A value out of range falls back to the default: 0.1 becomes 5 and is not raised to the
        // lower limit of 0.5.
        EXPECT_EQ(book.rewardedSeconds, 5.0);
    }
}

// A book on disk with its picture folder beside it.
class AdPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("bl-adbook-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / AdBook::kPictureFolder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The stream is a temporary, so the file is written and closed when the statement ends. Its
    // folder must exist already, because a stream does not create one.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::filesystem::path folder;
};

TEST_F(AdPictureTest, serves_the_pictures_its_cards_name_and_nothing_else) {
    // Only the leading signature is that of a PNG. The rest is plain text, so acceptance rests on
    // the first bytes and not on a picture that decodes.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture";
    Write("ads/one.png", png);
    Write("ads/unlisted.png", png);
    // The name ends in .png but the bytes do not match, so the name alone must not be enough.
    Write("ads/fake.png", "GIF89a");
    Write("secret.txt", "not for the network");
    Write("ads.json", R"({"cards": [{"title": "One", "picture": "one.png"},
                                    {"title": "Two", "picture": "gone.png"},
                                    {"title": "Three", "picture": "fake.png"}],
                         "fillRates": {"0": {"interstitial": 1}}})");
    // Has to exist before the load, which is when missing and unsuitable pictures are reported.
    Log::Capture log;
    AdServer server(AdBook::Load(folder / "ads.json"));
    EXPECT_TRUE(log.Contains("ads.json: /cards/1/picture: ads/gone.png is missing"));
    EXPECT_TRUE(log.Contains("ads.json: /cards/2/picture: ads/fake.png is not a PNG file"));
    ASSERT_GT(server.Start(), 0);
    httplib::Client client("127.0.0.1", server.port());

    // Each card names its picture only when the server has it; the rest show their colour.
    std::vector<std::string> pictures;
    // At a rate of 1, three requests deal the three cards once each, in the order of the file. A
    // card whose picture is missing or unsuitable stays in the turn with an empty picture.
    for (int i = 0; i < 3; ++i) {
        auto r = client.Get("/fill?provider=0&kind=interstitial");
        ASSERT_TRUE(r && r->status == 200);
        JsonReport report("fill");
        auto ad = AdCreative::ParseFill(r->body, report);
        ASSERT_TRUE(ad);
        pictures.push_back(ad->picture);
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"/pictures/one.png", "", ""}));
    auto picture = client.Get("/pictures/one.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, png);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // Covers a good file that no card names, the two pictures refused at load, and attempts to
    // reach files outside the picture folder, with the slash both encoded and plain.
    for (const char* path :
         {"/pictures/unlisted.png", "/pictures/gone.png", "/pictures/fake.png",
          "/pictures/..%2Fsecret.txt", "/pictures/../secret.txt", "/secret.txt", "/ads.json"}) {
        SCOPED_TRACE(path);
        auto r = client.Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
        EXPECT_EQ(r->body.find("not for the network"), std::string::npos);
    }
}
}  // namespace
