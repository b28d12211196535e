/*
 * Bakes small levels into navmeshes and checks the path queries, the cache on disk and what
 * happens when a cache file is bad. Build either bakes and writes the cache or loads it when the
 * key matches, and lastSource() tells which. The cache tests share a pattern: bake once, keep the
 * good bytes, damage or forge them, build again and compare. Two files take part: a bad layer file
 * leads to a full rebake, while a bad tile file costs just the rebuilding of tiles from the
 * layers. The forgeries use byte offsets of these formats and of Detour's structs, so they have to
 * follow any change of layout.
 */
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavTileCompressor.h"
#include "engine/nav/NavTileStore.h"

namespace {
// Gives 0 for a path with no corner or one, since the sum starts at the second corner.
float PathLength(const std::vector<glm::vec3>& corners) {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// Whether any point of the corner path comes within the xz rectangle |x| < hx, |z| < hz.
bool PathEnters(const std::vector<glm::vec3>& corners, float hx, float hz) {
    // Tests about a hundred points on each leg instead of solving for the crossing: a 10 m leg is
    // sampled every 0.1 m, fine enough for a wall 1 m thick. The comparison is strict, so a path
    // that runs along the edge does not count as entering.
    for (size_t i = 1; i < corners.size(); ++i) {
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const glm::vec3 p = glm::mix(corners[i - 1], corners[i], t);
            if (std::fabs(p.x) < hx && std::fabs(p.z) < hz) return true;
        }
    }
    return false;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream buffer iterators copy raw bytes, whitespace included. A file that cannot be
    // opened gives an empty vector, which the callers' size checks turn into a failure.
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // Truncating matters when the damaged bytes are shorter than the file, or the old tail would
    // remain. The stream closes on return, so the next Build reads the complete content.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class NavMeshBake : public NavFixture {
  protected:
    // The layers of the cache file a bake of a 3 × 3 tile level has just written, and what a
    // parse of that file expects (its key read from the file).
    void CachedLayers(const NavMesh& nav, NavMeshCache::Expect& expect,
                      std::vector<std::vector<uint8_t>>& layers) {
        const std::vector<uint8_t> good = ReadFile(nav.cacheFile());
        // The key of 0 is a placeholder that the next line overwrites; the grid and the tile size
        // have to be those of the bake.
        expect = NavMeshCache::Expect{0, 3, 3, NavMeshSettings{}.tileSize};
        // The key is stored in the 8 bytes from offset 8. Taking it from the file spares the test
        // from computing it out of geometry and settings.
        std::memcpy(&expect.key, good.data() + 8, 8);
        std::string reason;
        // A failed ASSERT leaves just this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(NavMeshCache::Parse(good.data(), good.size(), expect, layers, reason),
                  NavMeshCache::Fault::None)
            << reason;
        ASSERT_FALSE(layers.empty());
    }
};

