/*
 * Gives a scene its navmesh and keeps agents and obstacles attached to it. Build turns the input
 * into triangles, hashes them with the settings into a cache key, and loads the cached layers or
 * bakes new ones. The result is prepared in a separate NavWorld and swapped in by Install, which
 * detaches the members from the old world before attaching them to the new one. The member lists
 * outlast such a swap. Update then applies obstacle changes, rebuilds tiles and steps the crowd,
 * in that order.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavTileBaker.h"
#include "engine/nav/NavTileStore.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Bumped whenever the baking code changes what it makes from the same input.
constexpr uint64_t kBakeVersion = 1;
// Tile-cache steps per frame for obstacle changes: each step rebuilds at most one tile.
constexpr int kTileStepsPerFrame = 32;

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

NavMesh::NavMesh(Scene& scene) : scene_(scene) {}

NavMesh::~NavMesh() {
    // Agents and obstacles can outlive the mesh, so their mesh_ pointers are cleared lest they
    // point at a destroyed object.
    for (NavMeshAgent* a : agents_) {
        a->Forget();
        a->mesh_ = nullptr;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->Forget();
        o->mesh_ = nullptr;
    }
}

NavMesh* NavMesh::Of(const Scene& scene) {
    return scene.GetService<NavMesh>();
}

// Creates the service on first use, where Of only looks it up and may return null.
NavMesh& NavMesh::For(Scene& scene) {
    if (NavMesh* existing = scene.GetService<NavMesh>()) return *existing;
    return scene.AddService(std::make_shared<NavMesh>(scene));
}

bool NavMesh::Build(const NavMeshBuildInput& input, const NavMeshSettings& settings) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string label = input.cacheName.empty() ? scene_.name() : input.cacheName;
    std::vector<float> xyz;
    std::vector<int> tris;
    int dropped = 0;
    input.Triangulate(xyz, tris, dropped);
    if (dropped > 0) {
        Log::Error("Navmesh {}: {} triangles left out (index out of range or corner not finite)",
                   label, dropped);
    }
    if (tris.empty()) {
        Log::Error("Navmesh {}: no geometry to bake; the scene has no navmesh", label);
        Clear();
        return false;
    }
    // The bounds start inside out, so the first corner sets both. Only vertices used by a triangle
    // count; a stray unused one does not enlarge the grid.
    glm::vec3 bmin(1e30f), bmax(-1e30f);
    for (int i : tris) {
        const glm::vec3 v(xyz[size_t(i) * 3], xyz[size_t(i) * 3 + 1], xyz[size_t(i) * 3 + 2]);
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    const NavGrid grid = NavGrid::FromBounds(bmin, bmax, settings);
    // The key covers the bake version, the settings and the raw triangle data, so moving one
    // vertex leads to a different key and a fresh bake.
    NavHash key(settings.BakeHash(NavHash::kOffset ^ kBakeVersion));
    key.Bytes(xyz.data(), xyz.size() * sizeof(float)).Bytes(tris.data(), tris.size() * sizeof(int));
    const NavMeshCache::Expect expect{key.value(), grid.tilesX, grid.tilesZ, settings.tileSize};
    const std::filesystem::path file = NavMeshCache::PathFor(input.cacheName, expect.key);

    std::vector<std::vector<uint8_t>> layers;
    std::string reason;
    // Filled apart from world_, so agents stay on the old mesh until Install swaps the two.
    auto world = std::make_unique<NavWorld>();
    const NavMeshCache::Fault fault = NavMeshCache::Read(file, expect, layers, reason);
    if (fault == NavMeshCache::Fault::None) {
        if (LoadCached(world, grid, settings, layers, file, reason)) {
            settings_ = settings;
            cacheFile_ = file;
            lastSource_ = NavBakeSource::Cache;
            Log::Debug("Navmesh {}: loaded from {} ({} polygons, {:.1f} ms)", label, file.string(),
                       world->polyCount(), MillisecondsSince(t0));
            return Install(std::move(world));
        }
        Log::Error("Navmesh cache {}: Detour refused it ({}); rebaking", file.string(), reason);
        // The failed load may have left the world half filled, so the bake gets a new one.
        world = std::make_unique<NavWorld>();
    } else if (fault == NavMeshCache::Fault::Damaged) {
        Log::Error("Navmesh cache {}: damaged ({}); rebaking", file.string(), reason);
    } else {
        Log::Debug("Navmesh cache {}: {}; baking", file.string(), reason);
    }

    const int failed = NavTileBaker::Bake(xyz, tris, settings, grid, layers);
    if (layers.empty()) {
        Log::Error("Navmesh {}: nothing walkable in the geometry; the scene has no navmesh", label);
        Clear();
        return false;
    }
    if (!world->Load(grid, settings, layers, reason)) {
        Log::Error("Navmesh {}: Detour refused the baked mesh ({}); the scene has no navmesh",
                   label, reason);
        Clear();
        return false;
    }
    // A bake with failed tiles is not kept, so the next load tries those tiles again.
    if (failed == 0 && NavMeshCache::Write(file, expect, layers)) KeepTiles(*world, layers, file);
    // Recorded only after the new world has loaded; a failed build leaves settings_ and cacheFile_
    // as they were.
    settings_ = settings;
    cacheFile_ = file;
    lastSource_ = NavBakeSource::Baked;
    Log::Debug("Navmesh {}: baked {} × {} tiles, {} polygons in {:.1f} ms", label, grid.tilesX,
               grid.tilesZ, world->polyCount(), MillisecondsSince(t0));
    return Install(std::move(world));
}

// Tries the stored finished tiles first and falls back to building them from the layers. A bad
// tile file therefore costs time but does not fail the load; only layers that Detour refuses
// return false. The world is passed by reference because a refused attempt replaces it.
bool NavMesh::LoadCached(std::unique_ptr<NavWorld>& world, const NavGrid& grid,
                         const NavMeshSettings& settings,
                         const std::vector<std::vector<uint8_t>>& layers,
                         const std::filesystem::path& file, std::string& reason) {
    const std::filesystem::path tileFile = NavTileStore::PathFor(file);
    std::vector<std::vector<uint8_t>> tiles;
    std::string why;
    const NavTileStore::Fault fault =
        NavTileStore::Read(tileFile, NavTileStore::LayersHash(layers), NavWorld::PlacesOf(layers),
                           NavWorld::MaxPolysFor(layers.size()), tiles, why);
    if (fault == NavTileStore::Fault::None) {
        if (world->Load(grid, settings, layers, why, &tiles)) return true;
        Log::Error("Navmesh tiles {}: Detour refused them ({}); built from the layers",
                   tileFile.string(), why);
        world = std::make_unique<NavWorld>();
    } else if (fault == NavTileStore::Fault::Damaged) {
        Log::Error("Navmesh tiles {}: damaged ({}); built from the layers", tileFile.string(), why);
    } else {
        Log::Debug("Navmesh tiles {}: {}; built from the layers", tileFile.string(), why);
    }
    if (!world->Load(grid, settings, layers, reason)) return false;
    // Stores the tiles just built, so the next load can skip that work.
    KeepTiles(*world, layers, file);
    return true;
}

void NavMesh::KeepTiles(const NavWorld& world, const std::vector<std::vector<uint8_t>>& layers,
                        const std::filesystem::path& file) {
    NavTileStore::Write(NavTileStore::PathFor(file), NavTileStore::LayersHash(layers),
                        world.Tiles(NavWorld::PlacesOf(layers)));
}

bool NavMesh::BuildFromPhysics(const NavMeshSettings& settings, uint32_t layerMask,
                               const std::string& cacheName, const NavMeshBuildInput& extra) {
    PhysicsWorld* physics = scene_.GetService<PhysicsWorld>();
    if (!physics) {
        Log::Error("Navmesh {}: the scene has no physics world to bake from", cacheName);
        // Returns before Build, so a mesh already installed stays in use, whereas a Build that
        // fails clears it.
        return false;
    }
    NavMeshBuildInput input = extra;
    input.cacheName = cacheName;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    physics->SyncTransforms();  // colliders placed since the last physics step count too
    physics->CollectStaticTriangles(vertices, indices, layerMask);
    // Taken before the physics vertices are appended, as their indices count from zero. With 4
    // vertices in extra, physics index 0 becomes 4.
    const int base = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(), vertices.begin(), vertices.end());
    for (int i : indices) input.indices.push_back(i + base);
    return Build(input, settings);
}

void NavMesh::Clear() {
    // Must come before the reset, since Leave and Release need the old world alive.
    DetachAll();
    world_.reset();
    lastSource_ = NavBakeSource::None;
}

int NavMesh::polygonCount() const {
    return world_ ? world_->polyCount() : 0;
}

bool NavMesh::Install(std::unique_ptr<NavWorld> world) {
    // Runs while world_ is still the old world, so members leave the one they were in.
    DetachAll();
    world_ = std::move(world);
    AttachAll();
    return true;
}

void NavMesh::DetachAll() {
    // Queued refs belong to the old world and must not be used on the next one. They are dropped
    // even if there is no world.
    removals_.clear();
    if (!world_) return;
    for (NavMeshAgent* a : agents_) a->Leave(*world_);
    for (NavMeshObstacle* o : obstacles_) o->Release(*world_, false);
}

void NavMesh::AttachAll() {
    // Components enabled before the scene had a mesh join now.
    std::vector<NavMeshAgent*> agents;
    // A set mesh_ marks a member already listed, so rebuilding does not list it twice.
    scene_.FindObjectsOfType(agents);
    for (NavMeshAgent* a : agents)
        if (a->isActiveAndEnabled() && !a->mesh_) Attach(*a);
    std::vector<NavMeshObstacle*> obstacles;
    scene_.FindObjectsOfType(obstacles);
    for (NavMeshObstacle* o : obstacles)
        if (o->isActiveAndEnabled() && !o->mesh_) Attach(*o);
    // Attach above has already called Join on the agents it added; this reaches those listed from
    // before whose index_ is negative.
    for (NavMeshAgent* a : agents_)
        if (a->index_ < 0) a->Join(*world_);
}

void NavMesh::Attach(NavMeshAgent& agent) {
    // Attaching again does nothing, which keeps the list free of duplicates. Without a world the
    // agent is only listed and joins when one is installed.
    if (agent.mesh_ == this) return;
    agents_.push_back(&agent);
    agent.mesh_ = this;
    if (world_) agent.Join(*world_);
}

void NavMesh::Detach(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) agents_.erase(it);
    if (world_) agent.Leave(*world_);
    agent.mesh_ = nullptr;
}

void NavMesh::Attach(NavMeshObstacle& obstacle) {
    // Unlike an agent, an obstacle does not enter the world here; the next Update reaches it
    // through Sync.
    if (obstacle.mesh_ == this) return;
    obstacles_.push_back(&obstacle);
    obstacle.mesh_ = this;
}

void NavMesh::Detach(NavMeshObstacle& obstacle) {
    auto it = std::find(obstacles_.begin(), obstacles_.end(), &obstacle);
    if (it != obstacles_.end()) obstacles_.erase(it);
    if (world_) obstacle.Release(*world_, true);
    obstacle.mesh_ = nullptr;
}

void NavMesh::RemoveObstacleLater(uint32_t ref) {
    // Only queued: Update offers the ref to RemoveObstacle on each call until that returns true.
    removals_.push_back(ref);
}

void NavMesh::Update(float dt) {
    if (!world_) return;
    NavWorld& world = *world_;
    std::erase_if(removals_, [&](uint32_t ref) { return world.RemoveObstacle(ref); });
    for (NavMeshObstacle* o : obstacles_) o->Sync(world, dt);
    // Agents are checked again before the crowd moves, so they do not step on with references to
    // tiles that were just rebuilt.
    if (world.UpdateTiles(kTileStepsPerFrame) > 0)
        for (NavMeshAgent* a : agents_) a->Revalidate(world);
    // With no time passing, as in a pause, obstacle changes and tiles still go ahead, but agents
    // do not move.
    if (dt <= 0.0f) return;
    // Every agent finishes PreStep before the crowd update, and PostStep starts only after it,
    // because the crowd moves all agents in one step.
    for (NavMeshAgent* a : agents_) a->PreStep(world, dt);
    world.crowd()->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->PostStep(world, dt);
}
