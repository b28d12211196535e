// A level file with a bad field is reported with its file, JSON path and reason, and left out.
#include <gtest/gtest.h>

#include <functional>

#include "ContentFixture.h"
#include "engine/core/Log.h"
#include "game/mission/content/LevelData.h"

namespace {
using nlohmann::json;

// gtest makes a new fixture object for each test, so the environment is parsed afresh every time
// and one test cannot disturb another's. Parse is given a pointer to it and needs it for the rows
// about walls, water, bounds and regions.
class LevelFaultTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so a broken environment shows up once
    // instead of as a string of placement failures. The entry count is checked beside `valid` so
    // that a notice which is not fatal also stops the test.
    void SetUp() override {
        JsonReport report("environment.json");
        environment = EnvironmentData::Parse(TestEnvironment().dump(), report);
        ASSERT_TRUE(environment.valid);
        ASSERT_EQ(report.entries().size(), 0u);
    }
    EnvironmentData environment;
};

// The baseline for the tests that damage this level: they change a few fields of TestLevel(), and
// a fault can be blamed on that change because the unchanged document gives no entries.
TEST_F(LevelFaultTest, the_fixture_level_loads_cleanly) {
    JsonReport report("level_00.json");
    const auto level = LevelData::Parse("level_00.json", TestLevel().dump(), &environment, report);
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(report.entries().empty());
    EXPECT_EQ(level->GuaranteedEnemies(), 2);
    ASSERT_EQ(level->enemies.size(), 2u);
    // The route has two waypoints and 2 is accepted, while the table further down expects 3 to be
    // refused, so the highest valid value equals the waypoint count.
    EXPECT_EQ(level->enemies[1].patrol->firstWaypoint, 2);
    EXPECT_TRUE(level->enemies[1].patrol->walkOnPatrol);  // the default
    EXPECT_EQ(level->partners[0].kind, "partner");
    EXPECT_EQ(level->demolition[0].size, glm::vec3(3, 2.5f, 3));
}

TEST_F(LevelFaultTest, a_flag_is_read_with_its_size_and_the_colour_its_palette_name_gives) {
    json document = TestLevel();
    // nlohmann turns a braced list into an object when each element is a pair that starts with a
    // string, and into an array otherwise. So this replaces the whole first prop with an object,
    // while {15, 0, 15} becomes a plain array of numbers.
    document["props"][0] = {{"type", "flag"},
                            {"position", {15, 0, 15}},
                            {"rotation", {0, 90, 0}},
                            {"size", {2, 5, 0.8}},
                            {"material", "blue"}};
    JsonReport report("level_00.json");
    const auto level = LevelData::Parse("level_00.json", document.dump(), &environment, report);
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(report.entries().empty());
    const PropData& flag = level->props[0];
    EXPECT_EQ(flag.type, PropType::Flag);
    EXPECT_EQ(flag.size, glm::vec3(2, 5, 0.8f));
    EXPECT_EQ(flag.material, "blue");
    // 0x20 is 32, and 32 / 255 is about 0.125; 0xA0 is 160, about 0.627. Red and blue differ, so a
    // parser that swapped the two channels would fail here.
    EXPECT_NEAR(flag.colour.r, 0x20 / 255.0f, 1e-3f);  // "#2040A0"
    EXPECT_NEAR(flag.colour.b, 0xA0 / 255.0f, 1e-3f);
}

// One row of the table: how to damage a good level, and the fault that must come out of it.
struct FaultCase {
    const char* name;
    // Runs on the parsed document before it is turned into text, so it can make any damage that is
    // still valid JSON.
    std::function<void(json&)> change;
    const char* path;                                            // expected JSON pointer
    // Matched as a substring, so the message may say more than the row spells out.
    const char* reason;                                          // expected fragment of the reason
    // For damage a json value cannot hold, such as broken syntax or 1e999, which overflows a
    // double and would be dumped as null. Rows that leave it out keep the null pointers, and the
    // loop then skips the replacement.
    std::pair<const char*, const char*> text{nullptr, nullptr};  // raw text replacement
};