TEST_F(NavMeshBake, path_goes_around_a_wall_and_queries_answer_on_the_mesh) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{}));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Baked);
    EXPECT_GT(nav.polygonCount(), 0);

    std::vector<glm::vec3> corners;
    ASSERT_EQ(nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Complete);
    // Start, goal and at least one corner between them, since a straight line would cross the
    // wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -5.0f, 0.05f);
    EXPECT_NEAR(corners.back().x, 5.0f, 0.05f);
    EXPECT_FALSE(PathEnters(corners, 0.5f, 6.0f)) << "the path cuts through the wall";
    // Around the end of the wall: at least 2 × √(5² + 6²) ≈ 15.6 m.
    EXPECT_GT(PathLength(corners), 15.0f);

    // A target on top of the wall, unreachable from the floor: the path stops short.
    corners.clear();
    const NavPathStatus partial = nav.CalculatePath({-5, 0, 0}, {0, 2, 0}, corners);
    EXPECT_TRUE(partial == NavPathStatus::Partial || partial == NavPathStatus::Invalid);
    // The start is 80 m outside the floor, so there is no polygon to begin from.
    EXPECT_EQ(nav.CalculatePath({-100, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Invalid);

    struct Sample {
        glm::vec3 at;
        float within;
        bool found;
    };
    const Sample samples[] = {
        {{3, 0.5f, 3}, 1.0f, true},   // above the floor
        {{3, 5.0f, 3}, 1.0f, false},  // too high for the distance
        {{0, 0, 0}, 0.5f, false},     // inside the wall's foot, more than 0.5 m from open floor
        {{0, 0, 0}, 2.0f, true},     {{30, 0, 0}, 2.0f, false},  // off the level
    };
    for (const Sample& s : samples) {
        NavMeshHit hit;
        EXPECT_EQ(nav.SamplePosition(s.at, s.within, hit), s.found)
            << s.at.x << "," << s.at.y << "," << s.at.z;
        if (s.found) {
            // The point that is found must lie on the mesh itself, even when the asked point
            // floats above it or sits inside the wall.
            EXPECT_LE(hit.distance, s.within);
            EXPECT_TRUE(nav.IsOnMesh(hit.position));
        }
    }
    EXPECT_TRUE(nav.IsOnMesh({-3, 0, 2}));
    EXPECT_FALSE(nav.IsOnMesh({0, 0, 2}));      // under the wall
    EXPECT_FALSE(nav.IsOnMesh({-3, 1.5f, 2}));  // in the air
    EXPECT_FALSE(nav.IsOnMesh({19.9f, 0, 0}));  // within the agent radius of the floor's edge

    NavMeshHit hit;
    // A true result means that the ray was stopped, here by the wall.
    EXPECT_TRUE(nav.Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    // The wall's face is at x = -0.5, but the mesh ends about an agent radius before it, so the
    // hit lies further out. A hit at x = -1 would be 4 m from the start and have a normal pointing
    // back along -x.
    EXPECT_LT(hit.position.x, -0.5f);
    EXPECT_GT(hit.position.x, -1.5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.1f);
    EXPECT_NEAR(hit.distance, hit.position.x + 5.0f, 0.05f);
    // At z = 8 the ray passes the wall's end at z = 6. Nothing stops it, and the hit then holds
    // the end of the ray.
    EXPECT_FALSE(nav.Raycast({-5, 0, 8}, {5, 0, 8}, hit));
    EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
}

TEST_F(NavMeshBake, cache_is_reused_until_the_geometry_or_a_setting_changes) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    const NavMeshSettings settings;
    ASSERT_TRUE(nav.Build(FloorWithWall(), settings));
    ASSERT_EQ(nav.lastSource(), NavBakeSource::Baked);
    ASSERT_TRUE(std::filesystem::exists(nav.cacheFile()));
    // The cache lies in a subfolder of the test's own data folder, so the fixture's cleanup
    // removes it too.
    EXPECT_EQ(nav.cacheFile().parent_path().parent_path(), folder_);
    std::vector<glm::vec3> baked, cached;
    nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, baked);

    ASSERT_TRUE(nav.Build(FloorWithWall(), settings));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Cache);
    nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, cached);
    ASSERT_EQ(cached.size(), baked.size());
    // Compared exactly, because a mesh loaded from the cache has to give the same answers as the
    // bake it came from.
    for (size_t i = 0; i < baked.size(); ++i) EXPECT_EQ(cached[i], baked[i]);

    NavMeshBuildInput moved = FloorWithWall();
    moved.boxes[0].center.x = 1.0f;
    NavMeshSettings wider = settings;
    wider.agentRadius = 0.6f;
    NavMeshSettings finer = settings;
    finer.cellSize = 0.2f;
    NavMeshSettings runTimeOnly = settings;
    runTimeOnly.maxAgents = 32;  // not baked: the cache still serves
    struct Change {
        const char* what;
        NavMeshBuildInput input;
        NavMeshSettings settings;
        NavBakeSource expected;
    };
    // The order of the rows matters. Each expects Baked or Cache according to what the row before
    // left on disk, and the last shows that only the latest bake is kept: the first geometry has
    // to be baked again.
    const Change changes[] = {
        {"wall moved", moved, settings, NavBakeSource::Baked},
        {"wall moved, again", moved, settings, NavBakeSource::Cache},
        {"agent radius", moved, wider, NavBakeSource::Baked},
        {"cell size", moved, finer, NavBakeSource::Baked},
        {"crowd size", moved,
         [&] {
             // Starts from `finer`, the settings of the row before, and takes just the crowd size
             // from `runTimeOnly`. Any other difference would change the key and hide what is
             // being tested.
             NavMeshSettings s = finer;
             s.maxAgents = runTimeOnly.maxAgents;
             return s;
         }(),
         NavBakeSource::Cache},
        {"back to the start", FloorWithWall(), settings, NavBakeSource::Baked},
    };
    for (const Change& c : changes) {
        ASSERT_TRUE(nav.Build(c.input, c.settings)) << c.what;
        EXPECT_EQ(nav.lastSource(), c.expected) << c.what;
    }
}

