/*
 * Keeps built Detour tiles on disk, tied by LayersHash to the layers they were made from. Write
 * serialises the tiles, one section each, and replaces the file; Read loads it and hands the bytes
 * to Parse, which tests the header, then the checksum, then each tile that is not empty with
 * CheckTile. Tiles are matched to `places` by position, so writer and reader need the same order.
 * On a fault `tiles` comes back empty.
 */
#include "engine/nav/NavTileStore.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavSectionFile.h"

namespace {
using Bytes = NavSectionFile;
constexpr uint8_t kMagic[4] = {'B', 'L', 'N', 'T'};
// Magic 4, format 4, layers hash 8, tile count 4 and checksum 8: 28 bytes, with the checksum at
// 20.
constexpr size_t kHeaderSize = 28;
constexpr uintmax_t kMaxFileSize = 512ull << 20;

// Rounds up to a multiple of 4: 0 stays 0, 5 becomes 8 and 8 stays 8.
size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}
bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Everything Detour reads through a tile's counts and indices stays inside its data: the
// sections add up to the size, polygon corners and inner neighbours name real vertices and
// polygons, detail triangles name real corners, and the bounding-volume tree names real
// polygons. (The data is 4-aligned throughout, as Detour lays it out.)
bool CheckTile(const uint8_t* data, size_t size, const NavTileStore::Place& at, int maxPolys,
               std::string& reason) {
    if (size < sizeof(dtMeshHeader)) {
        reason = fmt::format("a tile of {} bytes is shorter than its header", size);
        return false;
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        reason = "a tile header has the wrong magic or version";
        return false;
    }
    if (h.x != at.x || h.y != at.y || h.layer != at.layer) {
        reason = fmt::format("tile ({}, {}) layer {} stands where its layer is ({}, {}) layer {}",
                             h.x, h.y, h.layer, at.x, at.y, at.layer);
        return false;
    }
    // Negative counts must be refused before the casts to size_t below. A detailMeshCount equal to
    // polyCount lets one index serve both arrays, and with no off-mesh connections the size sum
    // needs no term for them.
    if (h.polyCount < 1 || h.polyCount > maxPolys || h.vertCount < 3 || h.maxLinkCount < 0 ||
        h.detailMeshCount != h.polyCount || h.detailVertCount < 0 || h.detailTriCount < 0 ||
        h.bvNodeCount < 0 || h.bvNodeCount > 2 * h.polyCount || h.offMeshConCount != 0 ||
        !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
        !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !std::isfinite(h.bvQuantFactor)) {
        reason = fmt::format("the header of tile ({}, {}) has impossible counts", h.x, h.y);
        return false;
    }
    const size_t headerSize = Align4(sizeof(dtMeshHeader));
    const size_t vertsSize = Align4(sizeof(float) * 3 * size_t(h.vertCount));
    const size_t polysSize = Align4(sizeof(dtPoly) * size_t(h.polyCount));
    const size_t linksSize = Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
    const size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
    const size_t detailVertsSize = Align4(sizeof(float) * 3 * size_t(h.detailVertCount));
    const size_t detailTrisSize = Align4(4 * size_t(h.detailTriCount));
    const size_t bvSize = Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
    // The pointers and loops below rely on this exact match; the loops then only have to test the
    // values stored in the data.
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
            detailTrisSize + bvSize !=
        size) {
        reason = fmt::format("tile ({}, {}) is {} bytes, not what its counts make", h.x, h.y, size);
        return false;
    }
    const uint8_t* p = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(p);
    const auto* polys = reinterpret_cast<const dtPoly*>(p += vertsSize);
    // Steps over the links, which are not checked: Detour fills them in when it adds the tile.
    const auto* details = reinterpret_cast<const dtPolyDetail*>(p += polysSize + linksSize);
    const auto* detailVerts = reinterpret_cast<const float*>(p += detailMeshesSize);
    const auto* detailTris = p += detailVertsSize;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p += detailTrisSize);
    const auto bad = [&](const char* what) {
        reason = fmt::format("tile ({}, {}) has {}", h.x, h.y, what);
        return false;
    };
    if (!Finite(verts, size_t(h.vertCount) * 3) ||
        !Finite(detailVerts, size_t(h.detailVertCount) * 3))
        return bad("a vertex that is not a number");
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND)
            return bad("a polygon of an impossible kind");
        for (int j = 0; j < poly.vertCount; ++j) {
            // 0 means no neighbour, DT_EXT_LINK marks an edge on the tile's border, and any other
            // value is a polygon's index plus one. With 10 polygons, 10 names the last and 11 is
            // refused.
            const unsigned nei = poly.neis[j];
            if (poly.verts[j] >= h.vertCount ||
                (!(nei & DT_EXT_LINK) && nei != 0 && int(nei) > h.polyCount))
                return bad("a polygon naming a missing corner or neighbour");
        }
        const dtPolyDetail& d = details[i];
        // Widened to size_t so that base plus count cannot wrap at 32 bits.
        if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
            size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
            return bad("a detail mesh outside the detail data");
        // Detail triangles number the polygon's own corners first and its extra vertices after
        // them: with 4 corners and 2 extra, 0 to 5 are valid. A triangle takes four bytes, the
        // last being edge flags.
        const unsigned corners = unsigned(poly.vertCount) + d.vertCount;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const uint8_t* tri = detailTris + (size_t(d.triBase) + t) * 4;
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners)
                return bad("a detail triangle naming a missing corner");
        }
    }
    // Leaves hold a polygon index; inner nodes hold a negative escape offset, which passes this
    // test.
    for (int i = 0; i < h.bvNodeCount; ++i)
        if (nodes[i].i >= h.polyCount) return bad("a bounding volume naming a missing polygon");
    return true;
}
}  // namespace

