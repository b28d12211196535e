#pragma once
// Detour's side of one baked level: the tiled navmesh, the tile cache that rebuilds tiles under
// obstacles, the query object and the crowd. Internal to the nav module; everything outside it
// sees glm vectors through NavMesh, NavMeshAgent and NavMeshObstacle.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavGrid.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavTileCompressor.h"
#include "engine/nav/NavTileStore.h"

// Polygon flag every walkable polygon carries: Detour's default filter rejects flag 0, and
// Recast leaves every polygon at 0.
inline constexpr unsigned short kNavPolyWalk = 0x01;

class NavWorld {
  public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Builds the navmesh from packed layers, or takes `tiles` (checked tiles built from these
    // layers before, one per layer, empty where a layer made none) instead of rebuilding them.
    // False with `reason` when Detour refuses the grid, any layer or tile; the world is then
    // unusable.
    bool Load(const NavGrid& grid, const NavMeshSettings& settings,
              const std::vector<std::vector<uint8_t>>& layers, std::string& reason,
              const std::vector<std::vector<uint8_t>>* tiles = nullptr);
    // Where each (checked) layer sits in the tile grid, and the most polygons a tile may have.
    static std::vector<NavTileStore::Place> PlacesOf(
        const std::vector<std::vector<uint8_t>>& layers);
    static int MaxPolysFor(size_t layerCount);
    // A copy of the navmesh tile at each place, as Load may take it back.
    std::vector<std::vector<uint8_t>> Tiles(const std::vector<NavTileStore::Place>& places) const;

    dtNavMesh* mesh() { return mesh_; }
    dtNavMeshQuery* query() { return query_; }
    dtCrowd* crowd() { return crowd_; }
    const dtQueryFilter& filter() const { return filter_; }
    const NavMeshSettings& settings() const { return settings_; }
    float crowdMaxRadius() const { return crowdMaxRadius_; }
    int polyCount() const;

    // Nearest polygon within `reach` (half extents, m) of pos; false when there is none.
    bool FindNearest(const glm::vec3& pos, const glm::vec3& reach, dtPolyRef& ref,
                     glm::vec3& nearest, bool* over = nullptr) const;
    // How far an agent's position may be from the mesh and still be placed on it.
    glm::vec3 PlacementReach() const;

    enum class ObstacleResult { Added, Busy, Full };
    ObstacleResult AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians,
                          dtObstacleRef& ref);
    ObstacleResult AddAabb(const glm::vec3& bmin, const glm::vec3& bmax, dtObstacleRef& ref);
    bool RemoveObstacle(dtObstacleRef ref);     // false: Detour's request queue is full, retry
    bool ObstacleProcessed(dtObstacleRef ref);  // carved into the mesh
    // Works through obstacle changes, rebuilding at most about `budget` tiles; returns how many
    // steps it took (0: the mesh did not change).
    int UpdateTiles(int budget);
    bool tilesPending() const { return tilesPending_; }

  private:
    // The steps of Load, in order; each fills reason when it fails.
    bool InitGrid(const NavGrid& grid, int maxTiles, int maxPolys, std::string& reason);
    bool AddLayers(const std::vector<std::vector<uint8_t>>& layers,
                   std::vector<dtCompressedTileRef>& refs, std::string& reason);
    bool AddTiles(const std::vector<std::vector<uint8_t>>& tiles, std::string& reason);
    bool BuildTiles(const std::vector<dtCompressedTileRef>& refs, std::string& reason);
    bool CheckPolyCounts(int maxPolys, std::string& reason) const;
    bool InitQueries(std::string& reason);

    struct MeshProcess : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                     unsigned short* polyFlags) override;
    };

    NavMeshSettings settings_;
    NavTileCompressor compressor_;
    dtTileCacheAlloc alloc_;
    MeshProcess process_;
    dtNavMesh* mesh_ = nullptr;
    dtTileCache* cache_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    float crowdMaxRadius_ = 1.0f;
    bool tilesPending_ = false;
};
