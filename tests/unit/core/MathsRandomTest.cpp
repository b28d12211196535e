/*
 * Compares rounding, rotation and random helpers with worked results. The first two tests call
 * stateless maths functions. The random tests depend on order: seeding resets one generator, and
 * later draws continue from where the earlier ones stopped, so adding or removing a draw changes
 * what follows. Random is the shared front and RandomStream a separate object, and the last part
 * of the seed test ties them together by drawing equal values from both.
 */
#include <gtest/gtest.h>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"

TEST(Maths, named_rounding_rules) {
    struct Case {
        float v;
        int even, halfUp, trunc;
    };
    // The halves tell the rules apart: 2.5 goes to the even 2, up to 3, or is cut to 2. Half up
    // means towards positive infinity, so -2.5 gives -2, not -3. -2.7 separates cutting (-2) from
    // both roundings (-3).
    for (Case c : {Case{2.5f, 2, 3, 2}, Case{3.5f, 4, 4, 3}, Case{-2.5f, -2, -2, -2},
                   Case{-2.7f, -3, -3, -2}, Case{2.7f, 3, 3, 2}, Case{0.5f, 0, 1, 0},
                   Case{-0.5f, 0, 0, 0}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.even);
        EXPECT_EQ(Mathf::RoundHalfUpToInt(c.v), c.halfUp);
        EXPECT_EQ(Mathf::TruncToInt(c.v), c.trunc);
    }
}

TEST(Maths, euler_conventions_and_look_rotation_along_axes) {
    glm::vec3 f = Quat::Euler(0, 90, 0) * Vec3::forward;  // positive yaw turns right
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    glm::vec3 d = Quat::Euler(90, 0, 0) * Vec3::forward;  // positive pitch looks down
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    // A yaw of 200 must come back as 200, not as the equal turn of -160.
    glm::vec3 e = Quat::ToEuler(Quat::Euler(10, 200, 30));
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 200, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
    // Up and down are included because a direction along the vertical gives no natural roll. The
    // check compares the forward axis alone, so it accepts whatever roll is chosen.
    for (glm::vec3 axis :
         {Vec3::forward, Vec3::back, Vec3::right, Vec3::left, Vec3::up, Vec3::down}) {
        glm::vec3 got = Quat::LookRotation(axis) * Vec3::forward;
        EXPECT_NEAR(glm::length(got - axis), 0.0f, 1e-4f);
    }
    // Turning to face exactly behind still turns.
    glm::vec3 turned = Vec3::RotateTowards(Vec3::forward, Vec3::back, 0.5f, 0.0f);
    // A step of 0.5 radians leaves a dot product of cos 0.5, about 0.878. Opposite vectors have a
    // zero cross product, so the turn needs an axis from elsewhere; without one the result would
    // stay at 1.
    EXPECT_LT(glm::dot(turned, Vec3::forward), 0.9f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
}

TEST(Random, ranges_and_repeatability) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 3));
    bool sawTop = false, sawBottom = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the top of an int range is excluded
        // Equal bounds must give exactly that bound, with no rounding error.
        float f = Random::Range(1.0f, 1.0f);
        ASSERT_EQ(f, 1.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
        sawTop |= v == 2;
        sawBottom |= v == 0;
    }
    EXPECT_TRUE(sawTop && sawBottom);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Seeding again after thousands of mixed draws must bring back the first ten values, so no
    // state may survive the reset.
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 3), v);
}

// The draws are ours, bit for bit: the standard fixes the Mersenne Twister's output, and the
// mapping to ints and floats is our own, so these values hold with every standard library.
TEST(RandomStream, a_seed_gives_the_same_numbers_on_every_build) {
    RandomStream reference(5489);  // the standard's check: the 10000th output of this seed
    for (int i = 0; i < 9999; ++i) reference.Next();
    EXPECT_EQ(reference.Next(), 9981545732273789042ull);

    RandomStream s(1);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(s.Range(0, 10));
    EXPECT_EQ(ints, (std::vector<int>{8, 2, 0, 6, 4, 9, 8, 5}));
    // This draw continues after the eight integers, so it also fixes how much of the stream they
    // used up.
    EXPECT_FLOAT_EQ(s.Unit(), 0.569847167f);
    EXPECT_FLOAT_EQ(s.Range(-100.0f, 100.0f), 27.0462494f);

    Random::InitState(1);
    RandomStream same(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(-100, 101), same.Range(-100, 101));
}

TEST(RandomStream, integers_are_spread_evenly_and_stay_in_range) {
    RandomStream s(7);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[s.Below(3)];
    // The spread of such a count is about 82, so 400 is nearly five times that. The fixed seed
    // makes the result repeatable.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    EXPECT_EQ(s.Range(4, 4), 4);
    EXPECT_EQ(s.Range(9, 2), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which a signed int cannot hold, so the
        // subtraction must be done in a wider or unsigned type.
        const int v = s.Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}
