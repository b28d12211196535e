/*
 * Wraps one lazily built RandomStream and shapes its output into ranges and random points. Callers
 * here all draw from the same sequence, so one extra call shifts the later results until InitState
 * restarts it.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/RandomStream.h"

namespace {
uint64_t gSeed = 20261223;
RandomStream& Stream() {
    static RandomStream stream(gSeed);
    return stream;
}
float Unit() {
    return Stream().Unit();
}
}  // namespace

void Random::InitState(uint64_t seed) {
    gSeed = seed;
    Stream().Seed(seed);
}

uint64_t Random::seed() {
    return gSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Stream().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

float Random::value() {
    return Unit();
}

glm::vec3 Random::insideUnitSphere() {
    // Rejection keeps the points uniform: (0.9, 0.9, 0) has a dot product of 1.62, so it is drawn
    // again.
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Dividing by a length near zero would magnify rounding error, so such points are redrawn.
        if (len > 1e-3f) return p / len;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
