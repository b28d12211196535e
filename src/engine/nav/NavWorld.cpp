/*
 * Turns packed layers into a Detour navmesh with a query object and a crowd, then keeps the mesh
 * current as obstacles come and go. Load fills the tile cache first, then takes finished tiles or
 * builds them, and sets up query and crowd last. It runs once per object and must succeed before
 * the query and obstacle methods, which use the Detour pointers unchecked. Obstacle calls just
 * queue work and raise tilesPending_; UpdateTiles does the carving and lowers it.
 */
#include "engine/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace {
// Search nodes of the query object used by path and raycast queries: enough for a path across
// a 300 m level of small tiles.
constexpr int kQueryNodes = 16384;

// Smearing the top bit downwards gives a run of ones, and adding one gives the power: 300 becomes
// 299, 511, then 512. Decrementing first keeps exact powers unchanged. v must be at least 1.
unsigned NextPow2(unsigned v) {
    v--;
    for (unsigned s = 1; s < 32; s <<= 1) v |= v >> s;
    return v + 1;
}
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}
}  // namespace

void NavWorld::MeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                    unsigned short* polyFlags) {
    // Recast rounds the top of every floor span up to the next cell, so polygons float up to one
    // cell height above the ground they stand for. One cell down puts a floor lying on a cell
    // boundary (the level's lowest floor always does) exactly in place, and any other floor at
    // most one cell low, where feet sink in a little instead of hovering.
    params->bmin[1] -= params->ch;
    // Detour measures vertex heights from bmin, so the shift lowers the whole tile, and bmax
    // follows to keep the bounds around it. Stored tiles already carry the shift and do not pass
    // through here again.
    params->bmax[1] -= params->ch;
    for (int i = 0; i < params->polyCount; ++i) {
        // The area must be read before it is zeroed, or no polygon would get kNavPolyWalk and
        // filter_ would reject them all.
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kNavPolyWalk : 0;
        polyAreas[i] = 0;
    }
}

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
    // Crowd and query point into the mesh, so they go first. Detour's free functions accept null,
    // which covers a Load that failed halfway.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeTileCache(cache_);
    dtFreeNavMesh(mesh_);
}

int NavWorld::MaxPolysFor(size_t layerCount) {
    const unsigned tiles = std::max(1u, static_cast<unsigned>(layerCount));
    // Must agree with the same sum in Load, or stored tiles would be checked against a different
    // limit. For 300 layers, 512 slots take 9 bits and leave 13, so 8192 polygons; 0 marks a count
    // Load refuses.
    const int polyBits = std::min(16, 22 - static_cast<int>(Log2(NextPow2(tiles))));
    return polyBits < 6 ? 0 : 1 << polyBits;
}

std::vector<NavTileStore::Place> NavWorld::PlacesOf(
    const std::vector<std::vector<uint8_t>>& layers) {
    std::vector<NavTileStore::Place> places;
    places.reserve(layers.size());
    for (const auto& layer : layers) {
        dtTileCacheLayerHeader h{};
        std::memcpy(&h, layer.data(), std::min(sizeof h, layer.size()));
        places.push_back({h.tx, h.ty, h.tlayer});
    }
    return places;
}

// Copies the tiles as they are now, including holes carved by obstacles, so call it before adding
// any to get the bare level.
std::vector<std::vector<uint8_t>> NavWorld::Tiles(
    const std::vector<NavTileStore::Place>& places) const {
    std::vector<std::vector<uint8_t>> tiles;
    tiles.reserve(places.size());
    const dtNavMesh* mesh = mesh_;
    for (const NavTileStore::Place& p : places) {
        const dtMeshTile* tile = mesh ? mesh->getTileAt(p.x, p.y, p.layer) : nullptr;
        if (tile && tile->header && tile->data) {
            tiles.emplace_back(tile->data, tile->data + tile->dataSize);
        } else {
            // The empty entry keeps tile and layer indices equal; AddTiles skips it.
            tiles.emplace_back();
        }
    }
    return tiles;
}

bool NavWorld::Load(const NavGrid& grid, const NavMeshSettings& settings,
                    const std::vector<std::vector<uint8_t>>& layers, std::string& reason,
                    const std::vector<std::vector<uint8_t>>* tiles) {
    settings_ = settings;
    const int maxTiles = std::max<int>(1, static_cast<int>(layers.size()));
    const unsigned tileBits = Log2(NextPow2(static_cast<unsigned>(maxTiles)));
    // Detour wants at least 10 of a reference's 32 bits for its salt, so tile and polygon bits
    // share 22. More than 65536 layers need 17 tile bits, leave 5 and are refused.
    const int polyBits = std::min(16, 22 - static_cast<int>(tileBits));
    if (polyBits < 6) {
        reason = fmt::format("{} tiles are too many for Detour; raise tileSize", layers.size());
        return false;
    }
    const int maxPolys = 1 << polyBits;
    if (!InitGrid(grid, maxTiles, maxPolys, reason)) return false;
    std::vector<dtCompressedTileRef> refs;
    if (!AddLayers(layers, refs, reason)) return false;
    if (tiles) {
        if (tiles->size() != layers.size()) {
            reason = fmt::format("{} tiles for {} layers", tiles->size(), layers.size());
            return false;
        }
        if (!AddTiles(*tiles, reason)) return false;
    } else if (!BuildTiles(refs, reason)) {
        return false;
    }
    return CheckPolyCounts(maxPolys, reason) && InitQueries(reason);
}

