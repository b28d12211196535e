// Every level the game ships is set up in the mission scene without a single fault, and is won
// through the player's path.
#include <fmt/format.h>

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

// Plays catalog levels in the mission scene and compares what results, read from console answers,
// scene objects and the static GlobalConstant counters, with the catalog's own LevelData. The
// tests on the plain fixture cover set-up, chests and paratroopers, and refused console input. The
// winning test runs once per level index on a fixture that adds a wait bounded by game time,
// planting the charges first, then making up the kills, then waiting for the success panel. Goals
// and progress are global, so they are read only after Play has started the level in question.
TEST_F(ShippedLevelsTest, every_shipped_level_loads_and_is_set_up_with_no_fault) {
    // Opened before the first level is played, so that errors logged during any level's set-up are
    // among the lines read at the end.
    Log::Capture log;
    const LevelCatalog& catalog = MissionContent::Catalog();
    EXPECT_EQ(catalog.faultCount(), 0);
    EXPECT_TRUE(catalog.leftOut().empty());
    // Stops here on a short catalog, since the loop below would pass without checking anything if
    // there were no levels.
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
        // The handler's list is indexed by level: while level 2 plays, entry 2 must be active and
        // every other entry inactive.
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
        // any_of gives a bool, so a level adds 1 however many chests it holds.
        withChests += std::any_of(level.props.begin(), level.props.end(),
                                  [](const PropData& p) { return p.type == PropType::CoinChest; });
        if (level.helicopter && !level.helicopter->ObjectActive.empty())
            withHelicopters.push_back(level.index);
    }
    EXPECT_GE(withChests, 3);
    // Must be an ASSERT, because the first element is used below.
    ASSERT_GE(withHelicopters.size(), 2u);

    // The first helicopter level, its pass started at once: the drop comes down and fights.
    const LevelData& level = *catalog.Find(withHelicopters[0]);
    Play(level.index);
    const GameObject* river = scene().Find("river.water");
    ASSERT_NE(river, nullptr);
    EXPECT_NE(river->GetComponent<WaterLevelFail>(), nullptr) << "the river is deep";
    HelicopterFlight& flight = *scene().FindObjectOfType<HelicopterFlight>();
    // Changed after Play has created the flight and before any further frame runs, so the wait
    // below is spent on the pass and not on its delay.
    flight.startDelay = 0;
    // Each drop adds at most one soldier, and only while the running total is under its own
    // numOfObject. Limits of 1, 1, 1 give one soldier in all; limits of 1, 2, 3 give three.
    int firstPass = 0;  // what one pass drops under the shared running total
    for (const HeliDrop& drop : level.helicopter->ObjectActive)
        if (firstPass < drop.numOfObject) ++firstPass;
    // Searches the scene afresh on each call, so soldiers dropped since the last call are counted.
    // One that still has a transform parent is left out, as are disabled ones.
    auto standing = [&] {
        std::vector<AI*> soldiers;
        scene().FindObjectsOfType(soldiers);
        return std::count_if(soldiers.begin(), soldiers.end(), [](const AI* ai) {
            return ai->gameObject().name() == "paratrooper" && ai->isActiveAndEnabled() &&
                   !ai->transform().parent();
        });
    };
    // The zero baseline shows that the soldiers counted next came from the pass and not from the
    // level's set-up.
    EXPECT_EQ(standing(), 0);
    EXPECT_TRUE(RunUntil([&] { return standing() == firstPass; }, 30.0f))
        << standing() << " of " << firstPass << " landed";
    // The shared total must match as well, so a surplus drop that never came to stand would also
    // fail.
    EXPECT_EQ(scene().FindObjectOfType<HeliGenObj>()->genObjectCount, firstPass);
}

// Every shipped level is won through the player's path: each charge planted from inside its
// point's volume with the ready control, counted down and detonated; the kills by `kill N`.
class ShippedLevelWinTest : public MissionFixture, public ::testing::WithParamInterface<int> {
  protected:
    static constexpr float kStep = 0.05f;  // s per frame: the waits here are long
    // Runs until `done` or `seconds` of game time (bullet time slows it) have passed.
    template <typename Done>
    bool Within(float seconds, Done done) {
        const double start = Time::time;
        // The frame cap is four times what full-speed time needs, so the loop ends even if game
        // time stalls. One second allows 80 frames where 20 would do, enough for time slowed to a
        // quarter.
        for (int frames = 0; frames < 4 * seconds / kStep && !done(); ++frames) {
            if (Time::time - start >= seconds) break;
            Engine::Get().Frame(kStep);
        }
        // Asks once more, so a condition met by the last frame still counts. `done` may therefore
        // be called again after it has returned true and must tolerate that.
        return done();
    }
};
// The parameter range below needs a fixed number, whatever the catalog holds. A larger catalog
// fails the test's first assertion, and an index the catalog lacks is skipped.
inline constexpr int kShippedLevels = 12;

