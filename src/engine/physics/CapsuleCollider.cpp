/*
 * Turns a capsule's local sizes and its object's scale into world-unit dimensions, and asks for a
 * new shape when a value really changes. Sizes are stored as given and checked in Measure, while a
 * bad direction is refused when set.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"

Collider::Dims CapsuleCollider::Measure(const glm::vec3& lossyScale) const {
    Dims d;
    d.shape = Shape::Capsule;
    d.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    glm::vec3 s = glm::abs(lossyScale);
    int u = (d.axis + 1) % 3, v = (d.axis + 2) % 3;
    // The larger scale across the axis wins, so the capsule stays round.
    d.radius = Valid(radius_ * std::max(s[u], s[v]), "radius");
    float height = height_ * s[d.axis];
    if (!std::isfinite(height) || height < 0.0f) height = Valid(height, "height");
    // Height 2 with radius 0.5 leaves 0.5; height 0.8 would go negative and becomes 0, a sphere.
    d.halfHeight = std::max(0.0f, height * 0.5f - d.radius);
    d.center = Vec3::IsFinite(center_) ? center_ * lossyScale : glm::vec3(0.0f);
    return d;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; kept {}",
                   gameObject().name(), direction, direction_);
        return;
    }
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}