// Each row starts from a fresh TestLevel(), so damage does not pile up. A row passes when no level
// comes back, a fatal fault has the exact path and the reason fragment, and the log names the same
// file and path. Further faults beside the expected one are tolerated.
TEST_F(LevelFaultTest, each_bad_field_is_reported_with_its_path_and_the_level_left_out) {
    const FaultCase cases[] = {
        {"missing field", [](json& l) { l.erase("tagetkill"); }, "/tagetkill", "missing"},
        {"wrong type", [](json& l) { l["Numc4explosion"] = "one"; }, "/Numc4explosion",
         "expected a whole number"},
        {"fractional count", [](json& l) { l["tagetkill"] = 2.5; }, "/tagetkill",
         "expected a whole number"},
        {"non-finite number",
         [](json& l) { l["playerPosition"][0] = 7777; },
         "/playerPosition/0",
         "not a finite number",
         {"7777", "1e999"}},
        {"negative kill goal", [](json& l) { l["tagetkill"] = -1; }, "/tagetkill",
         "must not be negative"},
        {"unknown NPC kind", [](json& l) { l["enemies"][0]["kind"] = "ninja"; }, "/enemies/0/kind",
         "unknown NPC kind 'ninja'"},
        {"partner kind for an enemy", [](json& l) { l["enemies"][0]["kind"] = "partner"; },
         "/enemies/0/kind", "unknown NPC kind"},
        {"enemy of the player's side", [](json& l) { l["enemies"][0]["faction"] = 1; },
         "/enemies/0/faction", "from 2 to 3"},
        {"demolition count not matching points", [](json& l) { l["Numc4explosion"] = 2; },
         "/Numc4explosion", "is 2 but the level has 1 demolition point"},
        {"waypoint not a point",
         [](json& l) {
             // Two numbers instead of three. The expected path ends in the waypoint's index, so
             // the fault must point at the single bad point and not at the list.
             l["enemies"][1]["patrol"]["waypoints"][0] = {1, 2};
         },
         "/enemies/1/patrol/waypoints/0", "expected [x, y, z]"},
        {"first waypoint past the route",
         [](json& l) { l["enemies"][1]["patrol"]["firstWaypoint"] = 3; },
         "/enemies/1/patrol/firstWaypoint", "route has 2 waypoints"},
        {"chance out of range", [](json& l) { l["enemies"][0]["randomSpawnChance"] = 1.5; },
         "/enemies/0/randomSpawnChance", "from 0 to 1"},
        {"too few sure enemies", [](json& l) { l["enemies"][0]["randomSpawnChance"] = 0.5; },
         "/tagetkill", "needs 2 kills but only 1 enemies"},
        {"three partners",
         [](json& l) {
             // The new array is complete before it replaces the list its three copies come from.
             // The fault belongs to the list as a whole, so its path has no index.
             l["partners"] = json::array({l["partners"][0], l["partners"][0], l["partners"][0]});
         },
         "/partners", "more than 2"},
        {"unknown prop type", [](json& l) { l["props"][0]["type"] = "piano"; }, "/props/0/type",
         "unknown prop type 'piano'"},
        {"random explosion with one point",
         [](json& l) {
             // A list that holds one point, [[1, 0, 1]], one short of the two that the reason asks
             // for.
             l["props"][0] = {{"type", "random_explosion"}, {"minPo", {{1, 0, 1}}}};
         },
         "/props/0/minPo", "at least 2 points"},
        {"flag colour not in the palette",
         [](json& l) {
             l["props"][0] = {{"type", "flag"}, {"position", {15, 0, 15}}, {"material", "pink"}};
         },
         "/props/0/material", "no palette colour named 'pink'"},
        {"empty wall", [](json& l) { l["demolition"][0]["wall"] = json::array(); },
         "/demolition/0/wall", "at least 1 part"},
        {"wall colour not in the palette",
         [](json& l) { l["demolition"][0]["wall"][0]["material"] = "pink"; },
         "/demolition/0/wall/0/material", "no palette colour named 'pink'"},
        {"unknown region", [](json& l) { l["region"] = "moon"; }, "/region", "no region named"},
        {"spawner with nowhere to go",
         [](json& l) {
             // This spawner has neither a first waypoint nor `huntPlayer`. The expected path names
             // a key that is absent from the document, because that is where the designer has to
             // add something.
             l["spawners"] = {{{"kind", "rifleman"}, {"faction", 2}, {"position", {20, 0, 25}}}};
         },
         "/spawners/0/firstWaypoint", "needs that point"},
        {"wave columns not matching spawners",
         [](json& l) {
             // `huntPlayer` gives this spawner somewhere to go without a waypoint, which keeps the
             // previous row's fault out of this one.
             l["spawners"] = {{{"kind", "rifleman"},
                               {"faction", 2},
                               {"position", {20, 0, 25}},
                               {"huntPlayer", true}}};
             // The manager lists one spawner, index 0, so each column of a wave should have one
             // entry. NpcCounts has two while the other columns have one, and the fault names that
             // column.
             l["waveManager"] = {{"NpcSpawners", {0}},
                                 {"waves",
                                  {{{"NpcCounts", {1, 2}},
                                    {"NpcLoads", {1}},
                                    {"NpcDelay", {5}},
                                    {"NpcTypes", {"rifleman"}}}}}};
         },
         "/waveManager/waves/0/NpcCounts", "has 2 entries but the wave manager has 1 spawners"},
        {"text instead of an object", [](json& l) { l["enemies"][0] = "rifleman"; }, "/enemies/0",
         "expected an object"},
        {"not JSON", [](json&) {}, "/Numc4explosion", "not valid JSON", {":1,", ":one,"}},
        {"a document that is not an object", [](json& l) { l = json::array({1}); }, "/",
         "expected an object"},
        // Placement against the environment.
        {"enemy inside a wall",
         [](json& l) {
             // This row and those below stay well-formed JSON with fields of the right type. They
             // depend on where TestEnvironment() has its solids, water and regions, so moving
             // anything there can change which fault appears.
             l["enemies"][0]["position"] = {10, 0, 10};
         },
         "/enemies/0/position", "inside 'wall' of the environment"},
        {"enemy in mid-air",
         [](json& l) {
             l["enemies"][0]["position"] = {20, 5, 20};
         },
         "/enemies/0/position", "nothing to stand on"},
        {"waypoint in the water",
         [](json& l) {
             // The first waypoint is left alone and the second is moved, so the check has to reach
             // past the start of the route.
             l["enemies"][1]["patrol"]["waypoints"][1] = {-40, 0, 30};
         },
         "/enemies/1/patrol/waypoints/1", "in the water 'channel'"},
        {"demolition point off the map",
         [](json& l) {
             l["demolition"][0]["position"] = {10, 0, 80};
         },
         "/demolition/0/position", "outside the environment's bounds"},
        {"wall far from its point",
         [](json& l) {
             l["demolition"][0]["wall"][0]["position"] = {-30, 1, -30};
         },
         "/demolition/0/wall/0/position", "from its demolition point"},
        {"player outside the level's region",
         [](json& l) {
             l["playerPosition"] = {-5, 0, 5};
         },
         "/playerPosition", "outside the level's region 'east'"},
        {"partner in front of the player",
         [](json& l) {
             // The distance is part of the expected fragment, so this row pins the measurement as
             // well as the refusal.
             l["partners"][0]["position"] = {8, 0, 5.5};
         },
         "/partners/0/position", "3.0 m in front of the player's start"},
        {"wall straight ahead of the start",
         [](json& l) {
             // The start is moved and turned together. Going 5.0 m along +z from z = 5 reaches
             // about z = 10, which agrees with the first placement row, where (10, 0, 10) lies
             // inside the same wall.
             l["playerPosition"] = {8, 0, 5};
             l["Y_RotaionPlayer"] = 0;
         },
         "/Y_RotaionPlayer", "'wall' of the environment is 5.0 m straight ahead"},
        {"soldier in the way ahead",
         [](json& l) {
             // The fault is put on the soldier's position and not on the player's start, since the
             // soldier is the one in the way.
             l["enemies"][0]["position"] = {11, 0, 5.3};
         },
         "/enemies/0/position", "from the player's way ahead"},
        {"helicopter that misses its drop zone",
         [](json& l) {
             // Both route points have x = -45, so the flight stays on that line, while the drop
             // zone is centred on x = 20, 65 m to the side, with a size of just 10.
             l["helicopter"] = {
                 {"route", {{-45, 20, -45}, {-45, 20, 45}}},
                 {"dropZone", {{"position", {20, 20, 20}}, {"size", {10, 10, 10}}}},
                 {"ObjectActive", {{{"genposition", {20, 20, 20}}, {"numOfObject", 2}}}}};
         },
         "/helicopter/dropZone", "never enters it"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        json document = TestLevel();
        c.change(document);
        // dump() without arguments writes no spaces, which the ":1," pattern relies on, and json
        // keeps its object keys sorted.
        std::string text = document.dump();
        if (c.text.first != nullptr) {
            // Replaces the first match. Capitals sort before small letters, so the first ":1,"
            // belongs to Numc4explosion, the path that row expects. The ASSERT stops a row whose
            // pattern is gone from the fixture, which would otherwise test an undamaged level.
            const size_t at = text.find(c.text.first);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string(c.text.first).size(), c.text.second);
        }
        // Created anew for each row, like the report, so a line logged for an earlier row cannot
        // satisfy this one.
        Log::Capture log;
        JsonReport report("level_07.json");
        const auto level = LevelData::Parse("level_07.json", text, &environment, report);
        EXPECT_FALSE(level.has_value());
        bool found = false;
        // Looks through the whole report, because the expected fault need not be the first.
        for (const JsonFault& fault : report.entries()) {
            found = found || (fault.fatal && fault.path == c.path &&
                              fault.reason.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << "no fault at " << c.path << " containing '" << c.reason << "'";
        EXPECT_TRUE(log.Contains(std::string("level_07.json: ") + c.path + ": "));
    }
}

// A designer's typo in an optional key must be seen, but it costs the player nothing.
TEST_F(LevelFaultTest, unknown_keys_are_reported_but_not_fatal) {
    json document = TestLevel();
    document["enemies"][0]["patrolonce"] = true;
    // Adds a second key, yet the report below must have exactly one entry: this one is skipped
    // without even a notice.
    document["_comment"] = "notes for designers are skipped";
    Log::Capture log;
    JsonReport report("level_02.json");
    const auto level = LevelData::Parse("level_02.json", document.dump(), &environment, report);
    EXPECT_TRUE(level.has_value());
    ASSERT_EQ(report.entries().size(), 1u);
    EXPECT_FALSE(report.entries()[0].fatal);
    EXPECT_TRUE(log.Contains("level_02.json: /enemies/0/patrolonce: unknown key, ignored"));
}

// Every fault of a file is reported in one run, not only the first.
TEST_F(LevelFaultTest, all_faults_of_a_file_are_reported_at_once) {
    json document = TestLevel();
    // The three faults sit in a top-level field, an enemy and a prop, so reading has to go on
    // after each of them.
    document["tagetkill"] = "many";
    document["enemies"][0]["kind"] = "ninja";
    document["props"][0]["position"] = {1, 2};
    JsonReport report("level_04.json");
    EXPECT_FALSE(LevelData::Parse("level_04.json", document.dump(), &environment, report));
    // An exact count: the unreadable kill goal must not cause a second fault when goals are
    // compared with enemies, and the unknown kind must not either.
    EXPECT_EQ(report.faultCount(), 3);
}

// A key from a damaged file must not break the one-line-per-fault log.
TEST_F(LevelFaultTest, hostile_key_names_stay_on_one_line) {
    json document = TestLevel();
    // dump() writes the line break as an escape and the parser turns it back, so the key reaches
    // the report with a real line break in it.
    document["evil\nkey/with~slash"] = 1;
    Log::Capture log;
    JsonReport report("level_05.json");
    EXPECT_TRUE(LevelData::Parse("level_05.json", document.dump(), &environment, report));
    ASSERT_EQ(log.Lines().size(), 1u);
    // The line break becomes '?', and '/' and '~' become "~1" and "~0" as JSON pointers require,
    // so a slash inside a key cannot be taken for a step in the path.
    EXPECT_EQ(log.Lines()[0].text, "level_05.json: /evil?key~1with~0slash: unknown key, ignored");
}

TEST(GuaranteedEnemies, counts_sure_placements_limited_spawners_and_one_round_of_waves) {
    // Filled in by hand without Parse, so the count is tested apart from the loading checks.
    LevelData level;
    level.enemies.resize(3);
    // Even a 90 % chance is not a sure enemy, so two of the three placements count.
    level.enemies[2].randomSpawnChance = 0.9f;
    EXPECT_EQ(level.GuaranteedEnemies(), 2);
    SpawnerData limited;
    limited.unlimitedSpawning = false;
    limited.NpcsToSpawn = 4;
    // Two sure placements plus 4 from each of the two spawners: 2 + 4 + 4 = 10.
    level.spawners = {limited, limited};
    EXPECT_EQ(level.GuaranteedEnemies(), 10);
    // Waves replace the spawner's own count with their NpcCounts.
    level.waveManager = WaveManagerData{
        {1}, 30, {WaveData{{2}, {1}, {5}, {"rifleman"}}, WaveData{{3}, {1}, {5}, {"rifleman"}}}};
    // The waves drive spawner 1, so its own 4 drop out and one round gives 2 + 3 = 5. Spawner 0 is
    // not in the manager's list and still adds its 4, beside the 2 sure placements: 11.
    EXPECT_EQ(level.GuaranteedEnemies(), 2 + 4 + 5);
    // Spawner 0 lies outside the waves, so its unlimited flag still counts and makes the total
    // unbounded.
    level.spawners[0].unlimitedSpawning = true;
    EXPECT_EQ(level.GuaranteedEnemies(), LevelData::kUnbounded);
}
}  // namespace
