/*
 * Loads the level catalog on the first call and hands out that one object until a reload replaces
 * it.
 */
#include "game/mission/MissionContent.h"

#include <memory>

namespace {
std::unique_ptr<LevelCatalog>& Loaded() {
    static std::unique_ptr<LevelCatalog> catalog;
    return catalog;
}
}  // namespace

const LevelCatalog& MissionContent::Catalog() {
    auto& catalog = Loaded();
    if (!catalog) catalog = std::make_unique<LevelCatalog>(LevelCatalog::Load());
    return *catalog;
}

void MissionContent::Reload() {
    // The old catalog is freed here, so references taken earlier from Catalog() must not be used
    // after this call.
    Loaded() = std::make_unique<LevelCatalog>(LevelCatalog::Load());
}
