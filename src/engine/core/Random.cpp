#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace {
uint64_t gSeed = 20261223;
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(gSeed);
    return engine;
}
// 24 random bits spread over [0, 1] with both ends reachable.
float Unit() {
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    gSeed = seed;
    Engine().seed(seed);
}

uint64_t Random::seed() {
    return gSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(minInclusive + static_cast<int64_t>(dist(Engine())));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

float Random::value() {
    return Unit();
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        if (len > 1e-3f) return p / len;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