std::filesystem::path NavTileStore::PathFor(const std::filesystem::path& layerFile) {
    std::filesystem::path file = layerFile;
    return file.replace_extension(".navtiles");
}

uint64_t NavTileStore::LayersHash(const std::vector<std::vector<uint8_t>>& layers) {
    NavHash h;
    // Hashing each size as well keeps the boundaries in the input: {1, 2}, {3} and {1}, {2, 3}
    // would otherwise feed it the same bytes.
    for (const auto& layer : layers) h.Int(int64_t(layer.size())).Bytes(layer.data(), layer.size());
    return h.value();
}

NavTileStore::Fault NavTileStore::Read(const std::filesystem::path& file, uint64_t layersHash,
                                       const std::vector<Place>& places, int maxPolys,
                                       std::vector<std::vector<uint8_t>>& tiles,
                                       std::string& reason) {
    tiles.clear();
    std::vector<uint8_t> bytes;
    const Fault read = Bytes::ReadAll(file, kMaxFileSize, "tile", bytes, reason);
    if (read != Fault::None) return read;
    return Parse(bytes.data(), bytes.size(), layersHash, places, maxPolys, tiles, reason);
}

NavTileStore::Fault NavTileStore::Parse(const uint8_t* data, size_t size, uint64_t layersHash,
                                        const std::vector<Place>& places, int maxPolys,
                                        std::vector<std::vector<uint8_t>>& tiles,
                                        std::string& reason) {
    tiles.clear();
    // Drops the tiles read so far, so the caller never gets a partial list.
    const auto refuse = [&](std::string why) {
        tiles.clear();
        reason = std::move(why);
        return Fault::Damaged;
    };
    if (size < kHeaderSize || std::memcmp(data, kMagic, 4) != 0)
        return refuse("not a navmesh tile file");
    // Tested before the count and the checksum, so a file made for other layers is reported as
    // Stale even if the rest would not pass.
    if (Bytes::Get32(data + 4) != kFormat || Bytes::Get64(data + 8) != layersHash) {
        reason = "made for other layers or in another format";
        return Fault::Stale;
    }
    // The checksum does not cover the header, so the count is compared on its own.
    if (Bytes::Get32(data + 16) != places.size()) return refuse("a tile count unlike the layers'");
    if (!Bytes::ChecksumHolds(data, size, kHeaderSize, 20)) return refuse("checksum mismatch");
    Bytes::Reader list(data, size, kHeaderSize, "tile");
    std::string why;
    tiles.reserve(places.size());
    for (const Place& place : places) {
        const uint8_t* tile = nullptr;
        size_t n = 0;
        // SIZE_MAX sets no limit per tile; Next still holds each one to the bytes that are left.
        if (!list.Next(SIZE_MAX, tile, n, why)) return refuse(why);
        // Copied first: Detour reads the tile in place, 4-aligned.
        tiles.emplace_back(tile, tile + n);
        // An empty section is accepted unchecked and keeps its slot, so tiles[i] still belongs to
        // places[i].
        if (n > 0 && !CheckTile(tiles.back().data(), n, place, maxPolys, why)) return refuse(why);
    }
    if (!list.End(why)) return refuse(why);
    return Fault::None;
}

// The order of the fields must match the offsets that Parse reads: 4, 8, 16 and 20.
std::vector<uint8_t> NavTileStore::Serialize(uint64_t layersHash,
                                             const std::vector<std::vector<uint8_t>>& tiles) {
    std::vector<uint8_t> header(kMagic, kMagic + 4);
    Bytes::Put32(header, kFormat);
    Bytes::Put64(header, layersHash);
    Bytes::Put32(header, static_cast<uint32_t>(tiles.size()));
    Bytes::Put64(header, 0);  // checksum
    return Bytes::Frame(std::move(header), 20, tiles);
}

// On failure a previous file still stands, since Replace writes beside it first.
bool NavTileStore::Write(const std::filesystem::path& file, uint64_t layersHash,
                         const std::vector<std::vector<uint8_t>>& tiles) {
    std::string why;
    if (Bytes::Replace(file, Serialize(layersHash, tiles), why)) return true;
    Log::Error("Navmesh tiles {}: {}; they are rebuilt next time", file.string(), why);
    return false;
}
