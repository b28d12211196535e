#pragma once
// Base of the shapes the physics world collides and queries: box, sphere, capsule and triangle
// mesh. A collider belongs to the nearest Rigidbody on its object or its parents: it then moves
// with that body and gives it mass. With no body it is static: it stays where its object is, and
// moving the object moves it at the next physics step. A trigger collider pushes nothing; it
// reports the colliders inside it through OnTriggerEnter / Stay / Exit on the enabled components
// of both sides (and of their bodies' objects), and Exit also comes when either side is disabled
// or destroyed while inside. As with solid contacts, one of the two must move with a Rigidbody
// (kinematic or not): two static colliders never meet.
//
// Sizes are metres in the object's local space; the object's scale stretches them (a sphere by
// its largest axis). A size that is zero, negative or not finite is clamped to kMinSize and
// logged once per collider.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"

class Rigidbody;
class PhysicsWorld;
class BulletWorld;
struct ColliderProxy;

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    // An axis-aligned box in world space, metres.
    struct Bounds {
        glm::vec3 center{0.0f};
        glm::vec3 extents{0.0f};  // half the size on each axis

        glm::vec3 size() const { return extents * 2.0f; }
        glm::vec3 min() const { return center - extents; }
        glm::vec3 max() const { return center + extents; }
        bool Contains(const glm::vec3& p) const;
        bool Intersects(const Bounds& other) const;
    };

    // The shape in world units after scaling and clamping, centred on `center` (metres along
    // the object's axes from its origin). Physics builds its shape from this.
    struct Dims {
        Shape shape = Shape::Box;
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.5f};  // box
        float radius = 0.5f;          // sphere, capsule
        float halfHeight = 0.5f;      // capsule: half the distance between its end-sphere centres
        int axis = 1;                 // capsule: 0 X, 1 Y, 2 Z of the object
        glm::vec3 scale{1.0f};        // mesh: the object's scale applied to its vertices
    };

    static constexpr float kMinSize = 0.001f;  // m; what an invalid size is clamped to

    ~Collider() override;

    virtual Shape shape() const = 0;
    virtual Dims Measure(const glm::vec3& lossyScale) const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider at its object's current pose.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (position itself when inside). Meshes
    // answer with the nearest point of their bounds.
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Subclasses call this after a size or centre change; the shape is rebuilt at the next step.
    void ShapeChanged();
    // `value` when positive and finite; otherwise kMinSize, with one log line per collider.
    float Valid(float value, const char* field) const;

  private:
    friend class BulletWorld;
    friend class Physics;

    bool isTrigger_ = false;
    PhysicMaterial material_;
    mutable bool warned_ = false;
    BulletWorld* world_ = nullptr;    // the world this collider is registered in
    ColliderProxy* proxy_ = nullptr;  // its record there, while enabled
    std::vector<Collider*> ignored_;  // colliders it does not collide with (both sides listed)
};
