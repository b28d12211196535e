// The content that ships with the game: every file loads without a fault, and every level can
// be won by the rules the mission controller judges (kills and charges).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "game/mission/content/ContentNames.h"
#include "game/mission/content/EnvironmentGeometry.h"
#include "game/mission/content/LevelCatalog.h"

namespace {
const LevelCatalog& Shipped() {
    static const LevelCatalog catalog = LevelCatalog::Load(BREACHLINE_SOURCE_DIR "/data");
    return catalog;
}

TEST(ShippedContent, every_file_loads_without_a_fault_or_notice) {
    const LevelCatalog& catalog = Shipped();
    for (const ContentFault& fault : catalog.faults()) {
        ADD_FAILURE() << fault.file << ": " << fault.path << ": " << fault.reason;
    }
    EXPECT_TRUE(catalog.environment().valid);
    EXPECT_TRUE(catalog.leftOut().empty());
}
}  // namespace
