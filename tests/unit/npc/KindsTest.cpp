// The soldier kinds of data/npcs.json: the shipped file reads cleanly into six distinct kinds,
// and a faulty file names each bad field and keeps the built-in value.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/combat/npc/NpcKind.h"

namespace {
// Loads soldier kinds from a file or from text and checks both the resulting table and the lines
// logged on the way. The table is static and shared by all callers of NpcKinds, so the order of
// loads matters: each load changes what Find and All return next, and the second test ends by
// loading the shipped file again.
TEST(NpcKinds, the_shipped_file_reads_without_a_fault_into_six_kinds) {
    Log::Capture log;
    // Must stop the test on failure, since the kinds found below are dereferenced.
    ASSERT_TRUE(NpcKinds::LoadFile(std::string(BREACHLINE_SOURCE_DIR) + "/data/npcs.json"));
    EXPECT_EQ(log.Count("npcs.json"), 0u);
    for (const char* name :
         {"rifleman", "heavy_gunner", "marksman", "officer", "paratrooper", "partner"})
        EXPECT_NE(NpcKinds::Find(name), nullptr) << name;
    const NpcKind& rifleman = *NpcKinds::Find("rifleman");
    const NpcKind& marksman = *NpcKinds::Find("marksman");
    EXPECT_GT(marksman.shootRange, rifleman.shootRange);
    // fireRate is the time between shots, so the larger value is the slower weapon.
    EXPECT_GT(marksman.fireRate, rifleman.fireRate) << "slow fire";
    EXPECT_LT(marksman.inaccuracy, rifleman.inaccuracy) << "accurate fire";
    const NpcKind& partner = *NpcKinds::Find("partner");
    EXPECT_EQ(partner.tag, "NPC");
    EXPECT_EQ(partner.faction, 1);
    EXPECT_FALSE(NpcKinds::Find("officer")->ragdoll) << "one kind dies as a swapped corpse";
}

TEST(NpcKinds, each_bad_field_is_named_with_its_reason_and_keeps_the_built_in_value) {
    Log::Capture log;
    // Five faults in one text: reading has to go on after each, or the later ones would not be
    // logged.
    EXPECT_FALSE(NpcKinds::LoadText(R"({"format": 1, "kinds": {
        "rifleman": {"faction": 7, "ai": {"runSpeed": "fast", "shotAngle": 2},
                     "look": {"gun": "bow"}},
        "dragon": {}}})",
                                    "npcs.json"));
    EXPECT_TRUE(log.Contains("npcs.json: /kinds/rifleman/faction: must be from 1 to 3 (is 7)"));
    EXPECT_TRUE(log.Contains("npcs.json: /kinds/rifleman/ai/runSpeed: expected a number"));
    EXPECT_TRUE(log.Contains("npcs.json: /kinds/rifleman/ai/shotAngle: unknown key"));
    EXPECT_TRUE(log.Contains("npcs.json: /kinds/rifleman/look/gun: must be one of"));
    EXPECT_TRUE(log.Contains("npcs.json: /kinds/dragon: not a soldier kind"));
    // The comparison relies on the rifleman being first in the built-in list.
    const NpcKind builtIn = NpcKinds::BuiltIn().front();
    const NpcKind& read = *NpcKinds::Find("rifleman");
    EXPECT_EQ(read.faction, builtIn.faction);
    EXPECT_EQ(read.runSpeed, builtIn.runSpeed);
    EXPECT_EQ(read.look.gun, builtIn.look.gun);
    // The unknown dragon adds no entry, and the kinds the text leaves out are still there.
    EXPECT_EQ(NpcKinds::All().size(), 6u);

    // Drops the lines of the first load, so the next check sees only the second.
    log.Clear();
    EXPECT_FALSE(NpcKinds::LoadText("not json", "npcs.json"));
    EXPECT_TRUE(log.Contains("npcs.json: /: not valid JSON"));
    // Text that cannot be parsed must not empty the table.
    EXPECT_EQ(NpcKinds::All().size(), 6u);
    // Puts the shipped values back for whatever runs later in the same process.
    NpcKinds::LoadFile(std::string(BREACHLINE_SOURCE_DIR) + "/data/npcs.json");
}
}  // namespace
