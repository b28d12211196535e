#include "engine/core/RandomStream.h"

uint64_t RandomStream::Below(uint64_t span) {
    if (span <= 1) return 0;
    // The largest multiple of span that fits in 64 bits: draws at or above it would favour
    // the low values, so they are drawn again (less than half the draws in the worst case).
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    for (;;) {
        const uint64_t x = engine_();
        if (x <= limit) return x % span;
    }
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float RandomStream::Unit() {
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}
