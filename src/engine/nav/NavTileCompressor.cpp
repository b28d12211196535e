/*
 * Packs bytes into runs and literals and unpacks them again. compress makes one greedy pass,
 * turning two or more equal bytes in a row into a run and gathering the rest behind a control byte
 * that it counts up in place; decompress walks the same stream back. Both fail when the output
 * would pass the size they are given, and set the output size only on success.
 */
#include "engine/nav/NavTileCompressor.h"

#include <cstring>

int NavTileCompressor::maxCompressedSize(const int bufferSize) {
    // All literals: one control byte per 128 data bytes.
    return bufferSize + bufferSize / 128 + 2;
}

dtStatus NavTileCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                     unsigned char* compressed, const int maxCompressedSize,
                                     int* compressedSize) {
    int in = 0;
    int out = 0;
    int literalStart = -1;  // where the pending literal's control byte sits in `compressed`
    while (in < bufferSize) {
        // 5 5 5 7 8 packs to 129 5 1 7 8: a run of three (3 + 126), then a literal of two (2 - 1).
        // A run stops at 129 bytes, since 129 + 126 = 255 fills the control byte.
        int run = 1;
        while (in + run < bufferSize && run < 129 && buffer[in + run] == buffer[in]) ++run;
        if (run >= 2) {
            if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            compressed[out++] = static_cast<unsigned char>(run + 126);
            compressed[out++] = buffer[in];
            in += run;
            literalStart = -1;
            continue;
        }
        // A new control byte is needed at the start, after a run, or once the current one stands
        // at 127, meaning 128 literals; counting on to 128 would read as a run.
        if (literalStart < 0 || compressed[literalStart] == 127) {
            if (out + 1 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            literalStart = out;
            compressed[out++] = 0xff;  // becomes 0 with the first byte below
        }
        if (out + 1 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[literalStart] = static_cast<unsigned char>(compressed[literalStart] + 1);
        compressed[out++] = buffer[in++];
    }
    *compressedSize = out;
    return DT_SUCCESS;
}

dtStatus NavTileCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                       unsigned char* buffer, const int maxBufferSize,
                                       int* bufferSize) {
    // Negative sizes are refused before the casts, which would turn them into huge limits.
    if (compressedSize < 0 || maxBufferSize < 0) return DT_FAILURE | DT_INVALID_PARAM;
    size_t in = 0;
    size_t out = 0;
    const size_t size = static_cast<size_t>(compressedSize);
    const size_t limit = static_cast<size_t>(maxBufferSize);
    while (in < size) {
        const unsigned c = compressed[in++];
        if (c < 128) {
            const size_t n = c + 1;
            if (in + n > size || out + n > limit) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            std::memcpy(buffer + out, compressed + in, n);
            in += n;
            out += n;
        } else {
            const size_t n = c - 126;
            if (in + 1 > size || out + n > limit) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            std::memset(buffer + out, compressed[in++], n);
            out += n;
        }
    }
    *bufferSize = static_cast<int>(out);
    return DT_SUCCESS;
}