// The tile cache and the navmesh over the level's tile grid, both empty.
bool NavWorld::InitGrid(const NavGrid& grid, int maxTiles, int maxPolys, std::string& reason) {
    dtTileCacheParams tcp{};
    tcp.orig[0] = grid.bmin.x;
    tcp.orig[1] = grid.bmin.y;
    tcp.orig[2] = grid.bmin.z;
    tcp.cs = settings_.cellSize;
    tcp.ch = settings_.cellHeight;
    tcp.width = settings_.tileSize;
    tcp.height = settings_.tileSize;
    tcp.walkableHeight = settings_.agentHeight;
    tcp.walkableRadius = settings_.agentRadius;
    tcp.walkableClimb = settings_.maxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = maxTiles;
    tcp.maxObstacles = settings_.maxObstacles;

    dtNavMeshParams nmp{};
    std::memcpy(nmp.orig, tcp.orig, sizeof nmp.orig);
    // The navmesh takes tile sizes in world units, the tile cache in cells. Their shared origin
    // makes a tile's x and y mean the same square in both.
    nmp.tileWidth = grid.tileWorld;
    nmp.tileHeight = grid.tileWorld;
    nmp.maxTiles = maxTiles;
    nmp.maxPolys = maxPolys;

    mesh_ = dtAllocNavMesh();
    cache_ = dtAllocTileCache();
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!mesh_ || !cache_ || !query_ || !crowd_) {
        reason = "out of memory";
        return false;
    }
    // The cache keeps pointers to alloc_, compressor_ and process_, so these members must outlive
    // it.
    if (dtStatusFailed(mesh_->init(&nmp)) ||
        dtStatusFailed(cache_->init(&tcp, &alloc_, &compressor_, &process_))) {
        reason = "Detour refused the tile grid";
        return false;
    }
    return true;
}

// Every compressed layer into the tile cache, which then owns its copy.
bool NavWorld::AddLayers(const std::vector<std::vector<uint8_t>>& layers,
                         std::vector<dtCompressedTileRef>& refs, std::string& reason) {
    refs.reserve(layers.size());
    for (const auto& layer : layers) {
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (!data) {
            reason = "out of memory";
            return false;
        }
        std::memcpy(data, layer.data(), layer.size());
        dtCompressedTileRef ref = 0;
        const dtStatus st = cache_->addTile(data, static_cast<int>(layer.size()),
                                            DT_COMPRESSEDTILE_FREE_DATA, &ref);
        // The cache owns the buffer only once addTile succeeds, so a refused one is freed here. It
        // comes from dtAlloc because the cache releases it with dtFree.
        if (dtStatusFailed(st)) {
            dtFree(data);
            reason = fmt::format("Detour refused layer {} (status {:#x})", refs.size(), st);
            return false;
        }
        refs.push_back(ref);
    }
    return true;
}

// Navmesh tiles built from the same layers on an earlier run (empty ones are skipped).
bool NavWorld::AddTiles(const std::vector<std::vector<uint8_t>>& tiles, std::string& reason) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<uint8_t>& tile = tiles[i];
        if (tile.empty()) continue;
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (!data) {
            reason = "out of memory";
            return false;
        }
        std::memcpy(data, tile.data(), tile.size());
        const dtStatus st =
            mesh_->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(st)) {
            dtFree(data);
            reason = fmt::format("Detour refused tile {} (status {:#x})", i, st);
            return false;
        }
    }
    return true;
}

// Navmesh tiles made from the cached layers, one per layer.
bool NavWorld::BuildTiles(const std::vector<dtCompressedTileRef>& refs, std::string& reason) {
    for (const dtCompressedTileRef ref : refs) {
        // A layer without polygons succeeds but adds no tile, which Tiles later returns as an
        // empty entry.
        const dtStatus st = cache_->buildNavMeshTile(ref, mesh_);
        if (dtStatusFailed(st)) {
            const dtCompressedTile* t = cache_->getTileByRef(ref);
            reason = fmt::format("Detour could not build tile ({}, {}) (status {:#x})",
                                 t ? t->header->tx : -1, t ? t->header->ty : -1, st);
            return false;
        }
    }
    return true;
}

