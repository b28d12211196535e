#pragma once
// Recast, one tile at a time: rasterises the triangles over each tile (plus a border so tiles
// meet cleanly), filters what an agent cannot stand on, erodes by the agent radius and cuts the
// result into height layers, each packed as a tile-cache layer. Tiles are independent, so they
// bake on several threads; the output order does not depend on the thread count.
#include <cstdint>
#include <vector>

#include "engine/nav/NavGrid.h"
#include "engine/nav/NavMeshSettings.h"

class NavTileBaker {
  public:
    // Packed tile-cache layers of every tile with walkable ground, in tile order. Returns the
    // number of tiles that failed (logged); those tiles are left without ground.
    static int Bake(const std::vector<float>& xyz, const std::vector<int>& tris,
                    const NavMeshSettings& settings, const NavGrid& grid,
                    std::vector<std::vector<uint8_t>>& layers);
};
