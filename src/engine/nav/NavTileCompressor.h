#pragma once
// Run-length packing of tile-cache layers (heights, areas, connections: long runs on flat ground,
// so a cached level is a fraction of its raw size). A control byte c < 128 is followed by c + 1
// literal bytes; c >= 128 repeats the next byte c - 126 times (2 to 129). Decoding checks every
// length against both buffers, so a damaged cache file fails cleanly instead of overrunning.
#include <DetourTileCacheBuilder.h>

#include <cstddef>
#include <cstdint>

class NavTileCompressor : public dtTileCacheCompressor {
  public:
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};