TEST_F(NavMeshBake, damaged_cache_file_is_rebaked_with_a_log_line_and_rewritten) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{}));
    const std::filesystem::path file = nav.cacheFile();
    const std::vector<uint8_t> good = ReadFile(file);
    // The damages below index into the file, at byte 24 and at the middle, so it has to be well
    // longer than its header.
    ASSERT_GT(good.size(), 200u);

    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // Covers a wrong length, a changed payload and single header fields: the magic at byte 0, the
    // format at 4 and the layer count at 24. The last row is a file of quite another kind.
    const std::pair<const char*, Damage> cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"last byte missing", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"byte appended", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"payload byte flipped", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"format", [](std::vector<uint8_t>& b) { b[4] = 99; }},
        {"layer count", [](std::vector<uint8_t>& b) { b[24] ^= 1; }},
        {"text", [](std::vector<uint8_t>& b) { b.assign(300, 'a'); }},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        WriteFile(file, bytes);
        Log::Capture log;
        ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{})) << what;
        EXPECT_EQ(nav.lastSource(), NavBakeSource::Baked) << what;
        EXPECT_TRUE(log.Contains(file.string())) << what;
        // Byte for byte the same, so baking is repeatable and the next row again starts with a
        // good file on disk.
        EXPECT_EQ(ReadFile(file), good) << what << ": the rebake rewrote the file";
    }
    // After the last damage an undisturbed build must be served from the rewritten file.
    ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{}));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Cache);
}

// A file whose checksum was made to match still has every layer checked before Detour sees it.
TEST_F(NavMeshBake, cache_layers_with_a_matching_checksum_are_still_checked) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    ASSERT_TRUE(nav.Build(Floor(), NavMeshSettings{}));
    NavMeshCache::Expect expect{};
    std::vector<std::vector<uint8_t>> layers;
    // The good layers serve as the template: each forgery below changes a copy of them in one
    // place.
    ASSERT_NO_FATAL_FAILURE(CachedLayers(nav, expect, layers));
    std::string reason;

    using Forge = std::function<void(std::vector<std::vector<uint8_t>>&)>;
    // The numbers are offsets into Detour's layer header: the tile's x is at byte 8 and the width
    // at byte 48. Cutting a layer to 20 bytes leaves less than a whole header.
    const std::pair<const char*, Forge> forgeries[] = {
        {"tile outside the grid", [](auto& l) { l[0][8] = 50; }},  // tx
        {"layer width", [](auto& l) { l[0][48] = 10; }},
        {"packed data cut", [](auto& l) { l[0].resize(l[0].size() - 3); }},
        {"packed data longer",
         [](auto& l) {
             // Two bytes after the end of the packed data: a layer has to be used up exactly, not
             // merely hold enough.
             l[0].insert(l[0].end(), {0, 7});
         }},
        {"header only", [](auto& l) { l[0].resize(20); }},
    };
    for (const auto& [what, forge] : forgeries) {
        std::vector<std::vector<uint8_t>> forged = layers;
        forge(forged);
        // Serialize works out the checksum from the forged layers, so the file as a whole agrees
        // with itself and the fault must be found inside the layer.
        const std::vector<uint8_t> bytes = NavMeshCache::Serialize(expect, forged);
        std::vector<std::vector<uint8_t>> out;
        EXPECT_EQ(NavMeshCache::Parse(bytes.data(), bytes.size(), expect, out, reason),
                  NavMeshCache::Fault::Damaged)
            << what;
        // A refused file gives back no layers, so a caller cannot go on with the part read before
        // the fault.
        EXPECT_TRUE(out.empty()) << what;
    }
    // Two copies of one layer pass the file checks; Detour refuses the second and the level
    // is rebaked.
    std::vector<std::vector<uint8_t>> doubled = layers;
    // Each copy is sound by itself. The clash appears when both claim the same tile and layer,
    // which Detour notices as they are added.
    doubled.push_back(layers[0]);
    WriteFile(nav.cacheFile(), NavMeshCache::Serialize(expect, doubled));
    Log::Capture log;
    ASSERT_TRUE(nav.Build(Floor(), NavMeshSettings{}));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Baked);
    EXPECT_TRUE(log.Contains("Detour refused"));
}

