// The walker in a small level built by each test: ground, steps, a low bar, slopes, water and a
// ladder. The player starts at the origin facing +Z; the level's features lie ahead of it.
#include "../../unit/player/PlayerFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/player/Footsteps.h"
#include "game/combat/player/Ladder.h"
#include "game/combat/player/MovingPlatform.h"
#include "game/combat/player/WaterZone.h"

namespace {
// Each test loads a level, lets simulated time pass while named inputs are held or tapped, and
// then reads the walker's fields, feet() and hit points. Start waits for the player to settle,
// Forward walks for a set time, and Trigger makes the volumes that become water or a ladder. Tests
// with a table of cases need a fresh scene for each one, so they call TearDown and SetUp at the
// end of every pass; the last SetUp leaves a whole fixture for the framework's own TearDown.
class Movement : public PlayerFixture {
  protected:
    void Start(std::function<void(Scene&)> level = {}, std::string groundTag = "Untagged") {
        Load({0, 0, 0}, std::move(level), std::move(groundTag));
        Seconds(1.0f);  // settle on the ground; stances work after 0.5 s
    }
    // One more frame runs after the release, so the caller's next check or press follows a frame
    // without the key held.
    void Forward(float seconds) {
        Hold("Forward");
        Seconds(seconds);
        Release("Forward");
        Frames(1);
    }
    // Returns the box so that the caller can add the component that gives the volume its meaning.
    // center is the middle of the box and size its full extent.
    static GameObject& Trigger(Scene& s, const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject& t = Box(s, name, center, size);
        t.GetComponent<BoxCollider>()->SetIsTrigger(true);
        return t;
    }
};

TEST_F(Movement, walking_and_running_reach_their_speeds_with_footsteps_on_the_ground_tag) {
    Start({}, "Metal");
    Hold("Forward");
    Seconds(2.0f);
    EXPECT_NEAR(horizontalSpeed(), walker->walkSpeed, 0.3f);
    EXPECT_TRUE(walker->grounded);
    Footsteps* steps = walker->FootstepsComponent;
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->materialType, "Metal");
    EXPECT_GE(steps->stepsPlayed, 2);

    // Forward is still held. One tap must be enough to keep the run going for the whole two
    // seconds.
    Tap("Sprint");
    Seconds(2.0f);
    EXPECT_TRUE(walker->canRun);
    EXPECT_NEAR(horizontalSpeed(), walker->sprintSpeed, 0.5f);
}

