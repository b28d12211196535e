/*
 * Measures a scaled sphere and calls ShapeChanged only when a setter receives a different value.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Maths.h"

Collider::Dims SphereCollider::Measure(const glm::vec3& lossyScale) const {
    Dims d;
    d.shape = Shape::Sphere;
    glm::vec3 s = glm::abs(lossyScale);
    // Radius 0.5 under scale (1, -3, 2) passes 1.5 to Valid.
    d.radius = Valid(radius_ * std::max({s.x, s.y, s.z}), "radius");
    // Signed scale, so a mirrored object mirrors the offset too.
    d.center = Vec3::IsFinite(center_) ? center_ * lossyScale : glm::vec3(0.0f);
    return d;
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}