// Every cell of every layer is checked, at the layer's edges as well as inside: what the baker
// never writes is refused, naming the cell.
TEST_F(NavMeshBake, impossible_cells_in_a_cached_layer_are_refused) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    ASSERT_TRUE(nav.Build(Floor(), NavMeshSettings{}));
    // A layer is a square of this many cells a side, so the checks for the right and top edges use
    // side - 1.
    const int side = NavMeshSettings{}.tileSize;
    NavMeshCache::Expect expect{};
    std::vector<std::vector<uint8_t>> layers;
    ASSERT_NO_FATAL_FAILURE(CachedLayers(nav, expect, layers));
    std::string reason;

    // The packed cells start after the header, rounded up to a multiple of 4: 56 stays 56, while
    // 57 would become 60.
    const size_t head = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
    const size_t cells = size_t(side) * size_t(side);
    NavTileCompressor packer;
    std::vector<std::vector<uint8_t>> grids;  // heights, areas, connections of each layer
    for (const auto& layer : layers) {
        // Three planes of one byte a cell, one after another. With a side of 4 there are 16 cells,
        // and cell (1, 2) has index 1 + 2 × 4 = 9, so its area is at 16 + 9 = 25 and its
        // connections at 32 + 9 = 41.
        std::vector<uint8_t> grid(cells * 3);
        int n = 0;
        ASSERT_TRUE(dtStatusSucceed(packer.decompress(layer.data() + head, int(layer.size() - head),
                                                      grid.data(), int(grid.size()), &n)));
        grids.push_back(std::move(grid));
    }
    const auto area = [&](const std::vector<uint8_t>& g, int x, int y) {
        return g[cells + size_t(x) + size_t(y) * size_t(side)];
    };
    const auto walkable = [&](const std::vector<uint8_t>& g, int x, int y) {
        return area(g, x, y) == DT_TILECACHE_WALKABLE_AREA;
    };
    struct Case {
        const char* what;
        // Picks the cell to damage, given a layer's grid and the cell's x and y.
        std::function<bool(const std::vector<uint8_t>&, int, int)> where;
        uint8_t area;   // written over the cell's area unless 0xff
        uint8_t links;  // or-ed into its connections
    };
    // Each bit of the connections stands for one neighbour: 0x01 for x - 1, 0x02 for y + 1, 0x04
    // for x + 1 and 0x08 for y - 1. A link is possible only between two walkable cells inside the
    // layer.
    const Case cases[] = {
        {"an area neither empty nor walkable", walkable, 5, 0},
        {"an empty cell with a link", [&](auto& g, int x, int y) { return area(g, x, y) == 0; },
         0xff, 0x04},
        {"a link out of the left edge",
         [&](auto& g, int x, int y) { return x == 0 && walkable(g, x, y); }, 0xff, 0x01},
        {"a link out of the right edge",
         [&](auto& g, int x, int y) { return x == side - 1 && walkable(g, x, y); }, 0xff, 0x04},
        {"a link out of the top edge",
         [&](auto& g, int x, int y) { return y == side - 1 && walkable(g, x, y); }, 0xff, 0x02},
        {"a link to an empty cell beside it",
         [&](auto& g, int x, int y) {
             // x > 0 comes first, because at the left edge x - 1 would read the last cell of
             // another row. The same holds for y in the next case.
             return x > 0 && walkable(g, x, y) && area(g, x - 1, y) == 0;
         },
         0xff, 0x01},
        {"a link to an empty cell in the row below",
         [&](auto& g, int x, int y) {
             return y > 0 && walkable(g, x, y) && area(g, x, y - 1) == 0;
         },
         0xff, 0x08},
    };
    for (const Case& c : cases) {
        // One past the last grid means that nothing was found yet. The three loops test for it, so
        // they all end at the first cell that matches.
        size_t which = grids.size();
        int cx = 0, cy = 0;
        for (size_t l = 0; l < grids.size() && which == grids.size(); ++l)
            for (int y = 0; y < side && which == grids.size(); ++y)
                for (int x = 0; x < side && which == grids.size(); ++x)
                    if (c.where(grids[l], x, y)) which = l, cx = x, cy = y;
        // Without such a cell the case would test nothing, so it fails here instead of passing
        // quietly.
        ASSERT_LT(which, grids.size()) << c.what << ": no such cell in the floor's layers";
        std::vector<uint8_t> grid = grids[which];
        const size_t i = size_t(cx) + size_t(cy) * size_t(side);
        if (c.area != 0xff) grid[cells + i] = c.area;
        // Or-ing keeps the links the baker wrote, and a mask of 0 leaves them as they are.
        grid[cells * 2 + i] |= c.links;
        std::vector<std::vector<uint8_t>> forged = layers;
        std::vector<uint8_t>& layer = forged[which];
        // Makes room for the largest possible result before packing and cuts the layer to the real
        // size afterwards. The header in front survives both changes of size.
        layer.resize(head + size_t(packer.maxCompressedSize(int(grid.size()))));
        int packed = 0;
        ASSERT_TRUE(
            dtStatusSucceed(packer.compress(grid.data(), int(grid.size()), layer.data() + head,
                                            int(layer.size() - head), &packed)));
        layer.resize(head + size_t(packed));
        const std::vector<uint8_t> bytes = NavMeshCache::Serialize(expect, forged);
        std::vector<std::vector<uint8_t>> out;
        EXPECT_EQ(NavMeshCache::Parse(bytes.data(), bytes.size(), expect, out, reason),
                  NavMeshCache::Fault::Damaged)
            << c.what;
        // The coordinates must be those of the damaged cell, which shows that the refusal came
        // from this damage and not from a slip in the repacking.
        EXPECT_NE(reason.find(fmt::format("impossible cell at ({}, {})", cx, cy)),
                  std::string::npos)
            << c.what << ": " << reason;
    }
}

