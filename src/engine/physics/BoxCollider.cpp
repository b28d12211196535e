/*
 * Turns a box's object-space size and centre into scaled half extents and offset; the setters
 * report a shape change only when the value differs.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Maths.h"

Collider::Dims BoxCollider::Measure(const glm::vec3& lossyScale) const {
    Dims d;
    d.shape = Shape::Box;
    // Mirroring must not make sizes negative, while the centre below keeps its sign.
    glm::vec3 s = size_ * glm::abs(lossyScale);
    d.halfExtents =
        glm::vec3(Valid(s.x, "size.x"), Valid(s.y, "size.y"), Valid(s.z, "size.z")) * 0.5f;
    d.center = Vec3::IsFinite(center_) ? center_ * lossyScale : glm::vec3(0.0f);
    return d;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}
