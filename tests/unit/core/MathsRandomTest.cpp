#include <gtest/gtest.h>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"

TEST(Maths, named_rounding_rules) {
    struct Case {
        float v;
        int even, halfUp, trunc;
    };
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
    glm::vec3 e = Quat::ToEuler(Quat::Euler(10, 200, 30));
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 200, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
    for (glm::vec3 axis :
         {Vec3::forward, Vec3::back, Vec3::right, Vec3::left, Vec3::up, Vec3::down}) {
        glm::vec3 got = Quat::LookRotation(axis) * Vec3::forward;
        EXPECT_NEAR(glm::length(got - axis), 0.0f, 1e-4f);
    }
    // Turning to face exactly behind still turns.
    glm::vec3 turned = Vec3::RotateTowards(Vec3::forward, Vec3::back, 0.5f, 0.0f);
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
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 3), v);
}
