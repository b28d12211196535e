/*
 * Keeps one loaded level catalog for the whole process, loading again only when the data folder
 * has changed or the cache was emptied.
 */
#include "scenes/menu/MenuContent.h"

#include <memory>

namespace {
struct Cache {
    std::filesystem::path folder;
    std::unique_ptr<LevelCatalog> catalog;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

// The returned reference is valid until Reload or a folder change discards the catalog.
const LevelCatalog& MenuContent::Catalog() {
    Cache& cache = TheCache();
    const std::filesystem::path folder = LevelCatalog::DataFolder();
    if (!cache.catalog || cache.folder != folder) {
        cache.catalog = std::make_unique<LevelCatalog>(LevelCatalog::Load(folder));
        cache.folder = folder;
    }
    return *cache.catalog;
}

void MenuContent::Reload() {
    TheCache().catalog.reset();
}
