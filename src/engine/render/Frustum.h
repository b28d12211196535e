#pragma once
// The six planes of a view-projection matrix, for sphere culling.
#include <array>
#include <glm/glm.hpp>

class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProj);
    // True when any part of the sphere may be inside.
    bool Intersects(const glm::vec3& center, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz normal (unit, inward), w distance
};
