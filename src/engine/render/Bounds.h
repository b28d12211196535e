#pragma once
// An axis-aligned box, in whatever space its owner says (mesh-local or world), metres.
#include <glm/glm.hpp>

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    float radius() const { return glm::length(extents); }  // of the enclosing sphere
};
