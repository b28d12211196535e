#pragma once
// FNV-1a, 64 bits: the navmesh cache key and the cache file's payload checksum. Not a defence
// against a deliberate forgery; it tells a changed level or a damaged file from a good one.
#include <cstddef>
#include <cstdint>
#include <cstring>

class NavHash {
  public:
    static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;

    explicit NavHash(uint64_t seed = kOffset) : value_(seed) {}

    NavHash& Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
        return *this;
    }
    NavHash& Int(int64_t v) { return Bytes(&v, sizeof v); }
    // Floats by bit pattern, with -0 folded into +0 so equal geometry hashes equally.
    NavHash& Float(float v) {
        if (v == 0.0f) v = 0.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return Bytes(&bits, sizeof bits);
    }
    uint64_t value() const { return value_; }

  private:
    uint64_t value_;
};
