#pragma once
// The baked tile-cache layers of one level, on disk in the data folder under navmesh/.
//
// File layout, little-endian:
//   0  "BLNM"            8  u64 key (geometry + settings)   16 u32 tiles along x
//   4  u32 format        20 u32 tiles along z              24 u32 layer count
//   28 u32 tile size (cells)                                32 u64 checksum of what follows
//   40 per layer: u32 byte count, then the packed layer as Detour's tile cache reads it
// Nothing in a file is trusted: every field, size and layer header is checked, and a file that
// fails any check is reported with the reason so the caller rebakes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/NavSectionFile.h"

class NavMeshCache {
  public:
    static constexpr uint32_t kFormat = 1;

    struct Expect {
        uint64_t key = 0;
        int tilesX = 0;
        int tilesZ = 0;
        int tileSize = 0;
    };

    // <data folder>/navmesh/<name>.navcache; `cacheName` is reduced to safe characters, and an
    // empty one is replaced by the key in hex.
    static std::filesystem::path PathFor(std::string_view cacheName, uint64_t key);

    // None: read and checked, `layers` holds the level. Missing: no file yet. Stale: made for
    // other geometry, settings or format. Damaged: unreadable, cut short or altered.
    using Fault = NavSectionFile::Fault;
    // Anything but Fault::None comes with `reason` and an empty `layers`.
    static Fault Read(const std::filesystem::path& file, const Expect& expect,
                      std::vector<std::vector<uint8_t>>& layers, std::string& reason);
    static Fault Parse(const uint8_t* data, size_t size, const Expect& expect,
                       std::vector<std::vector<uint8_t>>& layers, std::string& reason);

    static std::vector<uint8_t> Serialize(const Expect& expect,
                                          const std::vector<std::vector<uint8_t>>& layers);
    // Writes beside the target and renames over it, so a crash never leaves half a file under
    // the real name. Failures are logged; the game keeps its in-memory mesh.
    static bool Write(const std::filesystem::path& file, const Expect& expect,
                      const std::vector<std::vector<uint8_t>>& layers);
};
