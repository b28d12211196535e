// Every level the game ships is set up in the mission scene without a single fault.
#include "MissionFixture.h"
#include "engine/core/Log.h"
#include "game/mission/LevelHandler.h"

namespace {
using ShippedLevelsTest = MissionFixture;

TEST_F(ShippedLevelsTest, every_shipped_level_loads_and_is_set_up_with_no_fault) {
    Log::Capture log;
    const LevelCatalog& catalog = MissionContent::Catalog();
    EXPECT_EQ(catalog.faultCount(), 0);
    EXPECT_TRUE(catalog.leftOut().empty());
    ASSERT_GE(catalog.count(), 10);
    EXPECT_EQ(Get("level.count"), std::to_string(catalog.count()));

    for (const LevelData& level : catalog.levels()) {
        SCOPED_TRACE(level.file);
        Play(level.index);
        Frames(1);
        EXPECT_EQ(Get("level.name"), level.name);
        EXPECT_EQ(Get("mission.state"), "playing");
        EXPECT_EQ(GlobalConstant::targetKill, level.tagetkill);
        EXPECT_EQ(GlobalConstant::targetc4exploded, level.Numc4explosion);
        const LevelHandler& setup = *scene().FindObjectOfType<LevelHandler>();
        for (int other = 0; other < catalog.count(); ++other)
            EXPECT_EQ(setup.levelObjectList[other]->activeSelf(), other == level.index);
        EXPECT_LT(glm::distance(setup.player->transform().position(), level.playerPosition), 0.5f);
    }
    for (const Log::Line& line : log.Lines())
        EXPECT_NE(line.channel, LogChannel::Error) << line.text;
}

TEST_F(ShippedLevelsTest, the_console_refuses_a_level_that_does_not_exist) {
    const int count = MissionContent::Catalog().count();
    EXPECT_EQ(
        Run("level " + std::to_string(count)),
        "level: no level " + std::to_string(count) + " (there are " + std::to_string(count) + ")");
    EXPECT_EQ(Run("level -1").rfind("level: no level", 0), 0u);
    EXPECT_EQ(Run("level two"), "usage: level N");
    EXPECT_EQ(Get("mission.state"), "none");
}
}  // namespace
