// Partners at the start of a shipped level: they stand beside or behind the player, and one
// the player walks into steps out of the way.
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
}  // namespace
