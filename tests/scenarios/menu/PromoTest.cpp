// The main menu's promotion card against a real feed server on 127.0.0.1: first download,
// the cache and its version rule, icon replacement, the self-promotion rule, failures that keep
// the cache, and the store links the buttons open.
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/LinkOpener.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/SelfCrossPromoUtils.h"
#include "game/promo/SelfCrossPromotionHandler.h"
#include "support/LocalHttpServer.h"

namespace {
using namespace std::chrono_literals;

// Runs the promotion card inside the real menu while a local server hands out the descriptor and
// icons, then checks the cached files, the run state, the log and the number of requests. Serve
// sets the server's next answer and Cache writes what an earlier run would have left, so both come
// before OpenAndSettle, which loads the menu and steps its frames. The server answers on its own
// thread, so the descriptor, the mode and the counters are shared with the test under one mutex.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces the whole file. The stream is a temporary, so it is closed when the statement ends and
// the bytes can be read back as soon as the method returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PromoTest : public MenuFixture {
  protected:
    // How the server answers a request for the descriptor; icon requests do not look at it. Slow
    // sends the normal descriptor, only late.
    enum class Mode { Ok, NotFound, ServerError, Slow, Malformed };

    void SetUp() override {
        MenuFixture::SetUp();
        // The flag is static and outlives a test, so it is cleared to let each test begin as a
        // first start would.
        SelfCrossPromotionHandler::_updatesChecked = false;
        Http::Instance().SetWaitForReplies(true);
        icon_ =
            ReadFile(std::filesystem::path(BREACHLINE_SOURCE_DIR) / "data/promo/icons/lantern.png");
        // ReadFile gives an empty string for a file it cannot open, so a wrong path stops here
        // instead of serving empty icons.
        ASSERT_FALSE(icon_.empty());
        auto& s = local_.server();
        s.Get("/feed.json", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex_);
            // Counted before the mode is looked at, so refused and failed requests are included.
            ++descriptorRequests_;
            switch (mode_) {
                case Mode::NotFound:
                    r.status = 404;
                    return;
                case Mode::ServerError:
                    r.status = 500;
                    return;
                case Mode::Slow:
                    // Longer than the 0.3 s limit that the failure test writes to its settings.
                    // The lock is held during the sleep, so a Serve for the next case waits until
                    // this late answer is finished.
                    std::this_thread::sleep_for(800ms);
                    break;
                case Mode::Malformed:
                    // The text breaks off in the middle of a key. Its version 9 is above the
                    // cached 3, so it is the parse error and not the version rule that must keep
                    // the cache.
                    r.set_content("{\"Version\": 9, \"AppsList-", "text/plain");
                    return;
                case Mode::Ok:
                    break;
            }
            r.set_content(descriptor_, "application/json");
        });
        // The number in the path only has to be digits: each icon gets the same picture, and tests
        // tell icons apart by file name and request count.
        s.Get(R"(/icon/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex_);
            ++iconRequests_;
            r.set_content(icon_, "image/png");
        });
        // The routes are registered before the server starts, and the feed address is pointed at
        // it only once it runs.
        ASSERT_TRUE(local_.Start());
        ASSERT_TRUE(PromoSettings::SetUrlOverride(local_.Url("/feed.json")));
    }
    void TearDown() override {
        // The address override and the reply mode are not part of the fixture object, so they are
        // put back here or they would carry over into later tests.
        PromoSettings::ClearUrlOverride();
        Http::Instance().SetWaitForReplies(false);
        MenuFixture::TearDown();
    }

    // A descriptor of `count` items whose store ids are app0, app1, ... (or the given ids).
    std::string Descriptor(int version, int count, std::vector<std::string> ids = {}) {
        std::string items;
        for (int i = 0; i < count; ++i) {
            // Given ids go to the first items and the rest are numbered: three items with one id
            // get that id, then com.maker.app1 and com.maker.app2. Ids are pasted in unescaped, so
            // they must hold no quote or backslash.
            const std::string id =
                i < static_cast<int>(ids.size()) ? ids[i] : "com.maker.app" + std::to_string(i);
            items += (i ? "," : "") + std::string("{\"AppTitle\": \"App ") + std::to_string(i) +
                     "\", \"IconUrl\": \"" + local_.Url("/icon/" + std::to_string(i) + ".png") +
                     "\", \"Id\": \"" + id + "\"}";
        }
        return "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [" + items +
               "], \"AppsList-iOS\": []}";
    }
    void Serve(const std::string& descriptor, Mode mode = Mode::Ok) {
        // Text and mode change under one lock, so a request cannot see the new descriptor with the
        // old mode. Leaving the mode out also ends an earlier failure mode.
        std::lock_guard lock(mutex_);
        descriptor_ = descriptor;
        mode_ = mode;
    }
    // A cache as an earlier run left it: the descriptor and an icon for each of its items.
    void Cache(const std::string& descriptor, int icons) {
        // The icon count is separate from the items in the descriptor, so a test can leave icons
        // out by passing 0. Icon files beyond the count are not removed.
        WriteFile(folder_ / SelfCrossPromoUtils::kDescriptorFile, descriptor);
        for (int i = 0; i < icons; ++i)
            WriteFile(folder_ / ("SelfCrossPromo_" + std::to_string(i) + ".png"), icon_);
    }
    std::string Cached() { return ReadFile(folder_ / SelfCrossPromoUtils::kDescriptorFile); }
    bool IconFile(int i) {
        return std::filesystem::exists(folder_ / ("SelfCrossPromo_" + std::to_string(i) + ".png"));
    }
    // Opens the menu and lets every download of the feed arrive (one reply a frame).
    void OpenAndSettle() {
        Open();
        // The largest download here is a descriptor with three icons, four replies in all, so
        // twelve frames leave room to spare.
        Frames(12);
    }
    int IconRequests() {
        std::lock_guard lock(mutex_);
        return iconRequests_;
    }
    int DescriptorRequests() {
        std::lock_guard lock(mutex_);
        return descriptorRequests_;
    }

    LocalHttpServer local_;
    std::mutex mutex_;
    std::string descriptor_, icon_;
    Mode mode_ = Mode::Ok;
    int iconRequests_ = 0, descriptorRequests_ = 0;
};

