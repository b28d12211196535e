#pragma once
// The game's one random generator, seeded once (--seed) so a headless run repeats exactly. Its
// draws are mapped by RandomStream, so a seed gives the same run with any standard library.
#include <cstdint>
#include <glm/glm.hpp>

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static glm::vec2 insideUnitCircle();
};
