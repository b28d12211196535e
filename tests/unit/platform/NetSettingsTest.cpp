/*
 * Checks how NetSettings takes its fields from JSON text and reports what it refuses. Apply
 * changes an existing object, so a field that is refused or not mentioned keeps its earlier value;
 * Load lets the user file override the shipped one in the same way. A captured log holds the error
 * lines, which name the file and the path of the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/NetSettings.h"
#include "support/TempFolder.h"

namespace {
// Gives the failure message every captured line, so a mismatch shows what was logged instead.
std::string Joined(const Log::Capture& capture) {
    std::string text;
    for (const Log::Line& line : capture.Lines()) text += line.text + "\n";
    return text;
}

TEST(NetSettings, each_bad_field_is_one_line_and_keeps_the_earlier_value) {
    struct Case {
        std::string text;
        std::string line;  // expected error line
    } cases[] = {
        {R"({"network": {"adServer": 7}})", "user.json: /network/adServer: expected a text"},
        {R"({"network": {"adServer": "http://example.com"}})",
         "user.json: /network/adServer: expected \"local\", \"none\" or an https://"},
        {R"({"network": {"adServerFile": "../../etc/passwd"}})",
         "user.json: /network/adServerFile: expected a file name inside the data folder"},
        {R"({"network": {"reachabilitySeconds": 1e308}})",
         "user.json: /network/reachabilitySeconds: must be from 0 to 3600"},
        {R"({"network": {"requestTimeoutSeconds": -1}})",
         "user.json: /network/requestTimeoutSeconds: must not be negative"},
        {R"({"network": {"requestTimeoutSeconds": 1e400}})",
         "user.json: /network/requestTimeoutSeconds: not a finite number"},
        {R"({"network": []})", "user.json: /network: expected an object"},
        {R"({"ads": {"bannerSize": 5}})", "user.json: /ads/bannerSize: must be from 0 to 4"},
        {R"({"ads": {"bannerPosition": "top"}})",
         "user.json: /ads/bannerPosition: expected a whole number"},
        {R"({"ads": {"eventSdkKey": ["k"]}})", "user.json: /ads/eventSdkKey: expected a text"},
        {R"({"network": {"adServer": "none")", "user.json: /network/adServer: not valid JSON"},
        {std::string(100, '{'), "user.json: /: not valid JSON"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because the last two cases are 100 and 200 brackets long.
        SCOPED_TRACE(c.text.substr(0, 60));
        Log::Capture capture;
        NetSettings settings;
        // These two values differ from the defaults, so a refused field that was reset rather than
        // kept would show: adServer would go back to "local".
        settings.adServer = "none";
        settings.ids["eventSdkKey"] = "earlier";
        NetSettings::Apply(c.text, "user.json", settings);
        EXPECT_TRUE(capture.Contains(c.line)) << Joined(capture);
        // Every case checks all these fields, so an error in one that disturbed another is caught
        // as well.
        EXPECT_EQ(settings.adServer, "none");
        EXPECT_EQ(settings.adServerFile, "ads.json");
        EXPECT_EQ(settings.reachabilitySeconds, 5.0f);
        EXPECT_EQ(settings.requestTimeoutSeconds, 8.0f);
        EXPECT_EQ(settings.bannerPosition, 0);
        EXPECT_EQ(settings.bannerSize, 0);
        EXPECT_EQ(settings.Id("eventSdkKey"), "earlier");
    }
}

TEST(NetSettings, an_account_key_is_never_written_to_the_log_even_when_refused) {
    Log::Capture capture;
    NetSettings settings;
    // In the raw literal, \n is two characters that JSON turns into a real line break, so the
    // value is refused for not being on one line.
    NetSettings::Apply(
        R"({"ads": {"placementAppId": "s3cret\nline", "adAppId": "fine", "typo": 1}})", "user.json",
        settings);
    EXPECT_TRUE(capture.Contains("user.json: /ads/placementAppId: expected a text on one line"));
    EXPECT_TRUE(capture.Contains("user.json: /ads/typo: unknown key"));
    // The error gives the path of the field but not its value, unlike a range error such as "(is
    // 9)" in the next test.
    EXPECT_FALSE(capture.Contains("s3cret"));
    // An id without a value reads as empty text. The refusal does not stop the valid field beside
    // it from being taken.
    EXPECT_EQ(settings.Id("placementAppId"), "");
    EXPECT_EQ(settings.Id("adAppId"), "fine");
}

TEST(NetSettings, the_user_file_overrides_the_shipped_one_field_by_field) {
    TempFolder temp;
    std::ofstream(temp / "shipped.json")
        << R"({"store": {"host": "x"}, "network": {"adServer": "local", "requestTimeoutSeconds": 3},
              "ads": {"adAppId": "shipped", "bannerSize": 2}})";
    std::ofstream(temp / "user.json")
        << R"({"network": {"adServer": "none"}, "ads": {"bannerSize": 9}})";
    Log::Capture capture;
    const NetSettings s = NetSettings::Load(temp / "shipped.json", temp / "user.json");
    // Three outcomes meet here: adServer is overridden, the timeout and adAppId are not mentioned
    // by the user file and stay, and the refused bannerSize of 9 leaves the shipped 2.
    EXPECT_EQ(s.adServer, "none");
    EXPECT_EQ(s.requestTimeoutSeconds, 3.0f);
    EXPECT_EQ(s.Id("adAppId"), "shipped");
    EXPECT_EQ(s.bannerSize, 2);
    EXPECT_TRUE(capture.Contains("user.json: /ads/bannerSize: must be from 0 to 4 (is 9)"));
    // Counted before the next Load, which adds lines to the same capture.
    EXPECT_EQ(capture.Lines().size(), 1u);  // the store section is another reader's

    // With neither file present the built-in values stand. The two names differ, so the line
    // checked below can only be about the shipped file.
    const NetSettings none = NetSettings::Load(temp / "absent.json", temp / "absent2.json");
    EXPECT_EQ(none.adServer, "local");
    EXPECT_TRUE(capture.Contains("absent.json: cannot be read"));
}
}  // namespace
