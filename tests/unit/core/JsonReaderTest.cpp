// The validating JSON reader: every damage a file can carry ends as one fault naming the JSON
// pointer, and nothing throws or lets a bad number through.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace {
// The initial values are the defaults that must survive a damaged file. Since ok starts false, a
// text that does not parse at all also reads as a failure.
struct Tuning {
    int ammo = 30;
    float speed = 4.0f;
    uint32_t mask = 1;
    std::string name = "rifle";
    std::string mode = "auto";
    bool ok = false;
};

// Parses the text, reads the root object and then only the first gun. All steps write to the same
// report, so its fault count at the end decides ok. If parsing fails or "guns" is unusable, the
// later reads are skipped and the defaults come back.
Tuning Read(const std::string& text, JsonReport& report) {
    Tuning t;
    const auto doc = JsonText::Parse(text, report);
    if (!doc) return t;
    JsonObject root(*doc, "", report);
    if (const nlohmann::json* guns = root.Array("guns", Need::Required, 1, 4)) {
        // The gun is given its own pointer, "/guns/0", so a bad field is named in full, as in
        // "/guns/0/ammo".
        JsonObject gun((*guns)[0], JsonObject::Index(root.PathOf("guns"), 0), report);
        gun.Int("ammo", t.ammo, Need::Optional, 0, 999);
        gun.Float("speed", t.speed, Need::Optional, 0.0f, 100.0f);
        gun.Uint32("mask", t.mask, Need::Optional);
        gun.String("name", t.name, Need::Optional, 16);
        gun.Choice("mode", t.mode, Need::Optional, {"auto", "semi"});
        // Finish reports the keys nobody asked for, so it has to come after the last read.
        gun.Finish();
    }
    root.Finish();
    t.ok = report.faultCount() == 0;
    return t;
}

TEST(JsonReader, each_damage_is_one_fault_at_its_pointer_and_keeps_the_default) {
    struct Case {
        std::string text;
        const char* path;
        const char* reason;
    };
    // Numbers too big for an int, such as 1e308 or 44 digits, must end as range faults and not
    // wrap on conversion, while 1e400 overflows even a double and is not finite. Syntax errors
    // still name the place the parser had reached. The last two cases hit the limits on nesting
    // and size, which hold whatever the content is.
    const Case cases[] = {
        {R"({"guns": [{"ammo": 1e308}]})", "/guns/0/ammo", "must be from 0 to 999"},
        {R"({"guns": [{"ammo": 99999999999999999999999999999999999999999999}]})", "/guns/0/ammo",
         "must be from 0 to 999"},
        {R"({"guns": [{"ammo": -1}]})", "/guns/0/ammo", "must not be negative"},
        {R"({"guns": [{"ammo": 2.5}]})", "/guns/0/ammo", "expected a whole number"},
        {R"({"guns": [{"speed": 1e400}]})", "/guns/0/speed", "not a finite number"},
        {R"({"guns": [{"speed": NaN}]})", "/guns/0/speed", "not valid JSON"},
        {R"({"guns": [{"speed": "fast"}]})", "/guns/0/speed", "expected a number"},
        {R"({"guns": [{"mask": -1}]})", "/guns/0/mask", "must not be negative"},
        {R"({"guns": [{"name": 7}]})", "/guns/0/name", "expected a text"},
        {R"({"guns": [{"name": "a name far too long"}]})", "/guns/0/name", "longer than 16"},
        {R"({"guns": [{"mode": "burst"}]})", "/guns/0/mode", "must be one of auto, semi"},
        {R"({"guns": []})", "/guns", "must not be empty"},
        {R"({"guns": {}})", "/guns", "expected an array"},
        {R"({"guns": [7]})", "/guns/0", "expected an object"},
        {R"({})", "/guns", "missing"},
        {R"([])", "/", "expected an object"},
        {R"({"guns": [{"ammo": 3,)", "/guns/0", "not valid JSON"},
        {"\x01\xff\xfe", "/", "not valid JSON"},
        {"", "/", "not valid JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "/0/0/0/0",
         "nested deeper than 64 levels"},
        {std::string(JsonText::kMaxBytes + 1, ' '), "/", "larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        JsonReport report("probe.json");
        // The capture has to exist before Read, because faults are logged as they are found.
        Log::Capture capture;
        const Tuning t = Read(c.text, report);
        // Some cases are huge, up to one byte over the size cap, so failure messages show only the
        // first 60 characters.
        const std::string shown = c.text.substr(0, 60);
        EXPECT_FALSE(t.ok) << shown;
        EXPECT_TRUE(report.Mentions(c.path, c.reason)) << shown;
        EXPECT_TRUE(capture.Contains(std::string("probe.json: ") + c.path)) << shown;
        // The cut-off text contains "ammo": 3, yet 30 must remain: nothing is taken from a
        // document that fails to parse.
        EXPECT_EQ(t.ammo, 30) << shown;
        EXPECT_EQ(t.speed, 4.0f) << shown;
        EXPECT_EQ(t.name, "rifle") << shown;
    }
}

TEST(JsonReader, good_values_are_read_and_unknown_keys_are_notices) {
    JsonReport report("probe.json");
    // The mask is the largest 32-bit value, and speed is written as an integer to show that a
    // float field accepts one.
    const Tuning t = Read(
        R"({"guns": [{"ammo": 12, "speed": 2, "mask": 4294967295, "name": "smg", "mode": "semi",
            "amo": 3, "_note": "designers' note"}]})",
        report);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.ammo, 12);
    EXPECT_EQ(t.speed, 2.0f);
    EXPECT_EQ(t.mask, 4294967295u);
    EXPECT_EQ(t.mode, "semi");
    // Two keys are unknown, but only "amo" is noted. "_note", with its leading underscore, passes
    // without an entry.
    ASSERT_EQ(report.entries().size(), 1u);
    EXPECT_EQ(report.entries()[0].path, "/guns/0/amo");
    EXPECT_FALSE(report.entries()[0].fatal);
}

