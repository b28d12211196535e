#pragma once
// A body moved by the physics world. Its colliders are those on its object and on children that
// have no body of their own; its centre of mass is their volume-weighted centre.
//
// Sync with the object, both ways: a dynamic body writes its pose to its object after each step;
// moving the object from code teleports the body at the next step (velocity kept). A kinematic
// body follows its object (animated bones, doors) and pushes dynamic bodies without being pushed:
// a move of up to 1 m (and a quarter turn) per step carries what it meets along, a longer one
// is a teleport.
// Switching isKinematic at run time keeps the object's current pose; a body switched to dynamic
// starts at rest.
//
// Units: kilograms, metres, seconds, radians per second for angular velocity. A mass that is not
// positive and finite makes the body behave as kinematic (logged once).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

class BulletWorld;
class Joint;
struct BodyProxy;

enum class ForceMode {
    Force,          // N, applied over the next step: Δv = F·dt / m
    Acceleration,   // m/s², over the next step, mass ignored: Δv = a·dt
    Impulse,        // N·s, at once: Δv = J / m
    VelocityChange  // m/s, at once, mass ignored
};

// Degrees of freedom the solver may not move, along or about the world axes.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);
    float drag() const { return drag_; }  // 1/s: linear speed lost per second, as a fraction
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // True when set kinematic, or when the mass is not valid.
    bool isKinematic() const;
    void SetIsKinematic(bool kinematic);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // The pose the physics world holds for the object (its transform after the last step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    // Moves the body to the pose during the next step: a kinematic body gets the velocity that
    // takes it there (it carries what it meets); a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Forces, torques and impulses do nothing to a kinematic body; they wake a sleeping one.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (measured to
    // the nearest point of the body's colliders; radius 0 means no fall-off). The direction runs
    // from `position` lowered by `upwardsModifier` metres to the centre of mass, so a positive
    // modifier throws bodies upwards.
    void AddExplosionForce(float explosionForce, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class BulletWorld;
    friend class Joint;
    bool Ready() const;  // built in the world (pending changes applied)

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    uint32_t constraints_ = RigidbodyConstraintsNone;
    mutable bool warned_ = false;
    glm::vec3 pendingVelocity_{0.0f};  // set before the body is built
    glm::vec3 pendingAngular_{0.0f};
    BulletWorld* world_ = nullptr;
    BodyProxy* proxy_ = nullptr;
    std::vector<Joint*> connectedJoints_;  // joints whose connectedBody is this one
};
