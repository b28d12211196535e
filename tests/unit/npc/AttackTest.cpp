// A soldier's gun: bursts, the damage of a shot, the exact aim at close range, holding fire once
// the mission is over, and a partner holding a round the player stands in the way of.
#include "NpcFixture.h"
#include "engine/core/Maths.h"
#include "game/combat/npc/NPCAttack.h"

namespace {
class Attack : public NpcFixture {
  protected:
    // A shooter at the origin facing a target soldier 10 m ahead, neither running its own
    // cycles: the test pulls the trigger.
    void Duel(float distance = 10.0f, int shooterFaction = 2) {
        Arena();
        shooter = &Soldier("rifleman", {0, 0, 0}, shooterFaction, 0.0f);
        target = &Soldier("rifleman", {0, 0, distance}, 3, 180.0f);
        Seconds(0.2f);
        shooter->StopAllCoroutines();
        target->StopAllCoroutines();
        gun = shooter->NPCAttackComponent;
        gun->inaccuracy = 0.0f;
        gun->burstShots = 0;  // one shot per trigger pull unless a test asks for more
        gun->randomShots = 0;
        shooter->target = &target->transform();
        shooter->TargetAIComponent = target;
        shooter->targetEyeHeight = target->eyeHeight;
        shooter->lastVisibleTargetPosition =
            target->transform().position() + glm::vec3(0, target->eyeHeight, 0);
        target->CharacterDamageComponent->hitPoints = 100000.0f;
    }
    AI* shooter = nullptr;
    AI* target = nullptr;
    NPCAttack* gun = nullptr;
};

TEST_F(Attack, a_burst_fires_its_shots_a_fire_rate_apart_and_stops_when_the_target_dies) {
    struct Case {
        int burstShots;
        bool targetDies;
        int shots;
    };
    for (const Case& c : {Case{0, false, 1}, Case{3, false, 3}, Case{3, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "burst " << c.burstShots << " dies " << c.targetDies);
        Duel();
        gun->burstShots = c.burstShots;
        gun->Fire();
        if (c.targetDies) target->SetEnabled(false);
        std::vector<float> times{static_cast<float>(Time::time)};
        for (int i = 0; i < 60; ++i) {
            const int before = gun->shotsTotal();
            Frames(1);
            if (gun->shotsTotal() != before) times.push_back(static_cast<float>(Time::time));
        }
        EXPECT_EQ(gun->shotsTotal(), c.shots);
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], gun->fireRate - 1e-4f);
        EXPECT_TRUE(gun->doneShooting);
        Engine::Get().Shutdown();
    }
}

TEST_F(Attack, each_hit_deals_between_the_damage_and_twice_it) {
    Duel();
    gun->damage = 10.0f;
    CharacterDamage& body = *target->CharacterDamageComponent;
    int hitsSeen = 0;
    for (int shot = 0; shot < 12; ++shot) {
        const float before = body.hitPoints;
        gun->Fire();
        Seconds(0.2f);
        const float dealt = before - body.hitPoints;
        ASSERT_TRUE(gun->hitObject) << "a still target 10 m ahead is hit";
        EXPECT_GE(dealt, 10.0f);
        EXPECT_LE(dealt, 20.0f);
        ++hitsSeen;
    }
    EXPECT_EQ(hitsSeen, 12);
}

TEST_F(Attack, within_two_and_a_half_metres_the_shot_goes_exactly_to_the_last_seen_point) {
    Duel(2.0f);
    gun->inaccuracy = 1.0f;
    shooter->lastVisibleTargetPosition = target->transform().position() + glm::vec3(0, 1, 0);
    gun->Fire();
    EXPECT_EQ(gun->targetPos, shooter->lastVisibleTargetPosition);

    Seconds(0.2f);
    shooter->lastVisibleTargetPosition = glm::vec3(0, 1.5f, 9.0f);
    gun->Fire();
    EXPECT_NE(gun->targetPos, shooter->lastVisibleTargetPosition) << "farther: the error applies";
    EXPECT_LE(glm::length(gun->targetPos - shooter->lastVisibleTargetPosition),
              std::sqrt(3.0f) * gun->inaccuracy + 1e-4f);
}

TEST_F(Attack, once_the_mission_is_over_it_aims_but_holds_its_fire) {
    Duel();
    GlobalConstant::isGameOver = true;
    shooter->StartCoroutine("Shoot", shooter->Shoot());
    Seconds(2.0f);
    EXPECT_EQ(gun->shotsTotal(), 0);
    EXPECT_TRUE(shooter->attackFinished);
    GlobalConstant::isGameOver = false;
    shooter->StartCoroutine("Shoot", shooter->Shoot());
    Seconds(2.0f);
    EXPECT_EQ(gun->shotsTotal(), 1);
}

TEST_F(Attack, a_partner_holds_a_round_that_would_meet_the_player_first) {
    Duel(10.0f, 1);
    GameObject& me = Player({0, 0, 5});  // on the line, halfway
    Frames(1);
    CharacterDamage& body = *target->CharacterDamageComponent;
    const float full = body.hitPoints;
    gun->Fire();
    Seconds(0.2f);
    EXPECT_EQ(gun->shotsTotal(), 0) << "fired through the player";
    EXPECT_EQ(body.hitPoints, full);

    PlaceFeet(me, {2, 0, 5});  // out of the line
    Frames(2);
    gun->Fire();
    Seconds(0.2f);
    EXPECT_EQ(gun->shotsTotal(), 1);
    EXPECT_LT(body.hitPoints, full);

    // A partner the player has shot is no longer on his side: its rounds meet him.
    PlaceFeet(me, {0, 0, 5});
    shooter->playerAttacked = true;
    Frames(2);
    const float before = body.hitPoints;
    gun->Fire();
    Seconds(0.2f);
    EXPECT_EQ(gun->shotsTotal(), 2);
    EXPECT_TRUE(gun->hitObject);
    EXPECT_EQ(body.hitPoints, before) << "the round stops in the player";
}
}  // namespace
