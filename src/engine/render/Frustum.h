#pragma once
// The six planes of a view-projection matrix, for culling spheres and boxes.
#include <array>
#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProj);
    // True when any part of the sphere may be inside.
    bool Intersects(const glm::vec3& center, float radius) const;
    // True when any part of the axis-aligned box may be inside. Never looser than its enclosing
    // sphere, and much tighter for long walls and floors.
    bool Intersects(const Bounds& box) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz normal (unit, inward), w distance
};
