// What a soldier sees and hears: the sight ray blocked by a wall and regained through a gap,
// the blind spot behind it, gunfire within listening range, and a sneaking player.
#include "NpcFixture.h"
#include "engine/core/Time.h"
#include "game/combat/player/FPSRigidBodyWalker.h"

namespace {
class Senses : public NpcFixture {
  protected:
    // A rifleman at the origin facing +Z whose own cycles are stopped, so a test can run its
    // sight test by hand on a target it sets.
    AI& Still(float heading = 0.0f) {
        AI& ai = Soldier("rifleman", {0, 0, 0}, 2, heading);
        Seconds(1.2f);  // past the first second, in which it neither sees nor hears
        ai.StopAllCoroutines();
        return ai;
    }
    void Aim(AI& ai) {
        ai.target = &player->transform();
        ai.TargetAIComponent = nullptr;
        ai.targetEyeHeight = ai.PlayerEyeHeight();
    }
    // A disabled walker holding the stance the search and the sight test read.
    FPSRigidBodyWalker& Walker() {
        scene->BeginBatch();
        GameObject& go = scene->CreateGameObject("Stance");
        FPSRigidBodyWalker& w = go.AddComponent<FPSRigidBodyWalker>();
        w.SetEnabled(false);
        scene->EndBatch();
        return w;
    }
};

TEST_F(Senses, a_wall_blocks_the_sight_and_a_gap_beside_it_does_not) {
    // A wall 6 m wide across the line of sight, 5 m ahead; the gap is past its end at x = 3.
    Arena({{{0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.5f}}});
    Player({0, 0, 10});
    AI& ai = Still();
    Aim(ai);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_FALSE(ai.sightBlocked) << "blocked by the wall, not by distance";

    PlaceFeet(*player, {7, 0, 10});
    Frames(3);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.targetVisible);

    PlaceFeet(*player, {0, 0, 10});
    Frames(3);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible) << "behind the wall again";
}

TEST_F(Senses, a_calm_npc_does_not_see_a_player_behind_it_until_it_is_hit) {
    Arena();
    Player({0, 0, -8});
    AI& ai = Still();
    Aim(ai);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_TRUE(ai.playerIsBehind);

    ai.attackedTime = static_cast<float>(Time::time);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.targetVisible);
    EXPECT_FALSE(ai.playerIsBehind);
}

TEST_F(Senses, gunfire_is_heard_within_listen_range_and_a_crouching_player_is_found_nearer) {
    struct Case {
        const char* name;
        float behind;  // m behind the soldier, out of its sight
        bool crouched, fired;
        bool targeted, heard;
    };
    const Case cases[] = {
        {"standing, quiet, within reach: found", 20, false, false, true, false},
        {"crouching, quiet, beyond 0.4 × reach: not found", 20, true, false, false, false},
        {"crouching, quiet, within 0.4 × reach: found", 11, true, false, true, false},
        {"crouching and firing: heard at full range", 20, true, true, true, true},
        {"firing within listenRange: heard", 25, false, true, true, true},
        {"firing beyond listenRange and reach: nothing", 35, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        Player({0, 0, -c.behind});
        AI& ai = Soldier("rifleman", {0, 0, 0});
        FPSRigidBodyWalker& stance = Walker();
        stance.crouched = c.crouched;
        ai.FPSWalker = &stance;
        registry->FPSWalker = &stance;
        Seconds(1.1f);
        if (c.fired) weapon->shootStartTime = static_cast<float>(Time::time);
        Seconds(0.7f);
        EXPECT_EQ(ai.target == &player->transform(), c.targeted);
        EXPECT_EQ(ai.heardPlayer, c.heard);
        Engine::Get().Shutdown();
    }
}

TEST_F(Senses, a_partner_ignores_the_player_until_he_shoots_it) {
    Arena();
    Player({0, 0, -6});
    AI& partner = Partner({0, 0, 0});
    partner.followPlayer = false;
    Seconds(1.1f);
    weapon->shootStartTime = static_cast<float>(Time::time);
    Seconds(0.7f);
    EXPECT_FALSE(partner.heardPlayer) << "faction 1 does not listen for the player";
    EXPECT_NE(partner.target, &player->transform());

    CharacterDamage& body = *partner.CharacterDamageComponent;
    body.ApplyDamage(60.0f, glm::vec3(0, 0, 1), player->transform().position(),
                     &player->transform(), true, false);
    body.ApplyDamage(10.0f, glm::vec3(0, 0, 1), player->transform().position(),
                     &player->transform(), true, false);
    EXPECT_TRUE(partner.playerAttacked);
    EXPECT_EQ(partner.target, &player->transform());
    weapon->shootStartTime = static_cast<float>(Time::time);
    partner.heardPlayer = false;
    partner.CanSeeTarget();
    EXPECT_TRUE(partner.heardPlayer) << "once shot, it treats him as an enemy";
}
}  // namespace