TEST_F(Movement, a_half_metre_step_is_climbed_and_a_one_metre_step_refused) {
    struct Case {
        float height;
        bool climbed;
    };
    for (Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
        // Centred at half its height, the step has its underside at y = 0 and its top at c.height.
        // In z it spans 12 ± 10, so its near face is at z = 2.
        Start([&](Scene& s) { Box(s, "Step", {0, c.height / 2, 12}, {6, c.height, 20}); });
        Forward(3.0f);
        Seconds(0.5f);
        if (c.climbed) {
            EXPECT_NEAR(feet().y, c.height, 0.1f) << c.height << " m step";
            EXPECT_GT(feet().z, 2.5f);
        } else {
            EXPECT_LT(feet().y, 0.1f) << c.height << " m step";
            // Short of the face at z = 2: the body was stopped, not lifted part of the way.
            EXPECT_LT(walker->transform().position().z, 2.0f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Movement, slopes_up_to_the_limit_are_walked_and_steeper_ones_refused) {
    struct Case {
        float degrees;
        bool climbed;
    };
    for (Case c : {Case{30, true}, Case{50, false}}) {
        // A long ramp rising ahead of the player, its foot at z = 2.
        const float len = 20.0f, rad = glm::radians(c.degrees);
        // Places the slab so that the lower edge of its top face lies exactly at y = 0, z = 2,
        // leaving no lip to step over. The 0.25 terms take off half the 0.5 m thickness along the
        // tilted normal. At 30 degrees the centre is at about y = 4.78, z = 10.79.
        const glm::vec3 centre{0, std::sin(rad) * len / 2 - 0.25f * std::cos(rad),
                               2 + std::cos(rad) * len / 2 + 0.25f * std::sin(rad)};
        Start([&](Scene& s) { Box(s, "Ramp", centre, {6, 0.5f, len}, {-c.degrees, 0, 0}); });
        Forward(2.0f);
        // On the 30 degree ramp, 1.5 m up means about 2.6 m beyond the foot, too far to be the
        // effect of a first push against it.
        if (c.climbed)
            EXPECT_GT(feet().y, 1.5f) << c.degrees << " degrees";
        else
            EXPECT_LT(feet().y, 1.0f) << c.degrees << " degrees";
        TearDown();
        SetUp();
    }
}

TEST_F(Movement, crouching_passes_under_a_low_bar_and_cannot_stand_up_beneath_it) {
    // The bar's underside is 1.5 m up, from z = 3 to z = 5.
    Start([](Scene& s) { Box(s, "Bar", {0, 1.65f, 4}, {6, 0.3f, 2}); });
    Forward(2.0f);
    EXPECT_LT(walker->transform().position().z, 3.0f);  // standing, the bar stops the body

    Tap("Crouch");
    Seconds(0.6f);
    EXPECT_TRUE(walker->crouched);
    // Walks to a position and not for a time, because the next checks need the player under the
    // bar. The limit on Time::time ends the loop if he never gets there.
    Hold("Forward");
    while (walker->transform().position().z < 4.0f && Time::time < 20) Frames(1);
    Release("Forward");
    Seconds(0.3f);
    // Past z = 5 there would be headroom again, and the refusal to stand would prove nothing.
    ASSERT_LT(walker->transform().position().z, 5.0f);

    Tap("Crouch");  // no headroom: stays crouched
    Seconds(1.0f);
    EXPECT_TRUE(walker->crouched);
    EXPECT_LT(walker->capsuleHeight(), 1.3f);
    Tap("Jump");  // nor does jumping stand the player up
    Seconds(0.5f);
    EXPECT_TRUE(walker->crouched);

    Forward(1.5f);  // out from under it, the next press stands up
    Tap("Crouch");
    Seconds(1.0f);
    EXPECT_FALSE(walker->crouched);
    EXPECT_NEAR(walker->capsuleHeight(), walker->standingCapsuleheight, 1e-3);
}

TEST_F(Movement, a_jump_rises_about_one_point_eight_metres_once_per_press) {
    Start();
    Hold("Jump");
    float top = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        // The peak falls between two checks of the test, so the highest point is gathered frame by
        // frame.
        top = std::max(top, feet().y);
    }
    // v = sqrt(2 × 3.571 × 9.81) ≈ 8.37 m/s against twice the gravity: 8.37² / (4 × 9.81).
    EXPECT_NEAR(top, 1.785f, 0.15f);
    EXPECT_LT(feet().y, 0.1f);  // held down: no second jump
    Release("Jump");
    Seconds(0.5f);
    Tap("Jump");
    // By now the jump should be near 8.37 × 0.3 − 9.81 × 0.3² ≈ 1.6 m, well clear of the 0.5 m
    // asked for.
    Seconds(0.3f);
    EXPECT_GT(feet().y, 0.5f);
}

TEST_F(Movement, falls_above_the_threshold_hurt_two_per_metre_and_lower_ones_do_not) {
    struct Case {
        float height;
        bool hurts;
    };
    for (Case c : {Case{4, false}, Case{8, true}}) {
        Start();
        // Lifted only after settling, so the fall starts from a walker that has already stood on
        // the ground.
        walker->transform().SetPosition({0, c.height + 1, 0});
        Seconds(3.0f);
        const float loss = player->maximumHitPoints - player->hitPoints;
        // For the 8 m case the loss must lie between 14.6 and 16.6 points.
        if (c.hurts) {
            // Measured from where the fall began to where the ground was felt, which the
            // ground cast does a little above the floor and a fast body a little into it.
            EXPECT_GT(loss, 2 * (c.height - 0.7f)) << c.height << " m";
            EXPECT_LT(loss, 2 * (c.height + 0.3f)) << c.height << " m";
        } else {
            EXPECT_FLOAT_EQ(loss, 0) << c.height << " m";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Movement, under_water_the_breath_lasts_fifteen_seconds_then_drowning_repeats) {
    // The water reaches from the ground to y = 6 around the origin, so the player is under from
    // the start and the dive begins while Start is still settling. The times below therefore count
    // from diveStartTime.
    Start([](Scene& s) { Trigger(s, "Water", {0, 3, 0}, {10, 6, 10}).AddComponent<WaterZone>(); });
    EXPECT_TRUE(walker->holdingBreath);
    const float dived = walker->diveStartTime;
    while (Time::time < dived + 14.8f) Frames(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 200);
    EXPECT_TRUE(walker->drowning);  // from 10 s
    // About 15.3 s into the dive: the first loss of 7 has come, and only that one.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(player->hitPoints, 193);
    // About 17.1 s into the dive: exactly one more loss of 7.
    Seconds(1.8f);
    EXPECT_FLOAT_EQ(player->hitPoints, 186);
}

TEST_F(Movement, an_invulnerable_player_never_drowns) {
    Start([](Scene& s) { Trigger(s, "Water", {0, 3, 0}, {10, 6, 10}).AddComponent<WaterZone>(); });
    player->invulnerable = true;
    // With the second spent in Start this makes about 18 s under water, past both the 10 s mark
    // for drowning and the 15 s mark for the first loss.
    Seconds(17.0f);
    EXPECT_FALSE(walker->drowning);
    EXPECT_FLOAT_EQ(player->hitPoints, 200);
}

TEST_F(Movement, looking_up_a_ladder_and_pushing_forward_climbs_it) {
    // The ladder's volume spans z = 0 to 1.2, right up to the wall's face. The player at the
    // origin already overlaps it, so he is climbing before any key is pressed.
    Start([](Scene& s) {
        Box(s, "Wall", {0, 3, 1.3f}, {4, 6, 0.2f});
        Trigger(s, "Ladder", {0, 2.5f, 0.6f}, {1.2f, 5, 1.2f}).AddComponent<Ladder>();
    });
    EXPECT_TRUE(walker->climbing);
    EXPECT_TRUE(walker->hideWeapon);
    look->SetView(0, 48);
    Forward(1.5f);
    EXPECT_GT(feet().y, 1.5f);
}
TEST_F(Movement, stamina_runs_out_after_five_seconds_and_refills_three_seconds_after) {
    Start();
    Hold("Forward");
    Tap("Sprint");
    // The checks at 4.5 s and 5.5 s bracket the five seconds of stamina.
    Seconds(4.5f);
    EXPECT_TRUE(walker->canRun);
    Seconds(1.0f);
    EXPECT_FALSE(walker->canRun);
    EXPECT_TRUE(walker->staminaDepleted);
    // The wait is counted from the recorded stop, since the run ended somewhere inside the last
    // second. Stamina must still be empty 2.8 s after it and completely full by about 3.2 s, so it
    // does not trickle back during the wait.
    const float stopped = walker->sprintStopTime;  // the run ended when the stamina did
    while (Time::time < stopped + 2.8f) Frames(1);
    EXPECT_LE(walker->staminaForSprintAmt, 0.0f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(walker->staminaForSprintAmt, walker->staminaForSprint);
}

TEST_F(Movement, leaning_reaches_out_only_where_there_is_room) {
    struct Case {
        bool wall;
        float lean;
    };
    for (Case c : {Case{false, 0.75f}, Case{true, 0.0f}}) {
        Start([&](Scene& s) {
            // The wall's near face is at x = 0.9, only 0.15 m beyond a full lean of 0.75.
            if (c.wall) Box(s, "Wall", {1.0f, 1.5f, 0}, {0.2f, 3, 4});
        });
        Hold("Lean Right");
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(walker->leanAmt, c.lean) << (c.wall ? "wall" : "open");
        EXPECT_NEAR(walker->leanPos, c.lean, 0.05f);
        // The collider for the leaning body may be on only while the player really leans out.
        EXPECT_EQ(walker->leanCol->enabled(), c.lean > 0.1f);
        TearDown();
        SetUp();
    }
}

TEST_F(Movement, a_moving_platform_carries_the_player_standing_on_it) {
    Load({0, 1.5f, 0}, [](Scene& s) {
        // The deck's top is at 1.25 + 0.25 = 1.5 m, the height at which the player is loaded.
        GameObject& deck = Box(s, "Platform", {0, 1.25f, 0}, {4, 0.5f, 4});
        deck.AddComponent<Rigidbody>().SetIsKinematic(true);
        MovingPlatform& mover = deck.AddComponent<MovingPlatform>();
        mover.travel = {8, 0, 0};
        mover.speed = 1.5f;
    });
    Seconds(0.5f);
    EXPECT_TRUE(walker->playerParented);
    // Taken after the first half second, because the platform may already have moved him by then.
    const float x0 = walker->transform().position().x;
    Seconds(2.0f);
    // 2 s at 1.5 m/s is 3 m. Even with the half second before, he has gone less than the 8 m of
    // travel, so no turn at the far end disturbs the figure.
    EXPECT_NEAR(walker->transform().position().x - x0, 3.0f, 0.5f);
    EXPECT_NEAR(feet().y, 1.5f, 0.1f);
}
}  // namespace
