// Reads arbitrary bytes as a navmesh cache file. The checksum is made to match first, so the
// fuzzer gets past it to the header and layer checks. A file the reader accepts must write back
// byte for byte: the format has one spelling per level and the reader takes nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshCache.h"

namespace {
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 40) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    const uint64_t sum = NavHash().Bytes(bytes.data() + 40, bytes.size() - 40).value();
    for (int i = 0; i < 8; ++i) bytes[32 + size_t(i)] = uint8_t(sum >> (8 * i));

    // Expect what the file says (within what a level can be), so the key and grid match.
    NavMeshCache::Expect expect;
    std::memcpy(&expect.key, bytes.data() + 8, 8);
    expect.tilesX = int(Get32(bytes.data() + 16) % 1024);
    expect.tilesZ = int(Get32(bytes.data() + 20) % 1024);
    expect.tileSize = int(Get32(bytes.data() + 28) % 256);
    std::vector<std::vector<uint8_t>> layers;
    std::string reason;
    if (NavMeshCache::Parse(bytes.data(), bytes.size(), expect, layers, reason) !=
        NavMeshCache::Fault::None)
        return 0;
    if (NavMeshCache::Serialize(expect, layers) != bytes) std::abort();
    return 0;
}
