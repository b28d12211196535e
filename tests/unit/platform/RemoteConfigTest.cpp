/*
 * Checks how a configuration reply is parsed and how values are served from a cached one. The
 * first test hands raw text to Parse and looks at the returned flag, the values and the captured
 * log. The second goes through a cache file: Configure reads it, and the getters answer from it or
 * from their fallback argument. A log capture has to exist before the call whose lines are
 * checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfig.h"
#include "support/TempFolder.h"

namespace {
std::string Joined(const Log::Capture& capture) {
    std::string text;
    for (const Log::Line& line : capture.Lines()) text += line.text + "\n";
    return text;
}

TEST(RemoteConfig, damaged_replies_are_refused_or_skipped_with_one_line_each) {
    // The brackets balance, so the text is well-formed and its trouble is the depth of 10000. The
    // expected line holds just the start of the path, which Contains can find inside a longer
    // line.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::string wide = [] {
        std::string text = "{";
        // The bound is inclusive to go one key over: with a limit of 256 this writes k0 to k256,
        // which is 257 keys.
        for (size_t i = 0; i <= RemoteConfig::kMaxKeys; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
        return text + "}";
    }();
    // A bad value skips its own key, while broken text or a broken limit refuses the whole reply.
    // So 18446744073709551615, too big for a signed 64-bit integer, is skipped, but 1e400, too big
    // for a double, refuses everything. A slash inside a key is written ~1 in the path.
    struct Case {
        std::string text;
        bool accepted;
        std::string line;  // expected error line, "" for none
    } cases[] = {
        {R"({"a": 3, "b": true})", true, ""},
        {R"({"a": 3, "b": tr)", false, "reply.json: /b: not valid JSON"},
        {"[1, 2]", false, "reply.json: /: expected an object of keys to integers or booleans"},
        {deep, false, "reply.json: /0/0/0"},
        {std::string(RemoteConfig::kMaxBytes + 1, ' '), false,
         "reply.json: /: larger than 65536 bytes"},
        {wide, false, "reply.json: /: more than 256 keys"},
        {R"({"a": 3, "f": 1.5})", true, "reply.json: /f: expected an integer or a boolean"},
        {R"({"a": 3, "big": 18446744073709551615})", true,
         "reply.json: /big: larger than a 64-bit integer"},
        {R"({"a": 3, "huge": 1e400})", false, "reply.json: /huge: not a finite number"},
        {R"({"a": 3, "x/y": []})", true, "reply.json: /x~1y: expected an integer or a boolean"},
        {"{\"a\": 3, \"" + std::string(200, 'k') + "\": 1}", true,
         "a key of 200 bytes: expected 1 to 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        Log::Capture capture;
        RemoteConfig::Values values;
        values.ints["kept"] = 7;
        ASSERT_EQ(RemoteConfig::Parse(c.text, "reply.json", values), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(values.ints.at("a"), 3);
            EXPECT_EQ(values.ints.count("kept"), 0u);  // a reply replaces every value
        } else {
            EXPECT_EQ(values.ints.at("kept"), 7);  // a refused reply changes nothing
        }
        if (c.line.empty()) {
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            EXPECT_TRUE(capture.Contains(c.line)) << Joined(capture);
        }
    }
}

TEST(RemoteConfig, the_cached_reply_serves_until_a_fetch_answers_and_a_damaged_one_is_named) {
    TempFolder temp;
    const auto cache = temp / "remote_config.json";
    std::ofstream(cache) << R"({"interstitialEvery": 4, "adsOn": false, "note": "x"})";
    Log::Capture capture;
    RemoteConfig::Configure("", cache);
    EXPECT_EQ(RemoteConfig::GetInt("interstitialEvery", 1), 4);
    EXPECT_FALSE(RemoteConfig::GetBool("adsOn", true));
    EXPECT_EQ(RemoteConfig::GetInt("missing", 9), 9);
    EXPECT_TRUE(capture.Contains(cache.string() + ": /note: expected an integer or a boolean"));

    std::ofstream(cache, std::ios::trunc) << R"({"interstitialEvery": )";
    capture.Clear();
    RemoteConfig::Configure("", cache);
    // The fallback 1 comes back, not the 4 served before, so a damaged cache also drops the values
    // of the earlier Configure.
    EXPECT_EQ(RemoteConfig::GetInt("interstitialEvery", 1), 1);
    EXPECT_TRUE(capture.Contains(cache.string() + ": /interstitialEvery: not valid JSON"));
    RemoteConfig::Reset();
}
}  // namespace
