/*
 * Keeps a collider registered with the physics world while it is enabled, and passes changes of
 * its settings on to that world. Questions about bounds and nearest points are measured afresh
 * from the object's transform, so they also work while the collider is unregistered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

const char* TypeName(Collider::Shape s) {
    switch (s) {
        case Collider::Shape::Box:
            return "BoxCollider";
        case Collider::Shape::Sphere:
            return "SphereCollider";
        case Collider::Shape::Capsule:
            return "CapsuleCollider";
        case Collider::Shape::Mesh:
            return "MeshCollider";
    }
    return "Collider";
}

}  // namespace

bool Collider::Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap when the centres are no further apart on x, y and z than the two half sizes
// together. Touching counts: extents of 1 and 1 with centres 2 apart intersect.
bool Collider::Bounds::Intersects(const Bounds& o) const {
    glm::vec3 d = glm::abs(center - o.center);
    glm::vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Collider::~Collider() {
    // Normally done at OnDisable and OnDestroy; this covers a collider freed without them (one
    // that never woke), so no list keeps a pointer to it.
    if (world_) world_->Remove(*this, false);
    for (Collider* other : ignored_) std::erase(other->ignored_, this);
}

void Collider::OnEnable() {
    PhysicsWorld::For(scene()).core().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    for (Collider* other : ignored_) std::erase(other->ignored_, this);
    // Cleared so that the destructor does not walk pointers to colliders that may have been freed
    // in between.
    ignored_.clear();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->Retrigger(*this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    if (world_) world_->Rematerial(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object. A disabled Rigidbody is passed over, so an enabled one
    // further up can still own the collider.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
            rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

Collider::Bounds Collider::bounds() const {
    Dims d = Measure(transform().lossyScale());
    auto pose = ColliderGeometry::ShapePose(d, transform().position(), transform().rotation());
    // The cast gives null for the other shapes, which need no vertices.
    return ColliderGeometry::BoundsOf(d, pose, dynamic_cast<const MeshCollider*>(this));
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    Dims d = Measure(transform().lossyScale());
    auto pose = ColliderGeometry::ShapePose(d, transform().position(), transform().rotation());
    return ColliderGeometry::ClosestPoint(d, pose, position,
                                          dynamic_cast<const MeshCollider*>(this));
}

void Collider::ShapeChanged() {
    if (world_) world_->Reshape(*this);
}

float Collider::Valid(float value, const char* field) const {
    // NaN fails the first comparison and infinity the second.
    if (value > 0.0f && std::isfinite(value)) return value;
    // One flag serves the whole collider: if radius and height are both bad, only the first one
    // measured is logged.
    if (!warned_) {
        warned_ = true;
        Log::Error("{} on '{}': {} {} (after scaling) is not a positive size; using {} m",
                   TypeName(shape()), gameObject().name(), field, value, kMinSize);
    }
    return kMinSize;
}
