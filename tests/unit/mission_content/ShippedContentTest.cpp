// The content that ships with the game: every file loads without a fault, and the campaign has
// the shape it was designed with.
#include <gtest/gtest.h>

#include <set>

#include "game/mission/content/EnvironmentGeometry.h"
#include "game/mission/content/LevelCatalog.h"

namespace {
const LevelCatalog& Shipped() {
    static const LevelCatalog catalog = LevelCatalog::Load(BREACHLINE_SOURCE_DIR "/data");
    return catalog;
}

TEST(ShippedContent, every_file_loads_without_a_fault_or_notice) {
    const LevelCatalog& catalog = Shipped();
    for (const JsonFault& fault : catalog.faults()) {
        ADD_FAILURE() << fault.file << ": " << fault.path << ": " << fault.reason;
    }
    EXPECT_TRUE(catalog.environment().valid);
    EXPECT_TRUE(catalog.leftOut().empty());
    ASSERT_GE(catalog.count(), 10);
    for (int i = 0; i < catalog.count(); ++i) EXPECT_EQ(catalog.Find(i)->index, i);
}

// The shape of the campaign: enough enemies are sure to appear for each kill goal, goals rise
// with the level, each level has its own region, and several levels need charges (two in the
// last two). Whether a level can really be won is played out in the mission scenario tests.
TEST(ShippedContent, goals_rise_and_levels_spread_over_the_place) {
    const auto& levels = Shipped().levels();
    ASSERT_FALSE(levels.empty());
    std::set<std::string> regions;
    int demolitionLevels = 0;
    int previousKills = 0;
    for (const LevelData& level : levels) {
        SCOPED_TRACE(level.file);
        EXPECT_GE(level.GuaranteedEnemies(), level.tagetkill);
        EXPECT_EQ(static_cast<int>(level.demolition.size()), level.Numc4explosion);
        EXPECT_GE(level.tagetkill, previousKills);
        previousKills = level.tagetkill;
        if (level.Numc4explosion > 0) ++demolitionLevels;
        EXPECT_TRUE(regions.insert(level.region).second) << "region used twice: " << level.region;
        EXPECT_FALSE(level.nameKey.empty());
        EXPECT_FALSE(level.briefingKey.empty());
    }
    EXPECT_EQ(levels.front().tagetkill, 3);
    EXPECT_EQ(levels.back().tagetkill, 25);
    EXPECT_GE(demolitionLevels, 3);
    EXPECT_EQ(levels[levels.size() - 2].Numc4explosion, 2);
    EXPECT_EQ(levels.back().Numc4explosion, 2);
}

// The menu's objective records come from the same files as the mission's goals.
TEST(ShippedContent, objective_records_agree_with_the_goals) {
    const auto objectives = Shipped().Objectives();
    ASSERT_EQ(objectives.size(), Shipped().levels().size());
    for (size_t i = 0; i < objectives.size(); ++i) {
        EXPECT_EQ(objectives[i].TotalKill, Shipped().levels()[i].tagetkill);
        EXPECT_EQ(objectives[i].plantBomb, Shipped().levels()[i].Numc4explosion);
    }
}

// Demolition walls fill the environment's doorways: a doorway blocked by the environment
// itself would leave nothing to open, and a wall inside a solid would explode out of it.
TEST(ShippedContent, demolition_walls_stand_in_open_doorways) {
    const EnvironmentData& environment = Shipped().environment();
    const EnvironmentGeometry geometry(environment);
    for (const auto& anchor : environment.anchors) {
        EXPECT_EQ(geometry.SolidAt(anchor.position), nullptr) << anchor.name;
    }
    for (const LevelData& level : Shipped().levels()) {
        for (const auto& point : level.demolition) {
            for (const auto& part : point.wall) {
                const auto* solid = geometry.SolidAt(part.position);
                EXPECT_EQ(solid, nullptr) << level.file << " wall part in " << solid->name;
            }
        }
    }
}

TEST(ShippedContent, the_river_fails_the_mission_and_the_bridge_crosses_it) {
    const EnvironmentData& environment = Shipped().environment();
    const EnvironmentGeometry geometry(environment);
    const auto* water = geometry.WaterAt({-20, -1.5f, 40});
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->tag, "Water");
    EXPECT_EQ(water->collider, ColliderKind::Trigger);
    EXPECT_FALSE(geometry.WhyCannotStand({-20, 1.0f, 0}).has_value());   // the road bridge
    EXPECT_TRUE(geometry.WhyCannotStand({-20, -3.0f, 40}).has_value());  // the riverbed
}
}  // namespace