// A tile holding more polygons than a reference can name would make refs alias.
bool NavWorld::CheckPolyCounts(int maxPolys, std::string& reason) const {
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
        // Indices end at maxPolys - 1, so exactly maxPolys still fits. With 13 polygon bits, index
        // 8192 in tile 4 would read as polygon 0 of tile 5.
        if (tile && tile->header && tile->header->polyCount > maxPolys) {
            reason = fmt::format("a tile has {} polygons, more than {}", tile->header->polyCount,
                                 maxPolys);
            return false;
        }
    }
    return true;
}

// The path query, the crowd with its avoidance presets, and the walkable filter.
bool NavWorld::InitQueries(std::string& reason) {
    if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        reason = "Detour could not make a query object";
        return false;
    }
    crowdMaxRadius_ = std::max(1.0f, settings_.agentRadius * 2.0f);
    if (!crowd_->init(settings_.maxAgents, crowdMaxRadius_, mesh_)) {
        reason = "Detour could not make the crowd";
        return false;
    }
    // Avoidance presets, cheapest first (index = NavAvoidance - 1): more divisions, rings and
    // depth sample more candidate velocities per agent per frame.
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // p was copied from slot 0 before the loop overwrites that slot, so fields not set here
        // keep Detour's defaults in all four presets.
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    // The crowd's filter 0 gets the same flags, so paths and its agents accept the same polygons.
    filter_.setIncludeFlags(kNavPolyWalk);
    filter_.setExcludeFlags(0);
    *crowd_->getEditableFilter(0) = filter_;
    return true;
}

int NavWorld::polyCount() const {
    int n = 0;
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

bool NavWorld::FindNearest(const glm::vec3& pos, const glm::vec3& reach, dtPolyRef& ref,
                           glm::vec3& nearest, bool* over) const {
    ref = 0;
    bool overPoly = false;
    // Detour succeeds with ref 0 when nothing is in reach and leaves nearest untouched, so the
    // return value tests both.
    const dtStatus st =
        query_->findNearestPoly(&pos.x, &reach.x, &filter_, &ref, &nearest.x, &overPoly);
    if (over) *over = overPoly;
    return dtStatusSucceed(st) && ref != 0;
}

glm::vec3 NavWorld::PlacementReach() const {
    const float h = std::max(2.0f, settings_.agentRadius * 4.0f);
    return {h, std::max(1.0f, settings_.agentHeight), h};
}

NavWorld::ObstacleResult NavWorld::AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                          float yawRadians, dtObstacleRef& ref) {
    const dtStatus st = cache_->addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
    tilesPending_ |= dtStatusSucceed(st);
    if (dtStatusSucceed(st)) return ObstacleResult::Added;
    // DT_BUFFER_TOO_SMALL means the request queue is full, which UpdateTiles drains, so a retry
    // can work. Other failures, such as no free obstacle slot, count as Full.
    return dtStatusDetail(st, DT_BUFFER_TOO_SMALL) ? ObstacleResult::Busy : ObstacleResult::Full;
}

NavWorld::ObstacleResult NavWorld::AddAabb(const glm::vec3& bmin, const glm::vec3& bmax,
                                           dtObstacleRef& ref) {
    const dtStatus st = cache_->addBoxObstacle(&bmin.x, &bmax.x, &ref);
    tilesPending_ |= dtStatusSucceed(st);
    if (dtStatusSucceed(st)) return ObstacleResult::Added;
    return dtStatusDetail(st, DT_BUFFER_TOO_SMALL) ? ObstacleResult::Busy : ObstacleResult::Full;
}

bool NavWorld::RemoveObstacle(dtObstacleRef ref) {
    // This just queues the removal: the hole stays until UpdateTiles has rebuilt the tiles the
    // obstacle touches.
    const bool ok = dtStatusSucceed(cache_->removeObstacle(ref));
    tilesPending_ |= ok;
    return ok;
}

bool NavWorld::ObstacleProcessed(dtObstacleRef ref) {
    const dtTileCacheObstacle* ob = cache_->getObstacleByRef(ref);
    // A reference carries a salt, so one whose slot was freed or reused gives null, hence false.
    return ob && ob->state == DT_OBSTACLE_PROCESSED;
}

int NavWorld::UpdateTiles(int budget) {
    int calls = 0;
    // One update rebuilds at most one tile. A lone obstacle over 3 tiles with budget 2 takes 2
    // calls now and 1 next time, which clears the flag.
    while (tilesPending_ && calls < budget) {
        bool upToDate = false;
        cache_->update(0.0f, mesh_, &upToDate);
        ++calls;
        if (upToDate) tilesPending_ = false;
    }
    return calls;
}
