/*
 * Stores a level's baked tile-cache layers in one file and checks them again when reading it back.
 * Read loads the bytes and hands them to Parse, which tests header, key, checksum and grid before
 * it runs CheckLayer on each packed layer; the first failure ends the parse with an empty list.
 * CheckLayer unpacks a layer and has CellsPossible judge its cells. Write goes the other way
 * through Serialize, whose field order must match the offsets Parse reads. Scratch buffers are
 * thread-local and reused from layer to layer.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourTileCacheBuilder.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavSectionFile.h"
#include "engine/nav/NavTileCompressor.h"
#include "engine/platform/DataFolder.h"

namespace {
using Bytes = NavSectionFile;
constexpr uint8_t kMagic[4] = {'B', 'L', 'N', 'M'};
constexpr size_t kHeaderSize = 40;
// Rounded up to a multiple of 4, as Detour aligns the header before the packed data: 54 would
// become 56.
constexpr size_t kLayerHeaderSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
constexpr uintmax_t kMaxFileSize = 512ull << 20;  // far beyond any level; refuses absurd files

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The cell rule below, without branches and eight cells at a time: every cell is checked and
// the verdict read once, so a cached load costs little more than unpacking. Links: bit 0 to x-1,
// 1 to y+1, 2 to x+1, 3 to y-1 (the upper bits are portals and not checked).
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;

// Byte order does not matter to the callers: flags are loaded and stored the same way, and each
// byte is judged on its own.
uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// 1 in each byte of `v` that is zero, else 0 (exact: no carries between bytes).
uint64_t ZeroBytes(uint64_t v) {
    // Per byte: 0x00 becomes 0x7f, whose inverse 0x80 shifts down to 1. 0x01 carries into its own
    // top bit and 0x80 has that bit already, so both end as 0.
    return (~(((v & kLow7) + kLow7) | v | kLow7)) >> 7;
}

bool CellsPossible(const uint8_t* areas, const uint8_t* cons, int width, int height) {
    // Walkable flags (0 or 1 a byte) with a border of empty cells, so that neighbours need no
    // bounds tests; each row has room for a whole word past its end.
    const size_t w = size_t(width), pw = w + 16;
    thread_local std::vector<uint8_t> walk;
    // Clears the whole buffer each time, since the border must read as not walkable and flags of
    // the previous layer may still be in it.
    walk.assign(pw * (size_t(height) + 2), 0);
    const size_t words = w / 8;
    for (size_t y = 0; y < size_t(height); ++y) {
        const uint8_t* a = areas + y * w;
        // Skips the border row and the border column, so row[-1] and the rows above and below can
        // be read for every cell.
        uint8_t* row = walk.data() + (y + 1) * pw + 1;
        for (size_t i = 0; i < words; ++i) {
            const uint64_t flags =
                ZeroBytes(Load8(a + 8 * i) ^ (kOnes * DT_TILECACHE_WALKABLE_AREA));
            std::memcpy(row + 8 * i, &flags, sizeof flags);
        }
        for (size_t x = words * 8; x < w; ++x) row[x] = a[x] == DT_TILECACHE_WALKABLE_AREA;
    }
    uint64_t bad = 0;
    for (size_t y = 0; y < size_t(height); ++y) {
        const uint8_t* wr = walk.data() + (y + 1) * pw + 1;
        const uint8_t* a = areas + y * w;
        const uint8_t* c = cons + y * w;
        // Walkable: no link to a cell that is not. Empty: no links. Else: no such area.
        for (size_t i = 0; i < words; ++i) {
            const size_t x = 8 * i;
            const uint64_t walkable = Load8(wr + x);
            const uint64_t empty = ZeroBytes(Load8(a + x) ^ (kOnes * DT_TILECACHE_NULL_AREA));
            const uint64_t links = Load8(c + x) & (kOnes * 0x0f);
            // Each flag byte is 0 or 1, so shifts of up to 3 stay inside the byte and build a mask
            // of the directions whose neighbour is walkable.
            const uint64_t allowed = Load8(wr + x - 1) | Load8(wr + x + pw) << 1 |
                                     Load8(wr + x + 1) << 2 | Load8(wr + x - pw) << 3;
            // Multiplying by 0x0f turns a walkable flag into a full link mask and anything else
            // into none. With links 0101 and only the x-1 neighbour walkable, allowed is 0001 and
            // bit 2 goes into bad. The second term is 1 for an area that is neither walkable nor
            // empty.
            bad |= (links & ~(allowed & (walkable * 0x0f))) | ((walkable | empty) ^ kOnes);
        }
        // The same rule for the cells that do not fill a word: a width of 20 leaves x = 16 to 19.
        for (size_t x = words * 8; x < w; ++x) {
            const unsigned links = c[x] & 0x0fu;
            const unsigned allowed = unsigned(wr[x - 1]) | unsigned(wr[x + pw]) << 1 |
                                     unsigned(wr[x + 1]) << 2 | unsigned(wr[x - pw]) << 3;
            const unsigned walkable = wr[x];
            const unsigned empty = a[x] == DT_TILECACHE_NULL_AREA;
            bad |= (links & ~(allowed & (walkable * 0x0fu))) | ((walkable | empty) ^ 1u);
        }
    }
    return bad == 0;
}

// One packed layer: a header Detour will accept for this grid, and a payload that decodes to
// exactly the three grids (heights, areas, connections) the header promises.
bool CheckLayer(const uint8_t* data, size_t size, const NavMeshCache::Expect& e,
                std::string& reason) {
    // Must come first: the header copy needs these bytes, and the payload size further down is a
    // subtraction that would wrap.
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
    // Detour keeps these sizes in single bytes, so only a tileSize up to 255 can match. Requiring
    // maxx < width and maxy < height also turns away an empty grid.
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
    // The exact size matters because grids is reused: after a shorter result, its tail would still
    // hold cells of an earlier layer.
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
    // The grids lie one after the other: for 48 × 48 cells, heights start at 0, areas at 2304 and
    // connections at 4608.
    const uint8_t* cons = grids.data() + cells * 2;
    if (CellsPossible(areas, cons, h.width, h.height)) return true;
    // Something is wrong: find the first bad cell for the log line.
    static const int kDx[4] = {-1, 0, 1, 0};
    // The index into both tables is the link bit, so bit 1 steps by (0, 1). It must stay in line
    // with the shifts in CellsPossible.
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
    // Reached only when CellsPossible refused the layer but this scan found no bad cell. The layer
    // is then accepted, so a change to the rule has to be made in both places.
    return true;
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several '_'. "../x" turns into
// "_._x", which cannot leave the folder.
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
    // Only an unnamed level has the key in its file name. A named one keeps the same path when its
    // key changes, and Parse tells the old content by the key in the header.
    if (stem.empty()) stem = fmt::format("mesh-{:016x}", key);
    return DataFolder::Path() / "navmesh" / (stem + ".navcache");
}

NavMeshCache::Fault NavMeshCache::Read(const std::filesystem::path& file, const Expect& expect,
                                       std::vector<std::vector<uint8_t>>& layers,
                                       std::string& reason) {
    layers.clear();
    std::vector<uint8_t> bytes;
    const Fault read = Bytes::ReadAll(file, kMaxFileSize, "cache", bytes, reason);
    if (read != Fault::None) return read;
    return Parse(bytes.data(), bytes.size(), expect, layers, reason);
}

NavMeshCache::Fault NavMeshCache::Parse(const uint8_t* data, size_t size, const Expect& expect,
                                        std::vector<std::vector<uint8_t>>& layers,
                                        std::string& reason) {
    layers.clear();
    // Clears the list because the fault may turn up after some layers were already added. The
    // Stale returns below come before that and need no clearing.
    const auto damaged = [&](std::string why) {
        layers.clear();
        reason = std::move(why);
        return Fault::Damaged;
    };
    if (size < kHeaderSize || std::memcmp(data, kMagic, 4) != 0) {
        return damaged("not a navmesh cache file");
    }
    // Format and key are compared before the checksum, so a file from another format or level
    // counts as Stale and not as Damaged.
    if (Bytes::Get32(data + 4) != kFormat) {
        reason = fmt::format("format {} instead of {}", Bytes::Get32(data + 4), kFormat);
        return Fault::Stale;
    }
    if (Bytes::Get64(data + 8) != expect.key) {
        reason = "made for other geometry or settings";
        return Fault::Stale;
    }
    if (!Bytes::ChecksumHolds(data, size, kHeaderSize, 32)) return damaged("checksum mismatch");
    // The key has matched by now, so a different grid means altered fields, not other settings.
    if (Bytes::Get32(data + 16) != static_cast<uint32_t>(expect.tilesX) ||
        Bytes::Get32(data + 20) != static_cast<uint32_t>(expect.tilesZ) ||
        Bytes::Get32(data + 28) != static_cast<uint32_t>(expect.tileSize)) {
        return damaged("its tile grid does not match the level");
    }
    const uint64_t count = Bytes::Get32(data + 24);
    // 256 layers per tile agrees with the tlayer limit of 255 in CheckLayer; a 4 × 4 grid allows
    // 4096. The 64-bit product keeps large grids from overflowing an int.
    const uint64_t maxLayers = uint64_t(expect.tilesX) * uint64_t(expect.tilesZ) * 256;
    if (count > maxLayers) {
        return damaged(fmt::format("{} layers is more than the grid can hold", count));
    }
    // Room for twice the raw size of the three grids plus 64 bytes: a tile size of 48 gives 13888
    // bytes after the header.
    const size_t maxLayerSize =
        kLayerHeaderSize + size_t(expect.tileSize) * size_t(expect.tileSize) * 3 * 2 + 64;
    Bytes::Reader list(data, size, kHeaderSize, "layer");
    std::string why;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* layer = nullptr;
        size_t n = 0;
        // CheckLayer runs only if Next succeeded, because layer and n are set by then.
        if (!list.Next(maxLayerSize, layer, n, why) || !CheckLayer(layer, n, expect, why))
            return damaged(why);
        // Copies the bytes, since Read's file buffer is gone once it returns.
        layers.emplace_back(layer, layer + n);
    }
    if (!list.End(why)) return damaged(why);
    return Fault::None;
}

// The fields add up to kHeaderSize: 4 + 4 + 8 + 4 × 4 + 8 = 40. Moving or adding one means
// changing the offsets in Parse and raising kFormat.
std::vector<uint8_t> NavMeshCache::Serialize(const Expect& expect,
                                             const std::vector<std::vector<uint8_t>>& layers) {
    std::vector<uint8_t> header(kMagic, kMagic + 4);
    Bytes::Put32(header, kFormat);
    Bytes::Put64(header, expect.key);
    Bytes::Put32(header, static_cast<uint32_t>(expect.tilesX));
    Bytes::Put32(header, static_cast<uint32_t>(expect.tilesZ));
    Bytes::Put32(header, static_cast<uint32_t>(layers.size()));
    Bytes::Put32(header, static_cast<uint32_t>(expect.tileSize));
    Bytes::Put64(header, 0);  // checksum
    // 32 is the offset of the zero placed just above, the same one Parse gives to ChecksumHolds.
    return Bytes::Frame(std::move(header), 32, layers);
}

bool NavMeshCache::Write(const std::filesystem::path& file, const Expect& expect,
                         const std::vector<std::vector<uint8_t>>& layers) {
    std::string why;
    if (Bytes::Replace(file, Serialize(expect, layers), why)) return true;
    Log::Error("Navmesh cache {}: {}; the level rebakes next time", file.string(), why);
    return false;
}
