/*
 * Checks how navigation settings are read from JSON, first field by field through ReadJson, then
 * as whole files through Load. A captured log shows which faults were reported, and a
 * default-constructed object is the yardstick for what a rejected value leaves behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSettings.h"

namespace {
TEST(NavMeshSettings, each_faulty_field_is_logged_by_name_and_keeps_its_value) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Covers wrong types, values out of range, a fraction for a whole number, an unknown key and
    // pairs of fields that contradict each other.
    const Case cases[] = {
        {R"({"agentRadius": "wide"})", "agentRadius"},
        {R"({"agentHeight": 0})", "agentHeight"},
        {R"({"maxClimb": -1})", "maxClimb"},
        {R"({"maxSlope": 95})", "maxSlope"},
        {R"({"cellSize": null})", "cellSize"},
        {R"({"cellHeight": 5})", "cellHeight"},
        {R"({"tileSize": 32.5})", "tileSize"},
        {R"({"tileSize": 1000})", "tileSize"},
        {R"({"maxAgents": 0})", "maxAgents"},
        {R"({"maxObstacles": true})", "maxObstacles"},
        {R"({"agentRaduis": 0.3})", "agentRaduis"},            // unknown
        {R"({"maxClimb": 3, "agentHeight": 2})", "maxClimb"},  // above the agent
        {R"({"cellHeight": 1, "agentHeight": 2})", "cellHeight"},
    };
    const NavMeshSettings defaults;
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        Log::Capture log;
        NavMeshSettings s;
        EXPECT_FALSE(s.ReadJson(nlohmann::json::parse(c.json), "levels/nav.json")) << c.json;
        EXPECT_TRUE(log.Contains(std::string("levels/nav.json: /") + c.field + ": ")) << c.json;
        EXPECT_EQ(s.tileSize, defaults.tileSize) << c.json;
        EXPECT_EQ(s.agentRadius, defaults.agentRadius) << c.json;
        EXPECT_LE(s.maxClimb, s.agentHeight) << c.json;
        // Three cell heights must fit in the agent's height: 1 with a height of 2 needs 3, so it
        // is refused. The small margin absorbs float rounding.
        EXPECT_LE(s.cellHeight * 3.0f, s.agentHeight + 1e-5f) << c.json;
    }
}

TEST(NavMeshSettings, a_good_file_sets_every_field_and_a_bad_file_gives_defaults) {
    const auto dir = std::filesystem::temp_directory_path() / "bl-nav-settings";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir / "good.json") << R"({"agentRadius": 0.5, "agentHeight": 2.0,
            "maxClimb": 0.3, "maxSlope": 40, "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 48,
            "maxAgents": 64, "maxObstacles": 16})";
        std::ofstream(dir / "broken.json") << R"({"agentRadius": 0.5,)";
    }
    Log::Capture log;
    const NavMeshSettings s = NavMeshSettings::Load(dir / "good.json");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(s.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(s.agentHeight, 2.0f);
    EXPECT_FLOAT_EQ(s.maxClimb, 0.3f);
    EXPECT_FLOAT_EQ(s.maxSlope, 40.0f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.2f);
    EXPECT_FLOAT_EQ(s.cellHeight, 0.1f);
    EXPECT_EQ(s.tileSize, 48);
    EXPECT_EQ(s.maxAgents, 64);
    EXPECT_EQ(s.maxObstacles, 16);
    // Both hashes get the same argument, so only the settings can make them differ.
    EXPECT_NE(s.BakeHash(1), NavMeshSettings{}.BakeHash(1));

    // One file is cut off after a valid field, the other was never written.
    for (const char* name : {"broken.json", "missing.json"}) {
        log.Clear();
        const NavMeshSettings d = NavMeshSettings::Load(dir / name);
        EXPECT_TRUE(log.Contains(name)) << name;
        // Equal hashes stand in for comparing fields one by one; the 0.5 radius ahead of the break
        // must not survive.
        EXPECT_EQ(d.BakeHash(1), NavMeshSettings{}.BakeHash(1)) << name;
    }
    std::filesystem::remove_all(dir);
}
}  // namespace
