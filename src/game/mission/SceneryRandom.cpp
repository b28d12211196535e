#include "game/mission/SceneryRandom.h"

#include <random>

#include "engine/core/Random.h"

namespace {
std::mt19937& Generator() {
    // Made at the first draw from whatever seed the game runs with.
    static std::mt19937 rng(static_cast<std::mt19937::result_type>(Random::seed() ^ 0x5ce9e7u));
    return rng;
}
}  // namespace

namespace SceneryRandom {
float value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}
float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}
}  // namespace SceneryRandom