TEST_F(NavMeshBake, bad_geometry_is_left_out_and_nothing_walkable_means_no_mesh) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    NavMeshBuildInput in = Floor();
    in.vertices.push_back({NAN, 0, 0});
    // The floor's own triangles do not use this vertex; just the third one added below refers to
    // it.
    const int nan = int(in.vertices.size() - 1);
    // Out of range, negative, a corner that is not a number, and a spare pair at the end.
    in.indices.insert(in.indices.end(), {0, 1, 99, 0, -1, 2, 0, 1, nan, 0, 1});
    Log::Capture log;
    ASSERT_TRUE(nav.Build(in, NavMeshSettings{}));
    // Eleven indices were added. They make three whole triangles, each with one bad corner, and
    // two left over, which count as a fourth. The floor is untouched, so the build succeeds.
    EXPECT_TRUE(log.Contains("4 triangles left out"));

    NavMeshBuildInput wallOnly;  // nothing an agent can stand on
    // A triangle in the plane x = 0. It stands upright, so it is far too steep to walk on.
    wallOnly.vertices = {{0, 0, 0}, {0, 5, 0}, {0, 5, 5}};
    wallOnly.indices = {0, 1, 2};
    EXPECT_FALSE(nav.Build(wallOnly, NavMeshSettings{}));
    // The earlier build had succeeded, so a failed one must also drop the old mesh; otherwise
    // agents would walk on a level that is gone.
    EXPECT_FALSE(nav.ready());
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(nav.Build(NavMeshBuildInput{}, NavMeshSettings{}));
}
}  // namespace

