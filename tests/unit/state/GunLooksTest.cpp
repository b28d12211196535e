// Every gun's look from data/guns.json: what the view model, the soldier, the pick-up and the
// store picture are all built from.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "game/state/GunLooks.h"

namespace {
// An absolute path built from the source folder, so the tests can be started from any working
// directory.
const std::filesystem::path kShipped =
    std::filesystem::path(BREACHLINE_SOURCE_DIR) / "data" / "guns.json";

// The looks are shared by the whole process. Reading the shipped file again after each test
// replaces whatever the faulty input left there.
class GunLooksTest : public ::testing::Test {
  protected:
    void TearDown() override { GunLooks::Load(kShipped); }
};

TEST_F(GunLooksTest, the_shipped_looks_read_without_a_fault_and_each_can_be_held_and_fired) {
    Log::Capture log;
    ASSERT_TRUE(GunLooks::Load(kShipped));
    EXPECT_EQ(log.Lines().size(), 0u);
    ASSERT_FALSE(GunLooks::Names().empty());
    for (const std::string& name : GunLooks::Names()) {
        const GunLook& look = GunLooks::Find(name);
        EXPECT_FALSE(look.parts.empty()) << name;
        EXPECT_FALSE(look.grips.empty()) << name;
        EXPECT_GT(look.muzzle.z, 0.0f) << name << ": the barrel ends ahead of the grip";
        EXPECT_GT(look.length, 0.0f) << name;
        EXPECT_GT(look.BuildMesh()->triangleCount(), 0u) << name;
    }
}

TEST_F(GunLooksTest, a_fault_leaves_out_the_part_and_an_unknown_or_broken_look_is_the_plain_gun) {
    Log::Capture log;
    // Parse returns false as soon as there is any fault, but still keeps what it could read, so
    // the result tells only whether the text was free of faults.
    EXPECT_FALSE(GunLooks::Parse(R"({"format": 1, "guns": {
        "a": {"parts": [{"shape": "cone", "position": [0,0,0], "size": [1,1,1]},
                        {"shape": "box", "position": [0,0,0], "size": [0.1,0.1,0.1], "color": "red"},
                        {"shape": "box", "position": [0,0,0.1], "size": [0.05,0.05,0.3]}],
              "grips": [[0, 0, 0, 1]], "muzzle": [0, 0, 0.3], "barrel": 2},
        "b": 7}})",
                                 "guns.json"));
    for (const char* line :
         {"guns.json: /guns/a/parts/0/shape: must be one of box, cylinder, sphere",
          "guns.json: /guns/a/parts/1/color: expected a colour", "guns.json: /guns/a/grips/0:",
          "guns.json: /guns/a/barrel: unknown key", "guns.json: /guns/b: expected an object"})
        EXPECT_TRUE(log.Contains(line)) << line;
    const GunLook& a = GunLooks::Find("a");
    // Of the three parts, the cone and the one with the bad colour are dropped, which leaves one.
    // The only grip has four numbers and is refused, so the plain gun's grips step in, while the
    // muzzle is still read despite the unknown key beside it.
    ASSERT_EQ(a.parts.size(), 1u);
    EXPECT_EQ(a.grips, GunLooks::Plain().grips);  // a gun always has somewhere to hold
    EXPECT_FLOAT_EQ(a.muzzle.z, 0.3f);
    EXPECT_EQ(GunLooks::Find("b").parts.size(), GunLooks::Plain().parts.size());

    log.Clear();
    // Addresses are compared: an unknown name gives the plain gun itself, not a copy.
    EXPECT_EQ(&GunLooks::Find("cannon"), &GunLooks::Plain());
    // Asking again for the same missing gun must not log again, or a lookup repeated during play
    // would flood the log.
    GunLooks::Find("cannon");
    EXPECT_EQ(log.Count("guns.json: no gun 'cannon'"), 1u);

    // A failed load does not keep the earlier looks: the list of names is empty and even the
    // pistol is now the plain gun.
    EXPECT_FALSE(GunLooks::Load(kShipped.parent_path() / "no_such_guns.json"));
    EXPECT_TRUE(GunLooks::Names().empty());
    EXPECT_EQ(&GunLooks::Find("pistol"), &GunLooks::Plain());
}
}  // namespace
