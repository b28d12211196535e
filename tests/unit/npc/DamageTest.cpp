// Soldiers taking damage and dying: body-part multipliers, the kill count, partners, the ragdoll
// and the corpse that takes over the pose.
#include <limits>

#include "NpcFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/NPCAttack.h"

namespace {
// Hits soldiers through their body parts or directly on CharacterDamage, then reads hit points,
// the counters in GlobalConstant and the state of the body. Part finds the collider by bone name
// and Shoot sends one hit into it, so multipliers apply on the way to the shared hit points. Death
// takes effect inside the call, which is why many checks follow a shot with no frame between;
// frames are run only where physics, animation or removal needs time. The counters are reset by
// the fixture for each test, so they start from zero.
class Damage : public NpcFixture {
  protected:
    static LocationDamage& Part(AI& ai, const char* bone) {
        for (auto* part : ai.gameObject().GetComponentsInChildren<LocationDamage>(true))
            if (part->name() == bone) return *part;
        // ADD_FAILURE records the failure without returning, which a function that returns a
        // reference needs; the fallback part lets the caller go on.
        ADD_FAILURE() << "no body part " << bone;
        return *ai.gameObject().GetComponentInChildren<LocationDamage>(true);
    }
    static void Shoot(LocationDamage& part, float damage, bool byPlayer) {
        // Places the shooter 10 m back along -Z, so that the origin agrees with the +Z direction
        // of the hit.
        const glm::vec3 from = part.transform().position() + glm::vec3(0, 0, -10);
        part.ApplyDamage(damage, Vec3::forward, from, nullptr, byPlayer, false);
    }
};

TEST_F(Damage, each_body_part_scales_the_players_hits_and_not_an_npcs) {
    Arena();
    struct Case {
        const char* bone;
        float multiplier;  // the rifleman's, from data/npcs.json
    };
    const Case cases[] = {{"Head", 3.0f}, {"Chest", 1.0f}, {"Hips", 1.0f}, {"ArmL", 0.6f},
                          {"ArmR", 0.6f}, {"LegL", 0.6f},  {"LegR", 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        // A new soldier for each bone, so each case starts from 100 hit points.
        AI& ai = Soldier("rifleman", {0, 0, 0});
        CharacterDamage& body = *ai.CharacterDamageComponent;
        LocationDamage& part = Part(ai, c.bone);
        EXPECT_EQ(part.gameObject().layer(), 13);
        Shoot(part, 10.0f, true);
        // For the head 100 - 10 * 3 = 70, for an arm 100 - 10 * 0.6 = 94.
        EXPECT_FLOAT_EQ(body.hitPoints, 100.0f - 10.0f * c.multiplier);
        // Read again so that the second check holds whatever the multiplier did: the head goes
        // from 70 to 60, the arm from 94 to 84.
        const float before = body.hitPoints;
        Shoot(part, 10.0f, false);
        EXPECT_FLOAT_EQ(body.hitPoints, before - 10.0f) << "an NPC's shot is not multiplied";
        Destroy(ai.gameObject());
        // Lets the removal take effect before the next soldier is put on the same spot.
        Frames(1);
    }
}

TEST_F(Damage, amounts_that_are_not_finite_or_negative_are_refused_with_a_line) {
    Arena();
    AI& ai = Soldier("rifleman", {0, 0, 0});
    CharacterDamage& body = *ai.CharacterDamageComponent;
    // If applied, NaN would spoil the hit points for good, infinity would kill and -50 would heal
    // to 150.
    for (float damage : {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -50.0f}) {
        // A new capture for each amount, so that each refusal has to log its own line.
        Log::Capture capture;
        Shoot(Part(ai, "Chest"), damage, true);
        EXPECT_FLOAT_EQ(body.hitPoints, 100.0f) << damage;
        EXPECT_TRUE(capture.Contains("hit points refused: expected a finite amount")) << damage;
    }
    EXPECT_EQ(GlobalConstant::totalKill, 0);
}

TEST_F(Damage, two_lethal_shots_in_one_frame_count_one_kill_and_the_ragdoll_falls) {
    Arena();
    AI& ai = Soldier("rifleman", {0, 0, 0});
    Frames(2);
    ASSERT_EQ(registry->Npcs.size(), 1u);
    CharacterDamage& body = *ai.CharacterDamageComponent;
    // More than one body marks a kind that falls as a ragdoll; the officer, swapped for a corpse,
    // has at most one.
    ASSERT_GT(body.bodies.size(), 1u);
    // While alive the bones follow the animation, so physics must not move them.
    for (Rigidbody* b : body.bodies) EXPECT_TRUE(b->isKinematic());

    // No frame runs between the two shots. The first takes 500 from 100 and kills; the second,
    // worth 1500 on the head, meets a soldier already dead.
    Shoot(Part(ai, "Chest"), 500.0f, true);
    Shoot(Part(ai, "Head"), 500.0f, true);
    EXPECT_EQ(GlobalConstant::totalKill, 1);
    // An ordinary kill stops at 0 instead of going to -400; the backstab test below shows the
    // exception.
    EXPECT_FLOAT_EQ(body.hitPoints, 0.0f);
    EXPECT_FALSE(GlobalConstant::isHited) << "a killing hit raises no hit marker";
    EXPECT_TRUE(registry->Npcs.empty());
    EXPECT_FALSE(ai.enabled());
    EXPECT_TRUE(body.ragdollActive);

    // Taken before any frame, while the head is still at standing height.
    const float headStart = Part(ai, "Head").transform().position().y;
    Seconds(2.0f);
    for (Rigidbody* b : body.bodies) EXPECT_FALSE(b->isKinematic());
    EXPECT_LT(Part(ai, "Head").transform().position().y, headStart - 0.8f) << "it falls down";
    ASSERT_NE(body.gunInst, nullptr) << "the gun is dropped";
    // The gun in the hand is hidden, so that only the dropped copy is seen.
    EXPECT_FALSE(body.gunObj->gameObject().activeSelf());
    EXPECT_EQ(GlobalConstant::totalKill, 1);
    // The corpse keeps its body parts and can still be hit, which must not add a kill.
    Shoot(Part(ai, "Chest"), 500.0f, true);
    EXPECT_EQ(GlobalConstant::totalKill, 1) << "the dead count once";
}

TEST_F(Damage, a_hit_that_leaves_it_alive_raises_the_hit_marker_only_from_the_player) {
    Arena();
    AI& ai = Soldier("rifleman", {0, 0, 0});
    // The NPC's shot comes first because nothing in the test clears the flag: after the player's
    // hit it would stay true.
    Shoot(Part(ai, "LegL"), 5.0f, false);
    EXPECT_FALSE(GlobalConstant::isHited);
    Shoot(Part(ai, "LegL"), 5.0f, true);
    EXPECT_TRUE(GlobalConstant::isHited);
    EXPECT_EQ(GlobalConstant::totalKill, 0);
}

TEST_F(Damage, partner_deaths_are_not_kills_and_the_second_one_is_noted) {
    Arena();
    Player({0, 0, -5});
    AI& first = Partner({3, 0, 0});
    AI& second = Partner({-3, 0, 0});
    EXPECT_EQ(first.factionNum, 1);
    EXPECT_TRUE(first.CompareTag("NPC"));
    Shoot(Part(first, "Chest"), 1000.0f, false);
    EXPECT_EQ(GlobalConstant::deathCountPartner, 1);
    // One partner's death leaves the flag down; it is raised with the second.
    EXPECT_FALSE(GlobalConstant::isPartnerDie);
    Shoot(Part(second, "Chest"), 1000.0f, false);
    EXPECT_EQ(GlobalConstant::deathCountPartner, 2);
    EXPECT_TRUE(GlobalConstant::isPartnerDie);
    EXPECT_EQ(GlobalConstant::totalKill, 0);
}

TEST_F(Damage, a_corpse_takes_over_the_pose_and_a_blast_without_direction_stays_finite) {
    Arena();
    // Placed off the origin and turned, so a corpse left at a default position or heading would
    // not match the pose.
    AI& officer = Soldier("officer", {2, 0, 1}, 2, 90.0f);
    Seconds(0.5f);
    CharacterDamage& body = *officer.CharacterDamageComponent;
    ASSERT_LE(body.bodies.size(), 1u) << "the officer is swapped for a corpse";
    // Names and positions are copied before the blow, since the officer itself is removed
    // afterwards.
    std::vector<std::pair<std::string, glm::vec3>> pose;
    for (auto* part : officer.gameObject().GetComponentsInChildren<LocationDamage>(true))
        pose.push_back({part->name(), part->transform().position()});

    // A damage zone: no direction, the zone's position, no attacker.
    body.ApplyDamage(1000.0f, glm::vec3(0.0f), officer.transform().position(), nullptr, false,
                     false);
    EXPECT_EQ(GlobalConstant::totalKill, 1);
    ASSERT_NE(body.dead, nullptr);
    GameObject& corpse = body.dead->gameObject();
    for (auto& [name, at] : pose) {
        // Stays null if the corpse has no rigid body of that name, and the check below then names
        // the bone.
        Transform* bone = nullptr;
        for (auto* rb : corpse.GetComponentsInChildren<Rigidbody>(true))
            if (rb->name() == name) bone = &rb->transform();
        ASSERT_NE(bone, nullptr) << name;
        // No frame has run since the death, so physics has not moved the corpse and a tenth of a
        // millimetre is enough.
        EXPECT_LT(glm::distance(bone->position(), at), 1e-4f) << name;
    }
    // Gives physics time to spread a bad impulse: normalising the zero direction would yield NaN,
    // which would show in the positions.
    Seconds(1.0f);
    EXPECT_EQ(scene->Find("officer"), nullptr) << "the soldier itself is gone";
    for (auto* rb : corpse.GetComponentsInChildren<Rigidbody>(true))
        EXPECT_TRUE(Vec3::IsFinite(rb->transform().position())) << rb->name();
}

TEST_F(Damage, a_melee_hit_from_behind_removes_thirty_two_times_the_damage) {
    Arena();
    Player({0, 0, -3});
    weapon->meleeSwingDelay = 0.4f;
    AI& ai = Soldier("rifleman", {0, 0, 0}, 2, 0.0f);
    // Set by hand; no frame runs afterwards, so the soldier's own sight test cannot change it.
    ai.playerIsBehind = true;
    CharacterDamage& body = *ai.CharacterDamageComponent;
    // Raised so that the first stab is survived: 10 * 32 = 320 leaves 80.
    body.hitPoints = 400.0f;
    Shoot(Part(ai, "Chest"), 10.0f, true);
    EXPECT_FLOAT_EQ(body.hitPoints, 400.0f - 320.0f);
    EXPECT_FALSE(GlobalConstant::isHited);
    // 5 * 32 = 160 takes 80 down to -80, whereas a plain 5 would leave it alive.
    Shoot(Part(ai, "Chest"), 5.0f, true);
    EXPECT_LT(body.hitPoints, 0.0f) << "a killing backstab may go below 0";
    EXPECT_EQ(GlobalConstant::totalKill, 1);
}
}  // namespace
