#pragma once
// The tile grid a level is cut into: its world bounds (m) and the number of tiles along x and z.
// Derived from the geometry's bounds and the settings, so a cache made for other geometry or
// settings never matches it.
#include <cmath>
#include <glm/glm.hpp>

#include "engine/nav/NavMeshSettings.h"

struct NavGrid {
    glm::vec3 bmin{0.0f};
    glm::vec3 bmax{0.0f};
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorld = 0.0f;  // m, side of one tile

    static NavGrid FromBounds(const glm::vec3& bmin, const glm::vec3& bmax,
                              const NavMeshSettings& s) {
        NavGrid g;
        g.bmin = bmin;
        g.bmax = bmax;
        g.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
        const int cellsX = static_cast<int>(std::ceil((bmax.x - bmin.x) / s.cellSize));
        const int cellsZ = static_cast<int>(std::ceil((bmax.z - bmin.z) / s.cellSize));
        g.tilesX = (cellsX + s.tileSize - 1) / s.tileSize;
        g.tilesZ = (cellsZ + s.tileSize - 1) / s.tileSize;
        if (g.tilesX < 1) g.tilesX = 1;
        if (g.tilesZ < 1) g.tilesZ = 1;
        return g;
    }
};
