/*
 * Turns a triangle soup into packed tile-cache layers. Bake first sorts the triangles into one
 * TileJob per grid tile, then threads take tiles from a shared counter and run BakeTile on each,
 * and after the join the layers are gathered by tile index. The threads share that counter and
 * inputs they only read; a job is written by the one thread that took it. TileConfig and the
 * binning in Bake work out the tile border separately, and the two must agree.
 */
#include "engine/nav/NavTileBaker.h"

#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/NavTileCompressor.h"

namespace {
// Recast's own diagnostics, errors only, into the game's log.
class BakeContext : public rcContext {
  public:
    // rcContext(true) turns on logging and timers together; the second call leaves only the
    // logging.
    BakeContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("Navmesh bake: {}", std::string_view(msg, len));
    }
};

struct TileJob {
    std::vector<int> tris;  // triangle indices (into the soup) overlapping the tile and border
    std::vector<std::vector<uint8_t>> layers;
    bool failed = false;
};

// Converts metres to cells, rounding against the agent: height and radius up, climb down. With the
// default settings, 1.8 / 0.15 gives 12 cells, 0.4 / 0.15 gives 2 and 0.4 / 0.25 gives 2.
rcConfig TileConfig(const NavMeshSettings& s, const NavGrid& grid, int tx, int tz) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion also eats inwards from the edge of the heightfield, so the border must be at least
    // as wide as the radius to spare the tile itself. A radius of 2 cells makes it 5, and a
    // 64-cell tile is rasterised as 74 × 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // For tx = 1, tileWorld 16 and a border of 1.25 m, x runs from 14.75 to 33.25 past the grid's
    // origin: 18.5 m, or 74 cells of 0.25.
    cfg.bmin[0] = grid.bmin.x + static_cast<float>(tx) * grid.tileWorld - border;
    cfg.bmin[1] = grid.bmin.y;
    cfg.bmin[2] = grid.bmin.z + static_cast<float>(tz) * grid.tileWorld - border;
    cfg.bmax[0] = grid.bmin.x + static_cast<float>(tx + 1) * grid.tileWorld + border;
    cfg.bmax[1] = grid.bmax.y;
    cfg.bmax[2] = grid.bmin.z + static_cast<float>(tz + 1) * grid.tileWorld + border;
    return cfg;
}

void BakeTile(const std::vector<float>& xyz, const std::vector<int>& soup, const NavMeshSettings& s,
              const NavGrid& grid, int tx, int tz, TileJob& job) {
    // Having no triangles is not a failure: the job keeps no layers and `failed` stays false.
    if (job.tris.empty()) return;
    BakeContext ctx;
    NavTileCompressor comp;
    const rcConfig cfg = TileConfig(s, grid, tx, tz);
    const int nverts = static_cast<int>(xyz.size() / 3);

    std::vector<int> tris;
    tris.reserve(job.tris.size() * 3);
    for (int t : job.tris) {
        const size_t i = static_cast<size_t>(t) * 3;
        tris.insert(tris.end(), {soup[i], soup[i + 1], soup[i + 2]});
    }
    const int ntris = static_cast<int>(job.tris.size());
    // rcMarkWalkableTriangles only raises the triangles that are flat enough, so the rest must
    // start as null. They are still rasterised and block the space they fill.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    bool ok = solid && chf && lset &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                  cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, xyz.data(), nverts, tris.data(),
                                ntris, areas.data());
        ok = rcRasterizeTriangles(&ctx, xyz.data(), nverts, tris.data(), areas.data(), ntris,
                                  *solid, cfg.walkableClimb);
    }
    if (ok) {
        // These edit the spans in place and must come before the compact heightfield, which keeps
        // only walkable spans. The first lets an agent step onto low obstacles such as kerbs, the
        // second drops ledges and the third drops ground with too little headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset);
    }
    // `ok` is tested first because lset may be null after a failed allocation.
    for (int i = 0; ok && i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y is the world's z axis.
        header.ty = tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        // The header holds these sizes in single bytes. A layer is as wide as the tile without its
        // border, so tileSize must stay within 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        const dtStatus status = dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas,
                                                      layer.cons, &data, &size);
        if (dtStatusFailed(status)) {
            ok = false;
            break;
        }
        job.layers.emplace_back(data, data + size);
        dtFree(data);
    }
    // A tile is all or nothing: layers packed before the failure are dropped too.
    if (!ok) {
        job.layers.clear();
        job.failed = true;
    }
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
}
}  // namespace