TEST_P(ShippedLevelWinTest, the_level_is_won_through_the_players_path) {
    const LevelCatalog& catalog = MissionContent::Catalog();
    ASSERT_LE(catalog.count(), kShippedLevels) << "run the new levels here too";
    const LevelData* level = catalog.Find(GetParam());
    if (!level) GTEST_SKIP() << "no level " << GetParam();
    Play(level->index);
    GamePlay& gp = *controller();
    EXPECT_EQ(Get("level.charges"), std::to_string(level->Numc4explosion));
    int charges = 0;
    for (const DemolitionPoint& point : level->demolition) {
        SCOPED_TRACE("charge " + std::to_string(charges + 1));
        const glm::vec3& at = point.position;
        Run(fmt::format("teleport {} {} {}", at.x, at.y, at.z));
        ASSERT_TRUE(Within(1.0f, [&] { return Shown(gp.c4ReadyBtn); })) << "no offer at the point";
        ASSERT_EQ(Run("press btnC4Ready"), "pressed btnC4Ready");
        // Waiting for the timer to start separates a charge that was not planted from one whose
        // countdown did not finish.
        ASSERT_TRUE(Within(3.0f, [&] { return GlobalConstant::C4DestroyTime > 0; }));
        // One second of slack over the countdown. The total must equal the charges done so far
        // plus one, so a charge counted twice fails too.
        ASSERT_TRUE(Within(GamePlay::kCountdown + 1,
                           [&] { return GlobalConstant::totalc4exploded == charges + 1; }))
            << "countdown at " << GlobalConstant::C4DestroyTime << " for point "
            << GlobalConstant::c4pointId;
        ++charges;
    }
    EXPECT_EQ(GlobalConstant::totalc4exploded, level->Numc4explosion);
    // Soldiers from spawners and waves come later: kill what stands until the goal is met.
    EXPECT_TRUE(Within(180.0f,
                       [&] {
                           // Asks only for the shortfall: with a goal of 10 and 7 killed it runs
                           // `kill 3`. If fewer are standing, the next frame's call asks for the
                           // rest.
                           if (GlobalConstant::totalKill < GlobalConstant::targetKill)
                               Run("kill " + std::to_string(GlobalConstant::targetKill -
                                                            GlobalConstant::totalKill));
                           return GlobalConstant::totalKill >= GlobalConstant::targetKill;
                       }))
        << GlobalConstant::totalKill << " of " << GlobalConstant::targetKill << " kills";
    // The panel follows the last goal after a delay, so the wait is that delay plus half a second.
    EXPECT_TRUE(Within(GamePlay::kSuccessDelay + 0.5f, [&] { return Shown(gp.gameSuccess); }))
        << "kills " << GlobalConstant::totalKill << "/" << GlobalConstant::targetKill << " charges "
        << GlobalConstant::totalc4exploded << "/" << GlobalConstant::targetc4exploded << " lost "
        << GlobalConstant::isGameOver;
    EXPECT_EQ(Get("mission.state"), "won");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelWinTest, ::testing::Range(0, kShippedLevels),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

TEST_F(ShippedLevelsTest, the_console_refuses_a_level_that_does_not_exist) {
    // Indices run from 0 to count - 1, so the count itself is the lowest number past the end.
    const int count = MissionContent::Catalog().count();
    EXPECT_EQ(
        Run("level " + std::to_string(count)),
        "level: no level " + std::to_string(count) + " (there are " + std::to_string(count) + ")");
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(Run("level -1").rfind("level: no level", 0), 0u);
    EXPECT_EQ(Run("level two"),
              "level: argument 1 must be a whole number (is 'two'); usage: level N");
    // No level was played in this test, so the state shows that none of the refused commands
    // started one.
    EXPECT_EQ(Get("mission.state"), "none");
}
}  // namespace