TEST(JsonReader, values_at_their_limits_are_read_and_just_past_them_are_faults_naming_them) {
    struct Case {
        const char* text;
        const char* fault;  // the pointer of the one fault, or null for a good file
    };
    // The vector limit of 5 applies to each component in both directions, so -5 passes and -5.5
    // does not. A bad component is named by its index, while a wrong length is named at the array
    // itself. 999.0 counts as a whole number and -3.5 does not, and an empty string is refused as
    // well as one of 17 bytes.
    const Case cases[] = {
        {R"({"n": -3, "f": 100, "s": "exactly 16 bytes", "v": [-5, 0, 5], "w": [5, -5]})", nullptr},
        {R"({"n": 999.0, "f": -100, "s": "a", "v": [5.0, -5.0, 0.5], "w": [0, 0.25]})", nullptr},
        {R"({"n": 1000})", "/n"},
        {R"({"n": -3.5})", "/n"},
        {R"({"f": 100.01})", "/f"},
        {R"({"f": true})", "/f"},
        {R"({"s": "seventeen bytes!!"})", "/s"},
        {R"({"s": ""})", "/s"},
        {R"({"v": [0, 0, 5.001]})", "/v/2"},
        {R"({"v": [0, "up", 0]})", "/v/1"},
        {R"({"v": [null, 0, 0]})", "/v/0"},
        {R"({"v": [0, 0]})", "/v"},
        {R"({"w": [0, -5.5]})", "/w/1"},
    };
    for (const Case& c : cases) {
        JsonReport report("limits.json");
        const auto doc = JsonText::Parse(c.text, report);
        ASSERT_TRUE(doc) << c.text;
        JsonObject o(*doc, "", report);
        // The starting values appear in none of the texts, and 9 is outside the vector limit, so
        // an overwritten target cannot go unnoticed.
        int n = 7;
        float f = 1.0f;
        std::string s = "kept";
        glm::vec3 v(9.0f);
        glm::vec2 w(9.0f);
        // The single & runs all five reads whatever the earlier ones return. With && a failed read
        // would skip the rest, leaving their keys unread when Finish looks for unknown ones.
        const bool read = o.Int("n", n, Need::Optional, -3, 999) &
                          o.Float("f", f, Need::Optional, -100.0f, 100.0f) &
                          o.String("s", s, Need::Optional, 16) &
                          o.Vec3("v", v, Need::Optional, 5.0f) &
                          o.Vec2("w", w, Need::Optional, 5.0f);
        o.Finish();
        if (!c.fault) {
            EXPECT_TRUE(read) << c.text;
            EXPECT_EQ(report.entries().size(), 0u) << c.text;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        // One entry in total also shows that absent optional keys are not reported.
        ASSERT_EQ(report.entries().size(), 1u) << c.text;
        EXPECT_EQ(report.entries()[0].path, c.fault) << c.text;
        EXPECT_EQ(n, 7) << c.text;
        EXPECT_EQ(f, 1.0f) << c.text;
        EXPECT_EQ(s, "kept") << c.text;
        EXPECT_EQ(v, glm::vec3(9.0f)) << c.text;
        EXPECT_EQ(w, glm::vec2(9.0f)) << c.text;
    }
    // The loop checks only that good values are accepted, so this part checks that they are
    // stored.
    JsonReport report("limits.json");
    const auto doc = JsonText::Parse(R"({"n": 999.0, "f": -100, "v": [5.0, -5.0, 0.5]})", report);
    JsonObject o(*doc, "", report);
    int n = 0;
    float f = 0.0f;
    glm::vec3 v(0.0f);
    o.Int("n", n, Need::Required, -3, 999);
    o.Float("f", f, Need::Required, -100.0f, 100.0f);
    o.Vec3("v", v, Need::Required, 5.0f);
    EXPECT_EQ(n, 999);
    EXPECT_EQ(f, -100.0f);
    EXPECT_EQ(v, glm::vec3(5.0f, -5.0f, 0.5f));
}

TEST(JsonReader, files_past_the_size_cap_or_missing_are_refused_before_reading) {
    TempFolder folder;
    const auto big = folder.path() / "big.json";
    std::ofstream(big) << "{}";
    // The file is grown past the cap without writing the content. It still starts with "{}", so
    // the size is what refuses it.
    std::filesystem::resize_file(big, JsonText::kMaxBytes + 1);
    JsonReport bigReport("big.json");
    EXPECT_FALSE(JsonText::ReadFile(big, bigReport));
    EXPECT_TRUE(bigReport.Mentions("/", "larger than"));
    JsonReport missing("none.json");
    EXPECT_FALSE(JsonText::ReadFile(folder.path() / "none.json", missing));
    EXPECT_TRUE(missing.Mentions("/", "cannot read"));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadFile opens it.
    std::ofstream(folder.path() / "ok.json") << R"({"a": 1})";
    JsonReport ok("ok.json");
    EXPECT_TRUE(JsonText::ReadFile(folder.path() / "ok.json", ok));
    EXPECT_EQ(ok.faultCount(), 0);
}

TEST(JsonReader, a_flood_of_faults_keeps_a_bounded_report) {
    std::string text = R"({"guns": [{)";
    // Each "k" key is unknown to Read and would earn its own notice. The final "ammo" closes the
    // list without a trailing comma, so the text stays valid JSON.
    for (int i = 0; i < 5000; ++i) text += fmt::format(R"("k{}": 1,)", i);
    text += R"("ammo": 1}]})";
    JsonReport report("flood.json");
    Log::Capture capture;
    Read(text, report);
    // 5000 unknown keys must not mean 5000 entries; both the report and the log stop at 100 or
    // fewer.
    EXPECT_LE(report.entries().size(), 100u);
    EXPECT_LE(capture.Lines().size(), 100u);
}
}  // namespace
