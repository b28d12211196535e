// The player bot, held up while walking, jumps only where it would come down on ground it can
// walk: never over the bridge's parapet into the river, never off the navmesh.
#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "game/bot/PlayerBot.h"

namespace {
class BotLandingTest : public MissionFixture {};

TEST_F(BotLandingTest, a_jump_over_the_bridge_parapet_is_refused_and_one_on_the_deck_is_not) {
    StartLevel(5, 1);  // Bridgehead: the road bridge over the river, 1 m parapets both sides
    PlayerBot& bot = scene().CreateGameObject("PlayerBot").AddComponent<PlayerBot>();
    Frames(1);
    struct Case {
        glm::vec3 feet, dir;
        bool lands;
        const char* where;
    };
    const Case cases[] = {
        {{-20, 1, 2.8f}, {0, 0, 1}, false, "at the north parapet, the river beyond"},
        {{-20, 1, -2.8f}, {0, 0, -1}, false, "at the south parapet"},
        {{-14, 1, 2.8f}, {0.6f, 0, 0.8f}, false, "at the north parapet, slantwise"},
        {{-20, 1, 0}, {1, 0, 0}, true, "along the deck, over the river"},
        {{-20, 1, -1}, {0, 0, 1}, true, "across the deck"},
        {{23, 0, 27}, {-1, 0, 0}, true, "on the east bank"},
        {{-20, -3.05f, 30}, {1, 0, 0}, false, "the riverbed: on the navmesh, under the water"},
    };
    for (const Case& c : cases) EXPECT_EQ(bot.LandsOnGround(c.feet, c.dir), c.lands) << c.where;
}
}  // namespace
