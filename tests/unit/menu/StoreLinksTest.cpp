// Store page addresses from the settings files, and handing them to the desktop safely.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"

namespace {
TEST(StoreLinks, pages_are_built_from_the_settings_with_the_value_encoded) {
    // The name holds characters that would break a query: a bare & would start a new parameter.
    // The ä becomes two escapes because its UTF-8 form has two bytes.
    StoreSettings s{"store.example.com", "com.breachline.game", "Breach & Co/ä"};
    EXPECT_EQ(StoreLinks::AppDetailsUrl(s),
              "https://store.example.com/store/apps/details?id=com.breachline.game");
    EXPECT_EQ(StoreLinks::DeveloperUrl(s),
              "https://store.example.com/store/apps/developer?id=Breach%20%26%20Co%2F%C3%A4");
    // With no host, or no value for the query, the result is empty rather than half an address.
    EXPECT_EQ(StoreLinks::AppDetailsUrl({"", "com.x", "P"}), "");
    EXPECT_EQ(StoreLinks::DeveloperUrl({"h.example", "com.x", ""}), "");
}

TEST(StoreLinks, user_file_overrides_field_by_field_and_bad_values_keep_the_earlier_one) {
    TempFolder folder;
    // The unrelated "ads" entry is there to show that its value does not reach the log.
    const auto shipped = folder.Write("shipped.json", R"({"ads": {"key": "s3cret"},
        "store": {"host": "store.example.com", "applicationId": "com.game", "publisherName": "Studio"}})");
    // One good field and two bad ones. The host, port included, replaces the shipped one, while
    // the rejected id and the number given as a name leave the shipped values standing.
    const auto user = folder.Write("user.json", R"({"store": {"host": "mirror.example.org:8443",
        "applicationId": "com.game; rm -rf /", "publisherName": 7}})");
    Log::Capture log;
    const StoreSettings s = StoreLinks::Load(shipped, user);
    EXPECT_EQ(s.host, "mirror.example.org:8443");
    EXPECT_EQ(s.applicationId, "com.game");
    EXPECT_EQ(s.publisherName, "Studio");
    EXPECT_TRUE(log.Contains("user.json: /store/applicationId: expected a package id"));
    EXPECT_TRUE(log.Contains("user.json: /store/publisherName: expected a text"));
    EXPECT_FALSE(log.Contains("rm -rf")) << "values are never logged";
    EXPECT_FALSE(log.Contains("s3cret"));
    // No user file is normal; a missing shipped file is reported.
    log.Clear();
    EXPECT_TRUE(StoreLinks::Load(shipped, folder.path() / "none.json").complete());
    EXPECT_FALSE(log.Contains("none.json"));
    // With neither file there are no values to fall back on, so the settings are incomplete.
    EXPECT_FALSE(
        StoreLinks::Load(folder.path() / "gone.json", folder.path() / "none.json").complete());
    EXPECT_TRUE(log.Contains("gone.json: cannot be read"));
}

TEST(StoreLinks, shipped_settings_make_both_links) {
    // The user path does not exist, so settings on the machine running the test cannot affect the
    // result.
    const StoreSettings s =
        StoreLinks::Load(StoreLinks::ShippedFile(), "/nonexistent/settings.json");
    EXPECT_TRUE(s.complete());
    EXPECT_TRUE(LinkOpener::IsSafeUrl(StoreLinks::AppDetailsUrl(s)));
    EXPECT_TRUE(LinkOpener::IsSafeUrl(StoreLinks::DeveloperUrl(s)));
}

TEST(LinkOpener, only_plain_https_addresses_are_handed_over) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The address must begin with https and go on to a host, so a leading dash and a bare scheme
    // fail. A space, quote, backtick or line break anywhere also fails, while $ and parentheses
    // pass because URLs may contain them.
    for (const Case c :
         {Case{"https://store.example.com/store/apps/details?id=com.x", true},
          Case{"https://h.example/a?id=Breach%20Studio&x=1#top", true},
          Case{"http://store.example.com/", false}, Case{"file:///etc/passwd", false},
          Case{"https://a.example/$(reboot)", true},  // plain URL characters
          Case{"https://a.example/ b", false}, Case{"https://a.example/\"x\"", false},
          Case{"https://a.example/`id`", false}, Case{"https://a.example/\nx", false},
          Case{"-https://a.example/", false}, Case{"https://", false}}) {
        EXPECT_EQ(LinkOpener::IsSafeUrl(c.url), c.safe) << c.url;
    }
    // Set before the first Open, so that the accepted address shows up as a log line.
    LinkOpener::SetMode(LinkOpener::Mode::LogOnly);
    // The count is shared by the whole process, so the test compares against its value here rather
    // than zero.
    const int before = LinkOpener::openedCount();
    Log::Capture log;
    EXPECT_TRUE(LinkOpener::Open("https://store.example.com/store/apps/details?id=com.x"));
    EXPECT_TRUE(log.Contains("link: https://store.example.com/store/apps/details?id=com.x"));
    EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
    // Two calls, one counted: the refused address changes neither the count nor the last opened
    // one.
    EXPECT_EQ(LinkOpener::openedCount(), before + 1);
    EXPECT_EQ(LinkOpener::lastOpened(), "https://store.example.com/store/apps/details?id=com.x");
}
}  // namespace
