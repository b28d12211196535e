#pragma once
// A scene's navigation mesh: baked from the static level (or loaded from the cache in the data
// folder), queried in world space, and the home of the scene's crowd of NavMeshAgents and its
// carving NavMeshObstacles. One per scene, as a scene service: NavMesh::For(scene) makes it.
//
// Baking is tiled so a large level bakes quickly and obstacles rebuild only the tiles they touch.
// The cache file is keyed by a hash of the geometry and the baked settings; a file that is
// missing, stale or damaged is rebaked (with a log line) and rewritten.
//
// Game-loop thread only. Units: metres, seconds.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshSettings.h"

class Scene;
class NavWorld;
struct NavGrid;
class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshHit {
    glm::vec3 position{0.0f};            // on the mesh
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // Raycast: the wall's normal; otherwise up
    float distance = 0.0f;               // m from the query point
};

enum class NavPathStatus {
    Complete,  // the corners lead to the end point
    Partial,   // the end cannot be reached; the corners lead as near as the mesh allows
    Invalid,   // no mesh near the start or the end
};

enum class NavBakeSource { None, Baked, Cache };

class NavMesh {
  public:
    explicit NavMesh(Scene& scene);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh* Of(const Scene& scene);
    static NavMesh& For(Scene& scene);  // the scene's navmesh, made on first use

    // Bakes `input` (or loads it from the cache) and makes it the scene's mesh. Agents and
    // obstacles already enabled in the scene join the new mesh. False (logged) when nothing
    // walkable came of it; the scene then has no mesh and agents stay put.
    bool Build(const NavMeshBuildInput& input, const NavMeshSettings& settings);
    // The same from the scene's static, non-trigger colliders on the layers in `layerMask`
    // (the physics world's triangles), plus `extra` geometry. False (logged) when the scene
    // has no physics world.
    bool BuildFromPhysics(const NavMeshSettings& settings, uint32_t layerMask,
                          const std::string& cacheName, const NavMeshBuildInput& extra = {});
    void Clear();

    bool ready() const { return world_ != nullptr; }
    NavBakeSource lastSource() const { return lastSource_; }
    const std::filesystem::path& cacheFile() const { return cacheFile_; }
    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;

    // Nearest point of the mesh within maxDistance (m) of pos.
    bool SamplePosition(const glm::vec3& pos, float maxDistance, NavMeshHit& hit) const;
    // Whether pos stands on the mesh: over a walkable polygon and within maxHeight (m) of it.
    bool IsOnMesh(const glm::vec3& pos, float maxHeight = 0.5f) const;
    // Corners of the shortest path from `from` to `to` (both first moved onto the mesh, within
    // reach of an agent), start and end included.
    NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const;
    // Walks the mesh surface from `from` toward `to`; true when a mesh edge stops it first (hit
    // says where), false when it gets there (hit is the end point).
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const;

    // Phase 5 (the nav module calls it): obstacle changes, then the crowd moves by dt game
    // seconds and every agent's object follows. dt 0 (time scale 0) freezes the agents.
    void Update(float dt);

    size_t agentCount() const { return agents_.size(); }

  private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    bool Install(std::unique_ptr<NavWorld> world);
    // A cached level: its tiles from the tile file when that holds good ones for these layers,
    // else built from the layers (and the tile file written for next time).
    bool LoadCached(std::unique_ptr<NavWorld>& world, const NavGrid& grid,
                    const NavMeshSettings& settings,
                    const std::vector<std::vector<uint8_t>>& layers,
                    const std::filesystem::path& file, std::string& reason);
    static void KeepTiles(const NavWorld& world, const std::vector<std::vector<uint8_t>>& layers,
                          const std::filesystem::path& file);
    void DetachAll();
    void AttachAll();
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    void Attach(NavMeshObstacle& obstacle);
    void Detach(NavMeshObstacle& obstacle);
    void RemoveObstacleLater(uint32_t ref);

    Scene& scene_;
    std::unique_ptr<NavWorld> world_;
    NavMeshSettings settings_;
    NavBakeSource lastSource_ = NavBakeSource::None;
    std::filesystem::path cacheFile_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<uint32_t> removals_;  // obstacle removals Detour's request queue had no room for
};
