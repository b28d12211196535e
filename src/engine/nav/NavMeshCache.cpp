#include "engine/nav/NavMeshCache.h"

#include <DetourTileCacheBuilder.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavTileCompressor.h"
#include "engine/platform/DataFolder.h"

namespace {
constexpr uint8_t kMagic[4] = {'B', 'L', 'N', 'M'};
constexpr size_t kHeaderSize = 40;
constexpr size_t kLayerHeaderSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
constexpr uintmax_t kMaxFileSize = 512ull << 20;  // far beyond any level; refuses absurd files

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Get64(const uint8_t* p) {
    return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The cell rule below, without branches: every cell is checked and the verdict read once, so a
// cached load costs little more than unpacking. Links: bit 0 to x-1, 1 to y+1, 2 to x+1, 3 to
// y-1 (the upper bits are portals and not checked).
bool CellsPossible(const uint8_t* areas, const uint8_t* cons, int width, int height) {
    // Walkable flags with a border of empty cells, so that neighbours need no bounds tests.
    const size_t pw = size_t(width) + 2;
    thread_local std::vector<uint8_t> walk;
    walk.assign(pw * (size_t(height) + 2), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            walk[size_t(x + 1) + size_t(y + 1) * pw] =
                areas[size_t(x) + size_t(y) * width] == DT_TILECACHE_WALKABLE_AREA;
    unsigned bad = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* w = walk.data() + size_t(y + 1) * pw + 1;
        const uint8_t* a = areas + size_t(y) * width;
        const uint8_t* c = cons + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const unsigned links = c[x] & 0x0fu;
            const unsigned allowed = unsigned(w[x - 1]) | unsigned(w[x + pw]) << 1 |
                                     unsigned(w[x + 1]) << 2 | unsigned(w[x - pw]) << 3;
            const unsigned walkable = w[x];
            const unsigned empty = a[x] == DT_TILECACHE_NULL_AREA;
            // Walkable: no link to a cell that is not. Empty: no links. Else: no such area.
            bad |= (walkable & unsigned((links & ~allowed) != 0)) | (empty & unsigned(links != 0)) |
                   (1u - walkable - empty);
        }
    }
    return bad == 0;
}

// One packed layer: a header Detour will accept for this grid, and a payload that decodes to
// exactly the three grids (heights, areas, connections) the header promises.
bool CheckLayer(const uint8_t* data, size_t size, const NavMeshCache::Expect& e,
                std::string& reason) {
    if (size < kLayerHeaderSize) {
        reason = fmt::format("a layer of {} bytes is shorter than its header", size);
        return false;
    }
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) {
        reason = "a layer header has the wrong magic or version";
        return false;
    }
    if (h.tx < 0 || h.tx >= e.tilesX || h.ty < 0 || h.ty >= e.tilesZ || h.tlayer < 0 ||
        h.tlayer > 255) {
        reason = fmt::format("a layer sits at tile ({}, {}) layer {}, outside the {} × {} grid",
                             h.tx, h.ty, h.tlayer, e.tilesX, e.tilesZ);
        return false;
    }
    if (h.width != e.tileSize || h.height != e.tileSize || h.minx > h.maxx || h.maxx >= h.width ||
        h.miny > h.maxy || h.maxy >= h.height || h.hmin > h.hmax || !Finite3(h.bmin) ||
        !Finite3(h.bmax)) {
        reason = fmt::format("the layer header of tile ({}, {}) has bad extents", h.tx, h.ty);
        return false;
    }
    const size_t cells = size_t{h.width} * size_t{h.height};
    thread_local std::vector<uint8_t> grids;  // reused: a level has hundreds of layers
    grids.resize(cells * 3);
    int unpacked = 0;
    NavTileCompressor unpack;
    if (dtStatusFailed(unpack.decompress(data + kLayerHeaderSize, int(size - kLayerHeaderSize),
                                         grids.data(), int(grids.size()), &unpacked)) ||
        size_t(unpacked) != grids.size()) {
        reason = fmt::format("the layer data of tile ({}, {}) does not unpack to {} bytes", h.tx,
                             h.ty, grids.size());
        return false;
    }
    // What Recast writes: each cell empty (area 0, no links) or walkable (area 63), and a
    // walkable cell links only to walkable neighbours inside the layer.
    const uint8_t* areas = grids.data() + cells;
    const uint8_t* cons = grids.data() + cells * 2;
    if (CellsPossible(areas, cons, h.width, h.height)) return true;
    // Something is wrong: find the first bad cell for the log line.
    static const int kDx[4] = {-1, 0, 1, 0};
    static const int kDy[4] = {0, 1, 0, -1};
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            const size_t i = size_t(x) + size_t(y) * h.width;
            const bool walkable = areas[i] == DT_TILECACHE_WALKABLE_AREA;
            bool ok = walkable || (areas[i] == DT_TILECACHE_NULL_AREA && (cons[i] & 0x0f) == 0);
            for (int dir = 0; ok && walkable && dir < 4; ++dir) {
                if (!(cons[i] & (1 << dir))) continue;
                const int nx = x + kDx[dir], ny = y + kDy[dir];
                ok = nx >= 0 && ny >= 0 && nx < h.width && ny < h.height &&
                     areas[size_t(nx) + size_t(ny) * h.width] == DT_TILECACHE_WALKABLE_AREA;
            }
            if (!ok) {
                reason = fmt::format("tile ({}, {}) has an impossible cell at ({}, {})", h.tx, h.ty,
                                     x, y);
                return false;
            }
        }
    }
    return true;
}