int NavTileBaker::Bake(const std::vector<float>& xyz, const std::vector<int>& tris,
                       const NavMeshSettings& settings, const NavGrid& grid,
                       std::vector<std::vector<uint8_t>>& layers) {
    layers.clear();
    const size_t tileCount = static_cast<size_t>(grid.tilesX) * static_cast<size_t>(grid.tilesZ);
    std::vector<TileJob> jobs(tileCount);

    // Bin each triangle into the tiles its bounds touch, border included.
    const float border =
        (std::ceil(settings.agentRadius / settings.cellSize) + 3.0f) * settings.cellSize;
    const size_t ntris = tris.size() / 3;
    for (size_t t = 0; t < ntris; ++t) {
        float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
        for (size_t k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(tris[t * 3 + k]) * 3;
            minX = std::min(minX, xyz[v]);
            maxX = std::max(maxX, xyz[v]);
            minZ = std::min(minZ, xyz[v + 2]);
            maxZ = std::max(maxZ, xyz[v + 2]);
        }
        // Clamping puts triangles beyond the grid's edge in the outermost tiles; `count` must be
        // at least 1. With tileWorld 16 and a border of 1.25, a triangle from x = 15 to 15.5
        // reaches 13.75 to 16.75 and lands in tiles 0 and 1.
        const auto tileOf = [&](float w, float origin, int count) {
            const int i = static_cast<int>(std::floor((w - origin) / grid.tileWorld));
            return std::clamp(i, 0, count - 1);
        };
        const int x0 = tileOf(minX - border, grid.bmin.x, grid.tilesX);
        const int x1 = tileOf(maxX + border, grid.bmin.x, grid.tilesX);
        const int z0 = tileOf(minZ - border, grid.bmin.z, grid.tilesZ);
        const int z1 = tileOf(maxZ + border, grid.bmin.z, grid.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                jobs[static_cast<size_t>(z) * static_cast<size_t>(grid.tilesX) +
                     static_cast<size_t>(x)]
                    .tris.push_back(static_cast<int>(t));
    }

    std::atomic<size_t> next{0};
    // next++ hands out each index once, so no two threads touch the same job.
    const auto worker = [&] {
        for (size_t i = next++; i < tileCount; i = next++) {
            const int tx = static_cast<int>(i % static_cast<size_t>(grid.tilesX));
            const int tz = static_cast<int>(i / static_cast<size_t>(grid.tilesX));
            BakeTile(xyz, tris, settings, grid, tx, tz, jobs[i]);
        }
    };
    // hardware_concurrency may return 0; the clamp below turns that into one thread.
    const size_t wanted = settings.bakeThreads > 0
                              ? size_t(settings.bakeThreads)
                              : std::min<size_t>(8, std::thread::hardware_concurrency());
    const size_t threads = std::clamp<size_t>(wanted, 1, tileCount);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    int failed = 0;
    for (size_t i = 0; i < tileCount; ++i) {
        if (jobs[i].failed) {
            ++failed;
            Log::Error("Navmesh bake: tile ({}, {}) failed; it has no walkable ground",
                       i % static_cast<size_t>(grid.tilesX), i / static_cast<size_t>(grid.tilesX));
        }
        for (auto& layer : jobs[i].layers) layers.push_back(std::move(layer));
    }
    return failed;
}