// A cached load takes the tiles Detour built before; a damaged or forged tile file is refused
// with a log line, the tiles are built from the layers and the file is written again.
TEST_F(NavMeshBake, cached_tiles_are_reused_and_a_bad_tile_file_is_rebuilt) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{}));
    std::vector<glm::vec3> baked, cached;
    nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, baked);
    // The tile file's path is derived from the layer cache's, so the two stay together as a pair.
    const std::filesystem::path tiles = NavTileStore::PathFor(nav.cacheFile());
    const std::vector<uint8_t> good = ReadFile(tiles);
    ASSERT_GT(good.size(), 200u);
    ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{}));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Cache);
    nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, cached);
    EXPECT_EQ(cached, baked);

    // The first tile's first polygon: its first corner names a vertex past the tile's own.
    const auto forgeCorner = [&](std::vector<uint8_t>& b) {
        std::vector<std::vector<uint8_t>> list;
        // The header takes 28 bytes. After it each tile is a 4-byte size followed by that many
        // bytes.
        size_t at = 28;
        // Reads the two low bytes of the tile count, which is enough for the few tiles of this
        // level.
        for (uint32_t i = 0, n = b[16] | b[17] << 8; i < n; ++i) {
            // The size is stored low byte first. Bytes 0x10, 0x02, 0x00 give 528, so from offset
            // 28 the next tile starts at 28 + 4 + 528 = 560.
            const size_t size = b[at] | b[at + 1] << 8 | b[at + 2] << 16;
            list.emplace_back(b.begin() + long(at + 4), b.begin() + long(at + 4 + size));
            at += 4 + size;
        }
        for (auto& tile : list) {
            if (tile.empty()) continue;
            dtMeshHeader h;
            // Copied out because the tile is a plain byte vector; reading it through a struct
            // pointer would break the language's aliasing rules.
            std::memcpy(&h, tile.data(), sizeof h);
            // Detour puts the vertices after the header, three floats or 12 bytes each, and then
            // the polygons, each block padded to 4 bytes. With a header of 100 bytes and 10
            // vertices the first polygon is at 220.
            const size_t poly =
                ((sizeof h + 3) & ~size_t{3}) + ((12 * size_t(h.vertCount) + 3) & ~size_t{3});
            // Valid corners run from 0 to vertCount - 1, so this one would read beyond the tile's
            // vertices.
            const uint16_t past = uint16_t(h.vertCount + 5);
            std::memcpy(tile.data() + poly + offsetof(dtPoly, verts), &past, 2);
            break;
        }
        uint64_t layersHash = 0;
        // The hash at byte 8 ties the tiles to their layers. It is kept as it was, and Serialize
        // makes a fitting checksum, so the bad corner is the one thing left to find.
        std::memcpy(&layersHash, b.data() + 8, 8);
        b = NavTileStore::Serialize(layersHash, list);
    };
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    const std::pair<const char*, Damage> cases[] = {
        {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"payload byte flipped", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
        {"corner past the vertices, checksum matching", forgeCorner},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        WriteFile(tiles, bytes);
        Log::Capture log;
        ASSERT_TRUE(nav.Build(FloorWithWall(), NavMeshSettings{})) << what;
        // Still Cache: the layer file is intact, so the tiles are rebuilt from it without a bake.
        EXPECT_EQ(nav.lastSource(), NavBakeSource::Cache) << what;
        EXPECT_TRUE(log.Contains(tiles.string())) << what;
        cached.clear();
        nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, cached);
        EXPECT_EQ(cached, baked) << what;
        // The rebuilt tiles match the first ones byte for byte, and the next row finds a good file
        // again.
        EXPECT_EQ(ReadFile(tiles), good) << what << ": the tiles were written again";
    }
}