TEST_F(PromoTest, first_start_downloads_caches_shows_and_one_click_opens_one_page) {
    const std::string text = Descriptor(2, 3);
    Serve(text);
    Log::Capture log;
    OpenAndSettle();
    EXPECT_TRUE(log.Contains("SelfCrossPromo: Descriptor downloaded"));
    EXPECT_TRUE(log.Contains("SelfCrossPromo: First time file load"));
    EXPECT_TRUE(log.Contains("SelfCrossPromo: data path: "));
    // The cache must hold the descriptor byte for byte as it was served, not a rewritten form.
    EXPECT_EQ(Cached(), text);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IconFile(i)) << i;
    EXPECT_EQ(Get("promo.version"), "2");
    EXPECT_EQ(Get("promo.count"), "3");
    EXPECT_EQ(Get("promo.shown"), "true");
    const std::string id = Get("promo.id");
    // A search that may only match at position 0 is a prefix test: it returns 0 when the id starts
    // with this text.
    EXPECT_EQ(id.rfind("com.maker.app", 0), 0u) << id;
    // The item shown is not fixed, so the title is worked out from its id. The prefix has 13
    // characters, so com.maker.app2 leaves 2 and the title must be App 2.
    EXPECT_EQ(TextOf("PromoTitle"), "App " + id.substr(13));

    // A newer descriptor replaces the buttons' action instead of adding a second one.
    Serve(Descriptor(3, 3));
    Script("promo refresh");
    Frames(6);
    EXPECT_EQ(Get("promo.version"), "3");
    // Taken after the refresh, so a handler left over from the first descriptor would show up as
    // two pages for one press.
    const int before = LinkOpener::openedCount();
    Press("PlayBtn");
    EXPECT_EQ(LinkOpener::openedCount(), before + 1);
    EXPECT_EQ(LinkOpener::lastOpened(),
              "https://store.example.com/store/apps/details?id=" + Get("promo.id"));
    Press("OkBtn");
    EXPECT_EQ(LinkOpener::openedCount(), before + 2);
}

TEST_F(PromoTest, an_equal_version_writes_nothing) {
    const std::string cached = Descriptor(3, 2);
    Cache(cached, 2);
    // Same version as the cache but four items instead of two, so a wrong replacement would show
    // in the count, the icon files and the cached text.
    Serve(Descriptor(3, 4));
    Log::Capture log;
    OpenAndSettle();
    EXPECT_TRUE(log.Contains("SelfCrossPromo: Downloaded version is not new."));
    // One request proves that the check took place, so the unchanged cache is not just the result
    // of never asking.
    EXPECT_EQ(DescriptorRequests(), 1);
    EXPECT_EQ(IconRequests(), 0);
    EXPECT_EQ(Cached(), cached);
    EXPECT_FALSE(IconFile(2));
    EXPECT_EQ(Get("promo.count"), "2");
    EXPECT_EQ(Get("promo.shown"), "true");
}

TEST_F(PromoTest, a_newer_version_with_fewer_items_drops_their_icons_and_fetches_the_rest_again) {
    Cache(Descriptor(3, 5), 5);
    const std::string newer = Descriptor(4, 3);
    Serve(newer);
    OpenAndSettle();
    EXPECT_EQ(IconRequests(), 3);  // the cached icons were used first, then all replaced
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IconFile(i)) << i;
    // Items 3 and 4 are not in the new list, so their old icon files must go too.
    EXPECT_FALSE(IconFile(3));
    EXPECT_FALSE(IconFile(4));
    EXPECT_EQ(Cached(), newer);
    EXPECT_EQ(Get("promo.version"), "4");
    EXPECT_EQ(Get("promo.count"), "3");
}

