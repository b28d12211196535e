#pragma once
// A seeded stream of random numbers whose every draw is defined here, bit for bit: the 64-bit
// Mersenne Twister (its output is fixed by the C++ standard) mapped to integers and floats by
// our own arithmetic, not by the standard library's distributions (whose results differ
// between library implementations). So a seed means the same run on every build and platform.
// The game's generator (Random) is one stream; other users (a scripted player) own their own, so
// drawing from them never shifts the game's sequence.
#include <cstdint>
#include <random>

class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    uint64_t Next() { return engine_(); }
    // Uniform over [0, span) for span >= 1, without modulo bias (rejection of the short tail).
    uint64_t Below(uint64_t span);
    // Uniform over [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // 24 random bits spread over [0, 1], both ends reachable.
    float Unit();
    // Uniform over [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Unit();
    }

  private:
    std::mt19937_64 engine_;
};
