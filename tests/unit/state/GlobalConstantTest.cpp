/*
 * Checks the record of game-wide values and the table that reaches each of its fields by name and
 * as text. Snapshot reads the whole record through that table, and the tests compare the result
 * with the expected defaults or set fields by name and look at the variables directly. The record
 * is static and shared by the whole process, so whatever a test changes stays changed until the
 * defaults are put back after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "game/state/GlobalConstant.h"
#include "game/state/GlobalConstantFields.h"

namespace {
// Every field and its process-start value, as the console prints it.
const std::map<std::string, std::string> kDefaults = {
    {"selectedlevel", "0"},
    {"currentLevel", "0"},
    {"targetKill", "0"},
    {"targetc4exploded", "0"},
    {"totalKill", "0"},
    {"totalc4exploded", "0"},
    {"TargetHelicpterDestroy", "0"},
    {"rewardCount", "0"},
    {"isGameOver", "false"},
    {"isSuccess", "false"},
    {"isPause", "false"},
    {"isNearToDie", "false"},
    {"numOfGarnad", "3"},
    {"numOfGarnadUsed", "0"},
    {"isGarnadeFinished", "false"},
    {"isHited", "false"},
    {"isAutoFire", "true"},
    {"senstivity", "3"},
    {"deathCountPartner", "0"},
    {"isPartnerDie", "false"},
    {"isPartnerAIActive", "false"},
    {"c4pointId", "-1"},
    {"isInC4State", "false"},
    {"isC4buttonPress", "false"},
    {"C4DestroyTime", "0"},
    {"C4Exlosion", "false"},
    {"watchVideo", "1"},
    {"isGunStor", "false"},
    {"coinsBoxTrigger", "false"},
    {"isbuyItem", "false"},
    {"ammoCount", "0"},
};

// The map is keyed by name, so a field listed twice would fill a single entry and go unseen here;
// the first test compares the sizes for that reason.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> values;
    for (const GlobalConstantField& field : GlobalConstantFields::All()) {
        values[std::string(field.name)] = field.Get();
    }
    return values;
}

class GlobalConstantTest : public ::testing::Test {
  protected:
    // GoogleTest runs this even when an ASSERT has ended the test early, so a failure halfway does
    // not spoil the tests that follow.
    void TearDown() override { GlobalConstant::ResetToDefaults(); }
};

// Each test leaves the record at its defaults, so this sees the process-start values whether it
// runs in its own process or after the others.
TEST_F(GlobalConstantTest, process_starts_with_the_documented_defaults_for_every_field) {
    // Comparing whole maps catches a field missing on either side as well as a wrong value, so a
    // new field needs its line in kDefaults.
    EXPECT_EQ(Snapshot(), kDefaults);
    // kDefaults has 31 names. A repeated field would make the table 32 long while the snapshot
    // stayed at 31.
    EXPECT_EQ(GlobalConstantFields::All().size(), kDefaults.size()) << "a field is listed twice";
}

TEST_F(GlobalConstantTest, reset_to_defaults_restores_every_field) {
    for (const GlobalConstantField& field : GlobalConstantFields::All()) {
        const std::string current = field.Get();
        // Picks a value that differs from the current one: a bool is flipped and a number becomes
        // 42, which no numeric default equals. A field whose default became 42 would fail the
        // check below.
        const char* other = current == "true" ? "false" : current == "false" ? "true" : "42";
        ASSERT_TRUE(field.Set(other)) << field.name;
    }
    // Proves that each field really moved; if Set did nothing, the comparison after the reset
    // would pass without the reset having done anything.
    for (const auto& [name, value] : Snapshot()) EXPECT_NE(value, kDefaults.at(name)) << name;
    GlobalConstant::ResetToDefaults();
    EXPECT_EQ(Snapshot(), kDefaults);
}

TEST_F(GlobalConstantTest, fields_read_and_write_by_name_as_text) {
    // The "GlobalConstant." prefix may be given or left out; both forms reach the same field. A
    // bool also takes "1", though it is printed as a word.
    EXPECT_TRUE(GlobalConstantFields::Set("GlobalConstant.isAutoFire", "false"));
    EXPECT_FALSE(GlobalConstant::isAutoFire);
    EXPECT_EQ(GlobalConstantFields::Get("GlobalConstant.isAutoFire"), "false");
    EXPECT_TRUE(GlobalConstantFields::Set("isAutoFire", "1"));
    EXPECT_TRUE(GlobalConstant::isAutoFire);

    // Here the variable is written directly and read by name, and the next pair goes the other
    // way: the table works on the live variables and keeps no copy.
    GlobalConstant::totalKill = 12;
    EXPECT_EQ(GlobalConstantFields::Get("GlobalConstant.totalKill"), "12");
    EXPECT_TRUE(GlobalConstantFields::Set("c4pointId", "-7"));
    EXPECT_EQ(GlobalConstant::c4pointId, -7);

    // Each pair is the text given and the text printed. A float cannot hold 0.1 exactly, yet it
    // must print as 0.1 without the trailing digits of its nearest value.
    const std::pair<const char*, const char*> floats[] = {
        {"0.1", "0.1"}, {"2.5", "2.5"}, {"15", "15"}, {"-0.35", "-0.35"}, {"1e-3", "0.001"}};
    for (const auto& [text, printed] : floats) {
        ASSERT_TRUE(GlobalConstantFields::Set("senstivity", text)) << text;
        EXPECT_EQ(GlobalConstantFields::Get("senstivity"), printed) << text;
    }
    // One third has no short decimal form. Cut to six digits, 0.333333 would read back as a
    // different float, so more digits have to be printed.
    GlobalConstant::C4DestroyTime = 1.0f / 3.0f;
    const std::string third = *GlobalConstantFields::Get("C4DestroyTime");
    EXPECT_EQ(std::stof(third), 1.0f / 3.0f) << "prints a form that reads back exactly";
}

TEST_F(GlobalConstantTest, bad_text_or_unknown_names_change_nothing_and_are_logged) {
    // For the bool, a wrong word and no text; for the int, a fraction, trailing letters and a
    // number beyond 32 bits; for the float, not-a-number, a value past its largest and a word.
    const std::pair<const char*, const char*> cases[] = {
        {"isAutoFire", "maybe"}, {"isAutoFire", ""},           {"totalKill", "3.5"},
        {"totalKill", "12abc"},  {"totalKill", "99999999999"}, {"senstivity", "nan"},
        {"senstivity", "1e99"},  {"senstivity", "fast"},
    };
    for (const auto& [name, text] : cases) {
        // Capturing anew for each case keeps an earlier case's log line from satisfying this one,
        // as the same names come up several times.
        Log::Capture capture;
        const auto before = Snapshot();
        EXPECT_FALSE(GlobalConstantFields::Set(name, text)) << name << " " << text;
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(capture.Contains(name)) << "the error names the field";
    }
    Log::Capture capture;
    EXPECT_FALSE(GlobalConstantFields::Set("GlobalConstant.noSuchField", "1"));
    EXPECT_TRUE(capture.Contains("noSuchField"));
    // An unknown name gives nullopt from Get and a null pointer from Find, so a caller must test
    // the result before using it.
    EXPECT_EQ(GlobalConstantFields::Get("noSuchField"), std::nullopt);
    EXPECT_EQ(GlobalConstantFields::Find("globalconstant.totalKill"), nullptr) << "names are exact";
}
}  // namespace
