// The environment file: faulty elements are dropped and named, and the placement geometry
// agrees with the engine's rotation convention (positive yaw turns +Z toward +X).
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Log.h"
#include "game/mission/content/EnvironmentGeometry.h"

namespace {
using nlohmann::json;

// Goes through text, so a test covers the reading of the file's contents as well as the checks on
// its fields. Faults are collected in the caller's report.
EnvironmentData Parse(const json& document, JsonReport& report) {
    return EnvironmentData::Parse(document.dump(), report);
}

TEST(EnvironmentData, a_faulty_element_is_dropped_and_the_rest_kept) {
    json document = TestEnvironment();
    // The base document has four elements, so the four faulty ones take the indices 4 to 7 that
    // the messages below name.
    document["elements"].push_back({{"name", "bad"},
                                    {"kind", "pyramid"},
                                    {"position", {0, 0, 0}},
                                    {"size", {1, 1, 1}},
                                    {"material", "grey"}});
    // Has a height of 0, so it encloses no volume.
    document["elements"].push_back({{"name", "flat"},
                                    {"kind", "box"},
                                    {"position", {0, 0, 0}},
                                    {"size", {1, 0, 1}},
                                    {"material", "grey"}});
    // Says static outright, against the trigger that water gets when no collider is given.
    document["elements"].push_back({{"name", "dry"},
                                    {"kind", "water"},
                                    {"position", {0, 0, 0}},
                                    {"size", {1, 1, 1}},
                                    {"material", "blue"},
                                    {"collider", "static"}});
    // Sound in itself; only the name is taken, by the wall at index 1. The earlier element stays
    // and this one goes.
    document["elements"].push_back({{"name", "wall"},
                                    {"kind", "box"},
                                    {"position", {0, 0, 0}},
                                    {"size", {1, 1, 1}},
                                    {"material", "grey"}});
    Log::Capture log;
    JsonReport report("environment.json");
    const EnvironmentData environment = Parse(document, report);
    // Faults in single elements do not spoil the environment: four of the eight remain and it
    // stays valid.
    EXPECT_TRUE(environment.valid);
    EXPECT_EQ(environment.elements.size(), 4u);
    EXPECT_TRUE(log.Contains("environment.json: /elements/4/kind: unknown kind 'pyramid'"));
    EXPECT_TRUE(log.Contains("environment.json: /elements/5/size: every extent must be at least"));
    EXPECT_TRUE(log.Contains("/elements/6: a water volume must be a trigger tagged \"Water\""));
    EXPECT_TRUE(log.Contains("/elements/7/name: a second element named 'wall'"));
    // Each bad element counts once.
    EXPECT_EQ(report.faultCount(), 4);
}

TEST(EnvironmentData, defaults_follow_the_kind) {
    JsonReport report("environment.json");
    const EnvironmentData environment = Parse(TestEnvironment(), report);
    // Index 3 is the channel, which states no collider, tag or surface, so all three values come
    // from its kind. The ramp at index 2 likewise gives no collider and becomes static.
    const auto& channel = environment.elements[3];
    EXPECT_EQ(channel.collider, ColliderKind::Trigger);
    EXPECT_EQ(channel.tag, "Water");
    EXPECT_EQ(channel.surface, "Water");
    EXPECT_EQ(environment.elements[2].collider, ColliderKind::Static);
    // The colour's hex pairs are divided by 255, and alpha is 1 as the text has none.
    EXPECT_EQ(*environment.FindColour("blue"),
              glm::vec4(0x20 / 255.0f, 0x40 / 255.0f, 0xA0 / 255.0f, 1));
    ASSERT_NE(environment.FindAnchor("gap"), nullptr);
}

TEST(EnvironmentData, a_fault_in_the_header_makes_it_unusable) {
    json document = TestEnvironment();
    // A colour name where "#RRGGBB" is expected.
    document["palette"]["grey"] = "grey";
    JsonReport report("environment.json");
    const EnvironmentData environment = Parse(document, report);
    EXPECT_FALSE(environment.valid);
    // Even the sound elements are not kept once the header has a fault.
    EXPECT_TRUE(environment.elements.empty());
    // Fatal, because the next check reads the first entry.
    ASSERT_FALSE(report.entries().empty());
    EXPECT_EQ(report.entries()[0].path, "/palette/grey");
}

TEST(EnvironmentGeometry, shapes_follow_position_rotation_and_size) {
    JsonReport report("environment.json");
    json document = TestEnvironment();
    // Radius 1 around x = 20, z = -20.
    document["elements"].push_back({{"name", "drum"},
                                    {"kind", "cylinder"},
                                    {"position", {20, 1, -20}},
                                    {"size", {2, 2, 2}},
                                    {"material", "grey"}});
    // 10 long in X before the turn; afterwards it covers z from -25 to -15 and x from -20.5 to
    // -19.5.
    document["elements"].push_back({{"name", "turned"},
                                    {"kind", "box"},
                                    {"position", {-20, 1, -20}},
                                    {"size", {10, 2, 1}},
                                    {"rotation", {0, 90, 0}},
                                    {"material", "grey"}});
    const EnvironmentData environment = Parse(document, report);
    const EnvironmentGeometry geometry(environment);

    // The ramp "slope" is turned by yaw 90, so it rises toward +X: high end at x = -16.
    ASSERT_TRUE(geometry.SurfaceBelow({-23.5f, 5, 0}, 10).has_value());
    // The ramp climbs 2 m over 8 m, from x = -24 to x = -16. At -23.5, half a metre up, the height
    // is 0.5 / 8 * 2 = 0.125; at -16.5 it is 7.5 / 8 * 2 = 1.875.
    EXPECT_NEAR(*geometry.SurfaceBelow({-23.5f, 5, 0}, 10), 0.125f, 0.01f);
    EXPECT_NEAR(*geometry.SurfaceBelow({-16.5f, 5, 0}, 10), 1.875f, 0.01f);
    EXPECT_NEAR(*geometry.SurfaceBelow({-30, 5, 0}, 10), 0.0f, 1e-4f);  // the ground
    // From y = 5 a reach of 4 ends at y = 1, above the ground at 0.
    EXPECT_FALSE(geometry.SurfaceBelow({-30, 5, 0}, 4).has_value());

    // A cylinder is round: its bounding box corner is outside it.
    EXPECT_NE(geometry.SolidAt({20, 1, -20.9f}), nullptr);
    // 0.8 off in both directions is 1.13 from the axis, outside the radius of 1, while the point
    // 0.9 off in one direction is inside.
    EXPECT_EQ(geometry.SolidAt({20.8f, 1, -20.8f}), nullptr);
    // A 10 m box turned 90 degrees runs along Z.
    EXPECT_NE(geometry.SolidAt({-20, 1, -24}), nullptr);
    // Both points lie 4 m from the centre: within the half length of 5 along Z, but beyond the
    // half width of 0.5 along X.
    EXPECT_EQ(geometry.SolidAt({-24, 1, -20}), nullptr);

    EXPECT_FALSE(geometry.WhyCannotStand({0, 0, 0}).has_value());
    EXPECT_FALSE(geometry.WhyCannotStand({0, 0.5f, 0}).has_value());  // dropped onto the ground
    // The drop may be 0.6 m at most, so 0.5 above the ground passes and 2 does not.
    EXPECT_EQ(*geometry.WhyCannotStand({0, 2, 0}), "nothing to stand on within 0.6 m below");
    EXPECT_EQ(*geometry.WhyCannotStand({60, 0, 0}), "outside the environment's bounds");
    // The channel covers x from -42 to -38 and y from 0 to 1 along the whole ground, so feet at y
    // = 0 are in it.
    EXPECT_EQ(*geometry.WhyCannotStand({-40, 0, 10}), "in the water 'channel'");
}
}  // namespace