TEST_F(PromoTest, the_game_never_shows_itself_but_its_buttons_open_its_own_page) {
    // The game's own id is the only item, so there is no other one to pick. The item is still
    // selected and its buttons work; only the card counts as not shown.
    Serve(Descriptor(1, 1, {"com.breachline.game"}));
    OpenAndSettle();
    EXPECT_EQ(Get("promo.id"), "com.breachline.game");
    EXPECT_EQ(Get("promo.shown"), "false");
    ASSERT_TRUE(Shown("PlayBtn"));
    Press("PlayBtn");
    EXPECT_EQ(LinkOpener::lastOpened(),
              "https://store.example.com/store/apps/details?id=com.breachline.game");
}

TEST_F(PromoTest, failed_downloads_keep_the_cache_and_log_why) {
    struct Case {
        Mode mode;
        bool serverDown;
        const char* line;
    };
    const Case cases[] = {
        {Mode::Ok, true, "SelfCrossPromo: WWW error: "},
        {Mode::NotFound, false, "SelfCrossPromo: WWW error: HTTP 404"},
        {Mode::ServerError, false, "SelfCrossPromo: WWW error: HTTP 500"},
        {Mode::Slow, false, "SelfCrossPromo: WWW error: "},
        {Mode::Malformed, false, "SelfCrossPromo: Error parsing downloaded descriptor file"},
    };
    // The cached version is 3 and the descriptor set below is 7, so the version rule would accept
    // it; only the failed download can keep the cache.
    const std::string cached = Descriptor(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Cache(cached, 2);
        Serve(Descriptor(7, 1), c.mode);
        // Cleared for each case, since the menu opened by the case before belongs to the same run.
        SelfCrossPromotionHandler::_updatesChecked = false;
        if (c.serverDown) {
            // This address bypasses the test server, so the mode of this case plays no part. The
            // override is put back at the end of the pass for the next case.
            ASSERT_TRUE(PromoSettings::SetUrlOverride("http://127.0.0.1:1/feed"));
        }
        WriteFile(folder_ / "settings.json", R"({"promo": {"timeoutSeconds": 0.3}})");
        // A new capture for each case, so a line logged by the case before cannot satisfy this
        // one.
        Log::Capture log;
        OpenAndSettle();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(Cached(), cached);
        EXPECT_TRUE(IconFile(1));
        EXPECT_EQ(Get("promo.version"), "3");
        EXPECT_EQ(Get("promo.shown"), "true");
        ASSERT_TRUE(PromoSettings::SetUrlOverride(local_.Url("/feed.json")));
    }
}

TEST_F(PromoTest, an_unreadable_cache_is_replaced_by_a_download) {
    Cache("{\"Version\": 3, \"AppsList-Andr", 0);
    // Version 1 is below the 3 in the broken text, yet it must be taken: a cache that cannot be
    // parsed has no version to compare with.
    const std::string text = Descriptor(1, 2);
    Serve(text);
    Log::Capture log;
    OpenAndSettle();
    EXPECT_TRUE(log.Contains("SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(log.Contains("SelfCrossPromo: desciptor is NULL"));
    EXPECT_EQ(Cached(), text);
    EXPECT_EQ(Get("promo.version"), "1");
    EXPECT_EQ(Get("promo.shown"), "true");
}

TEST_F(PromoTest, refused_items_are_left_out_and_an_empty_list_hides_the_card) {
    std::string text = Descriptor(1, 3, {"bad&id=evil", "com.maker.good", "com.maker.file"});
    const std::string fileUrl = local_.Url("/icon/2.png");
    // The address is built by the same call that Descriptor uses, so the search finds it; if that
    // ever differed, replace would throw.
    text.replace(text.find(fileUrl), fileUrl.size(), "file:///etc/passwd");
    Serve(text);
    Log::Capture log;
    OpenAndSettle();
    // Refusals are logged with the item's place in the list, counted from 0. Items 0 and 2 are
    // refused for different fields, which leaves only item 1.
    EXPECT_TRUE(log.Contains("/AppsList-Android/0/Id"));
    EXPECT_TRUE(log.Contains("/AppsList-Android/2/IconUrl"));
    EXPECT_EQ(Get("promo.count"), "1");
    EXPECT_EQ(Get("promo.id"), "com.maker.good");

    // The version has to rise from 1 to 2, or the empty list would be dropped as not new.
    Serve(Descriptor(2, 0));
    // Cleared so that the count below covers the refresh alone; the message must come once, not on
    // each of the four frames.
    log.Clear();
    Script("promo refresh");
    Frames(4);
    EXPECT_EQ(Get("promo.count"), "0");
    EXPECT_EQ(Get("promo.shown"), "false");
    EXPECT_FALSE(Shown("PlayBtn"));
    EXPECT_EQ(log.Count("the panel is hidden"), 1u);
}

TEST_F(PromoTest, a_bad_icon_file_shows_no_icon) {
    // Cached and served versions are both 5, so no download replaces the bad icon file written
    // next.
    Cache(Descriptor(5, 1), 0);
    WriteFile(folder_ / "SelfCrossPromo_0.png", "not a picture at all");
    Serve(Descriptor(5, 1));
    Log::Capture log;
    OpenAndSettle();
    EXPECT_EQ(log.Count("SelfCrossPromo_0.png: not a PNG image"), 1u);
    EXPECT_EQ(Get("promo.shown"), "false");
    EXPECT_TRUE(Shown("PlayBtn"));
}
}  // namespace
