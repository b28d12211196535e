#pragma once
// The navmesh tiles Detour built from a level's cached layers, kept beside the layer file
// (<name>.navtiles) so that a cached load adds them as they are instead of rebuilding every
// tile. The tile cache still holds the layers, and rebuilds from them under obstacles.
//
// File layout, little-endian:
//   0  "BLNT"   4 u32 format   8 u64 hash of the layers the tiles were built from
//   16 u32 tile count (one per layer, in layer order)   20 u64 checksum of what follows
//   28 per tile: u32 byte count (0: the layer made no polygons), then Detour's tile data
// Like the layer file, nothing in it is trusted: a tile whose counts, indices or floats could
// send Detour outside its data is refused, and the caller then builds the tiles from the layers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/NavMeshCache.h"

class NavTileStore {
  public:
    static constexpr uint32_t kFormat = 1;

    // Where the tiles of a layer file live.
    static std::filesystem::path PathFor(const std::filesystem::path& layerFile);
    // Hash of a level's layers: the tiles belong to exactly these.
    static uint64_t LayersHash(const std::vector<std::vector<uint8_t>>& layers);

    // Where each layer sits in Detour's tile grid (its tile x, y and layer index).
    struct Place {
        int x = 0, y = 0, layer = 0;
    };
    using Fault = NavMeshCache::Fault;
    // Anything but Fault::None comes with `reason` and no tiles: Missing, Stale (made for other
    // layers or in another format) or Damaged (any check failed).
    static Fault Read(const std::filesystem::path& file, uint64_t layersHash,
                      const std::vector<Place>& places, int maxPolys,
                      std::vector<std::vector<uint8_t>>& tiles, std::string& reason);
    static Fault Parse(const uint8_t* data, size_t size, uint64_t layersHash,
                       const std::vector<Place>& places, int maxPolys,
                       std::vector<std::vector<uint8_t>>& tiles, std::string& reason);
    static std::vector<uint8_t> Serialize(uint64_t layersHash,
                                          const std::vector<std::vector<uint8_t>>& tiles);
    // Written beside the target and renamed over it; a failure is logged and costs only the
    // rebuild next time.
    static bool Write(const std::filesystem::path& file, uint64_t layersHash,
                      const std::vector<std::vector<uint8_t>>& tiles);
};
