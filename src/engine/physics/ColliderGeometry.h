#pragma once
// Geometry of a measured collider shape at a pose: bounds, nearest point, inside test, volume
// and triangles. Plain maths, no physics engine.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/physics/Collider.h"

class MeshCollider;

namespace ColliderGeometry {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The pose of the shape's centre for an object standing at objectPosition / objectRotation.
Pose ShapePose(const Collider::Dims& d, const glm::vec3& objectPosition,
               const glm::quat& objectRotation);

Collider::Bounds BoundsOf(const Collider::Dims& d, const Pose& shape, const MeshCollider* mesh);
glm::vec3 ClosestPoint(const Collider::Dims& d, const Pose& shape, const glm::vec3& point,
                       const MeshCollider* mesh);
// Inside or on the surface. Meshes have no inside: false.
bool Contains(const Collider::Dims& d, const Pose& shape, const glm::vec3& point);
float Volume(const Collider::Dims& d, const MeshCollider* mesh);  // m³; meshes: their box

// Exact entry of the ray origin + t·dir (dir unit, 0 <= t <= maxDistance) into a box, sphere or
// capsule: its t and outward normal there. False for a miss, a ray that starts inside, or a mesh.
bool Raycast(const Collider::Dims& d, const Pose& shape, const glm::vec3& origin,
             const glm::vec3& dir, float maxDistance, float& t, glm::vec3& normal);

// Appends world-space triangles (sphere and capsule approximated), each facing outwards:
// cross(b - a, c - a) points away from the shape.
void AppendTriangles(const Collider::Dims& d, const Pose& shape, const MeshCollider* mesh,
                     std::vector<glm::vec3>& vertices, std::vector<int>& indices);

}  // namespace ColliderGeometry
