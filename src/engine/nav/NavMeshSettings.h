#pragma once
// How a level's navmesh is baked and how many run-time things it serves. Units are metres and
// degrees; "cells" are Recast voxels. Baked fields feed the cache key, so changing one rebakes.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

struct NavMeshSettings {
    // Baked (part of the cache key).
    float agentRadius = 0.4f;  // m; walkable area is eroded this far from walls [0, 5]
    float agentHeight = 1.8f;  // m; lowest ceiling an agent fits under (0.1, 10]
    float maxClimb = 0.4f;     // m; highest step an agent walks up [0, agentHeight]
    float maxSlope = 45.0f;    // degrees; steepest walkable ground [0, 89]
    float cellSize = 0.25f;    // m; horizontal voxel size [0.05, 2]
    float cellHeight = 0.15f;  // m; vertical voxel size [0.02, 2], at most agentHeight / 3
    int tileSize = 64;         // cells per tile side [16, 255]; a tile is tileSize × cellSize m

    // Run time (not baked).
    int maxAgents = 256;     // crowd capacity [1, 4096]
    int maxObstacles = 256;  // carving obstacles alive at once [1, 4096]
    int bakeThreads = 0;     // threads baking tiles [0, 64]; 0: one per core, at most 8

    // Reads the fields present in `json`. A field that is missing keeps its current value; one of
    // the wrong type or out of range is logged with `source`, its name and the reason, and keeps
    // its current value too. Returns false when anything was rejected.
    bool ReadJson(const nlohmann::json& json, std::string_view source);

    // Settings from a JSON file (an object with the fields above); defaults where it is missing,
    // unreadable or faulty, each fault logged with the file name.
    static NavMeshSettings Load(const std::filesystem::path& file);

    // Hash of the baked fields, for the cache key.
    uint64_t BakeHash(uint64_t seed) const;
};