std::string SafeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out.push_back(ok ? c : '_');
    }
    // No hidden files and no "." or "..": a leading dot becomes '_'.
    if (!out.empty() && out[0] == '.') out[0] = '_';
    if (out.size() > 96) out.resize(96);
    return out;
}
}  // namespace

std::filesystem::path NavMeshCache::PathFor(std::string_view cacheName, uint64_t key) {
    std::string stem = SafeName(cacheName);
    if (stem.empty()) stem = fmt::format("mesh-{:016x}", key);
    return DataFolder::Path() / "navmesh" / (stem + ".navcache");
}

NavMeshCache::Fault NavMeshCache::Read(const std::filesystem::path& file, const Expect& expect,
                                       std::vector<std::vector<uint8_t>>& layers,
                                       std::string& reason) {
    layers.clear();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        reason = "no cache file yet";
        return Fault::Missing;
    }
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        reason = fmt::format("cannot read its size ({})", error.message());
        return Fault::Damaged;
    }
    if (size > kMaxFileSize) {
        reason = fmt::format("{} bytes is too large for a cache file", size);
        return Fault::Damaged;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        reason = "cannot read the file";
        return Fault::Damaged;
    }
    return Parse(bytes.data(), bytes.size(), expect, layers, reason);
}

NavMeshCache::Fault NavMeshCache::Parse(const uint8_t* data, size_t size, const Expect& expect,
                                        std::vector<std::vector<uint8_t>>& layers,
                                        std::string& reason) {
    layers.clear();
    const auto damaged = [&](std::string why) {
        layers.clear();
        reason = std::move(why);
        return Fault::Damaged;
    };
    if (size < kHeaderSize || std::memcmp(data, kMagic, 4) != 0) {
        return damaged("not a navmesh cache file");
    }
    if (Get32(data + 4) != kFormat) {
        reason = fmt::format("format {} instead of {}", Get32(data + 4), kFormat);
        return Fault::Stale;
    }
    if (Get64(data + 8) != expect.key) {
        reason = "made for other geometry or settings";
        return Fault::Stale;
    }
    if (NavHash().Bytes(data + kHeaderSize, size - kHeaderSize).value() != Get64(data + 32)) {
        return damaged("checksum mismatch");
    }
    if (Get32(data + 16) != static_cast<uint32_t>(expect.tilesX) ||
        Get32(data + 20) != static_cast<uint32_t>(expect.tilesZ) ||
        Get32(data + 28) != static_cast<uint32_t>(expect.tileSize)) {
        return damaged("its tile grid does not match the level");
    }
    const uint64_t count = Get32(data + 24);
    const uint64_t maxLayers = uint64_t(expect.tilesX) * uint64_t(expect.tilesZ) * 256;
    if (count > maxLayers) {
        return damaged(fmt::format("{} layers is more than the grid can hold", count));
    }
    const size_t maxLayerSize =
        kLayerHeaderSize + size_t(expect.tileSize) * size_t(expect.tileSize) * 3 * 2 + 64;
    size_t at = kHeaderSize;
    for (uint64_t i = 0; i < count; ++i) {
        if (size - at < 4) return damaged("the file ends inside the layer list");
        const size_t n = Get32(data + at);
        at += 4;
        if (n > maxLayerSize || n > size - at) {
            return damaged(fmt::format("layer {} claims {} bytes", i, n));
        }
        std::string why;
        if (!CheckLayer(data + at, n, expect, why)) return damaged(why);
        layers.emplace_back(data + at, data + at + n);
        at += n;
    }
    if (at != size) return damaged(fmt::format("{} stray bytes after the last layer", size - at));
    return Fault::None;
}

std::vector<uint8_t> NavMeshCache::Serialize(const Expect& expect,
                                             const std::vector<std::vector<uint8_t>>& layers) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put32(out, kFormat);
    Put64(out, expect.key);
    Put32(out, static_cast<uint32_t>(expect.tilesX));
    Put32(out, static_cast<uint32_t>(expect.tilesZ));
    Put32(out, static_cast<uint32_t>(layers.size()));
    Put32(out, static_cast<uint32_t>(expect.tileSize));
    Put64(out, 0);  // checksum, filled in below
    for (const auto& layer : layers) {
        Put32(out, static_cast<uint32_t>(layer.size()));
        out.insert(out.end(), layer.begin(), layer.end());
    }
    const uint64_t sum =
        NavHash().Bytes(out.data() + kHeaderSize, out.size() - kHeaderSize).value();
    for (int i = 0; i < 8; ++i) out[32 + i] = static_cast<uint8_t>(sum >> (8 * i));
    return out;
}

bool NavMeshCache::Write(const std::filesystem::path& file, const Expect& expect,
                         const std::vector<std::vector<uint8_t>>& layers) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::vector<uint8_t> bytes = Serialize(expect, layers);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            Log::Error("Navmesh cache {}: cannot write it; the level rebakes next time",
                       file.string());
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) {
        Log::Error("Navmesh cache {}: cannot replace it ({}); the level rebakes next time",
                   file.string(), error.message());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}
