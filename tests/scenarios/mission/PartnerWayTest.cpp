// Partners at the start of a shipped level: they stand beside or behind the player, one the
// player walks into steps out of the way, and one whose way lies through the player goes round
// him without shoving him.
#include <algorithm>

#include "MissionFixture.h"
#include "engine/core/Maths.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/player/FPSPlayer.h"

namespace {
class PartnerWay : public MissionFixture {
  protected:
    AI* Partner() {
        for (AI* ai : scene().FindObjectOfType<NPCRegistry>()->Npcs)
            if (ai && ai->factionNum == 1) return ai;
        return nullptr;
    }
    glm::vec3 Feet() { return scene().FindObjectOfType<FPSPlayer>()->transform().position(); }
    glm::vec3 Facing() {
        glm::vec3 f = scene().FindObjectOfType<FPSPlayer>()->transform().forward();
        f.y = 0;
        return Vec3::Normalized(f);
    }
};

TEST_F(PartnerWay, the_partner_starts_aside_and_makes_way_when_walked_into) {
    Play(0);
    Seconds(0.5f);
    AI* partner = Partner();
    ASSERT_NE(partner, nullptr);
    const glm::vec3 start = Feet(), facing = Facing();
    EXPECT_LE(glm::dot(partner->transform().position() - start, facing), 0.25f)
        << "the partner starts beside or behind the player";

    // Put him straight in the way, then walk at him.
    ASSERT_TRUE(partner->agent->Warp(start + facing * 1.4f));
    Frames(2);
    Run("input Forward down");
    Seconds(3.0f);
    Run("input Forward up");
    const float walked = glm::dot(Feet() - start, facing);
    EXPECT_GT(walked, 6.0f) << "the player was held up by the partner";
    const glm::vec3 off = partner->transform().position() - Feet();
    EXPECT_GT(glm::length(glm::vec2(off.x, off.z)), 0.9f);
}

TEST_F(PartnerWay, a_partner_sent_through_the_standing_player_goes_round_him) {
    Play(0);
    Seconds(0.5f);
    AI* partner = Partner();
    ASSERT_NE(partner, nullptr);
    const glm::vec3 start = Feet(), facing = Facing();
    ASSERT_TRUE(partner->agent->Warp(start - facing * 2.5f));
    partner->followPlayer = false;
    const glm::vec3 goal = start + facing * 12.0f;
    partner->GoToPosition(goal, true);  // straight through him
    float closest = 1e9f, reached = 1e9f;
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        const glm::vec3 off = partner->transform().position() - Feet();
        closest = std::min(closest, glm::length(glm::vec2(off.x, off.z)));
        const glm::vec3 left = partner->transform().position() - goal;
        reached = std::min(reached, glm::length(glm::vec2(left.x, left.z)));
    }
    const glm::vec3 moved = Feet() - start;
    EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.05f) << "the partner shoved the player";
    EXPECT_GT(closest, 0.6f) << "the partner walked through him";
    EXPECT_LT(reached, partner->pickNextDestDist) << "the partner did not get past him";
}
}  // namespace
