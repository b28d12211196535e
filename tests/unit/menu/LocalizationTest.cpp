// Text lookup by key across languages, with the English fallback and the one-time log.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace {
// Each test fills the one shared Localization object from its own temporary folder.
class LocalizationTest : public ::testing::Test {
  protected:
    // The shared object outlives the test, so the shipped tables and English are put back for
    // whatever runs next. The tables are loaded first, since a language can be chosen only from
    // those present.
    void TearDown() override {
        Localization::Get().Load(Localization::DefaultFolder());
        Localization::Get().SetLanguage(Localization::kEnglish);
    }
    TempFolder folder;
};

TEST_F(LocalizationTest, missing_key_shows_english_and_is_logged_once) {
    // French lacks "b", so that key must fall back to the English "Back".
    folder.Write("en.json", R"({"language": "English", "strings": {"a": "Play", "b": "Back"}})");
    folder.Write("fr.json", R"({"language": "French", "strings": {"a": "Jouer"}})");
    Localization& l = Localization::Get();
    ASSERT_TRUE(l.Load(folder.path()));
    ASSERT_TRUE(l.SetLanguage("French"));
    Log::Capture log;
    EXPECT_EQ(l.Text("a"), "Jouer");
    EXPECT_EQ(l.Text("b"), "Back");
    EXPECT_EQ(l.Text("b"), "Back");
    // Two lookups of the same missing key leave one line, so text drawn again and again does not
    // flood the log.
    EXPECT_EQ(log.Count("'b'"), 1u);
    // Not in any table: the caller's English text, else the key itself.
    EXPECT_EQ(l.Text("level.9.name", "Static"), "Static");
    EXPECT_EQ(l.Text("nowhere"), "nowhere");
    // English with the caller's own English text is not a gap.
    log.Clear();
    ASSERT_TRUE(l.SetLanguage("English"));
    EXPECT_EQ(l.Text("level.9.name", "Static"), "Static");
    EXPECT_EQ(log.Count("level.9.name"), 0u);
}

TEST_F(LocalizationTest, unknown_language_and_bad_tables_leave_the_rest_working) {
    // The faults differ in reach: a value of the wrong type costs that one key, while a file that
    // does not parse or names no language is left out whole. Load still succeeds on the strength
    // of the English table.
    folder.Write("en.json", R"({"language": "English", "strings": {"a": "Play", "n": 5}})");
    folder.Write("broken.json", "{ not json");
    folder.Write("nameless.json", R"({"strings": {"a": "X"}})");
    Log::Capture log;
    Localization& l = Localization::Get();
    ASSERT_TRUE(l.Load(folder.path()));
    EXPECT_TRUE(log.Contains("lang/broken.json: /: not valid JSON"));
    EXPECT_TRUE(log.Contains("lang/nameless.json: /language"));
    EXPECT_TRUE(log.Contains("lang/en.json: /strings/n: expected a text"));
    EXPECT_EQ(l.languages(), std::vector<std::string>{"English"});
    // A refused language must not move the generation, or a holder that compares it would take the
    // texts for changed.
    const uint64_t generation = l.generation();
    EXPECT_FALSE(l.SetLanguage("Klingon"));
    EXPECT_EQ(l.language(), "English");
    EXPECT_EQ(l.generation(), generation);
    EXPECT_EQ(l.Text("a"), "Play");
}

TEST(ShippedTexts, six_languages_each_with_every_english_key_and_no_empty_text) {
    Localization& l = Localization::Get();
    ASSERT_TRUE(l.Load(Localization::DefaultFolder()));
    const std::set<std::string> want = {"English", "Chinese", "Japanese",
                                        "Korean",  "Spanish", "French"};
    const std::vector<std::string> got = l.languages();
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), want);
    std::map<std::string, nlohmann::json> tables;
    // The files are read directly because Text would fill a gap with English and hide the missing
    // key.
    for (const char* code : {"en", "zh", "ja", "ko", "es", "fr"}) {
        std::ifstream in(Localization::DefaultFolder() / (std::string(code) + ".json"));
        tables[code] = nlohmann::json::parse(in)["strings"];
    }
    for (const auto& [key, text] : tables["en"].items()) {
        for (const auto& [code, table] : tables) {
            // Stops the test before the lookup below, since indexing a const JSON object with an
            // absent key is undefined.
            ASSERT_TRUE(table.contains(key)) << code << " lacks " << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << code << " " << key;
        }
    }
    // Level names and briefings come in English from the level files; the others carry them.
    for (const auto& [code, table] : tables) {
        if (code == "en") continue;
        // Covers level.0.briefing to level.11.briefing. The loop over the English keys cannot be
        // relied on for these.
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(table.contains("level." + std::to_string(i) + ".briefing"))
                << code << " " << i;
    }
}
}  // namespace
