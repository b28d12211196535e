// Every level the game ships is set up in the mission scene without a single fault.
#include <algorithm>

#include "MissionFixture.h"
#include "engine/core/Log.h"
#include "game/combat/npc/AI.h"
#include "game/mission/HeliGenObj.h"
#include "game/mission/HelicopterFlight.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WaterLevelFail.h"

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

TEST_F(ShippedLevelsTest, chests_hide_in_levels_and_helicopter_passes_drop_fighting_paratroopers) {
    const LevelCatalog& catalog = MissionContent::Catalog();
    int withChests = 0;
    std::vector<int> withHelicopters;
    for (const LevelData& level : catalog.levels()) {
        withChests += std::any_of(level.props.begin(), level.props.end(),
                                  [](const PropData& p) { return p.type == PropType::CoinChest; });
        if (level.helicopter && !level.helicopter->ObjectActive.empty())
            withHelicopters.push_back(level.index);
    }
    EXPECT_GE(withChests, 3);
    ASSERT_GE(withHelicopters.size(), 2u);

    // The first helicopter level, its pass started at once: the drop comes down and fights.
    const LevelData& level = *catalog.Find(withHelicopters[0]);
    Play(level.index);
    const GameObject* river = scene().Find("river.water");
    ASSERT_NE(river, nullptr);
    EXPECT_NE(river->GetComponent<WaterLevelFail>(), nullptr) << "the river is deep";
    HelicopterFlight& flight = *scene().FindObjectOfType<HelicopterFlight>();
    flight.startDelay = 0;
    int firstPass = 0;  // what one pass drops under the shared running total
    for (const HeliDrop& drop : level.helicopter->ObjectActive)
        if (firstPass < drop.numOfObject) ++firstPass;
    auto standing = [&] {
        std::vector<AI*> soldiers;
        scene().FindObjectsOfType(soldiers);
        return std::count_if(soldiers.begin(), soldiers.end(), [](const AI* ai) {
            return ai->gameObject().name() == "paratrooper" && ai->isActiveAndEnabled() &&
                   !ai->transform().parent();
        });
    };
    EXPECT_EQ(standing(), 0);
    EXPECT_TRUE(RunUntil([&] { return standing() == firstPass; }, 30.0f))
        << standing() << " of " << firstPass << " landed";
    EXPECT_EQ(scene().FindObjectOfType<HeliGenObj>()->genObjectCount, firstPass);
}

TEST_F(ShippedLevelsTest, the_console_refuses_a_level_that_does_not_exist) {
    const int count = MissionContent::Catalog().count();
    EXPECT_EQ(
        Run("level " + std::to_string(count)),
        "level: no level " + std::to_string(count) + " (there are " + std::to_string(count) + ")");
    EXPECT_EQ(Run("level -1").rfind("level: no level", 0), 0u);
    EXPECT_EQ(Run("level two"),
              "level: argument 1 must be a whole number (is 'two'); usage: level N");
    EXPECT_EQ(Get("mission.state"), "none");
}
}  // namespace
