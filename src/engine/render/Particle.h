#pragma once
// One live particle, as ParticleSystem::GetParticles hands it out and SetParticles takes it back.
#include <glm/glm.hpp>

struct Particle {
    glm::vec3 position{0.0f};  // metres, in the system's simulation space
    glm::vec3 velocity{0.0f};  // metres per second, same space
    float startSize = 1.0f;    // metres across
    glm::vec4 startColor{1.0f};
    float remainingLifetime = 0.0f;  // seconds; the particle dies at 0
    float startLifetime = 1.0f;      // seconds it was born with
};
