/*
 * Keeps a body's settings and carries them to Bullet through a proxy held by the physics world.
 * Setters for mass, drag, gravity, constraints and the kinematic flag store the value and, while
 * the body has a world, ask it to reconfigure the body. Calls that read or change motion go
 * through Ready first; without a live Bullet body they fall back to the transform, to stored
 * velocities, or to doing nothing. Bullet places a body by its centre of mass, so object positions
 * are converted with the proxy's com offset in both directions.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::For(scene()).core().Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnDestroy() {
    // Joints held to this body hold to the world from now on.
    auto joints = connectedJoints_;
    // The loop runs over a copy and the member is emptied first, so nothing that Changed sets off
    // can disturb the iteration. Each joint loses its pointer before Changed is called, so it
    // already sees the world as its other end.
    connectedJoints_.clear();
    for (Joint* j : joints) {
        j->connectedBody_ = nullptr;
        j->Changed();
    }
}

// The flush comes before the proxy is looked at because it may rebuild the body. Even a plain
// getter can therefore trigger pending rebuilds, and a reference to the Bullet body should be
// taken only after this call.
bool Rigidbody::Ready() const {
    if (!world_) return false;
    world_->Flush();
    return proxy_ && proxy_->body && proxy_->inWorld;
}

bool Rigidbody::isKinematic() const {
    // A mass that is zero, negative, infinite or NaN also makes the body kinematic; the negated
    // comparison is what catches NaN. SetMass stores such values unchecked and leaves the
    // judgement to this test.
    return kinematic_ || !(mass_ > 0.0f && Finite(mass_));
}

void Rigidbody::SetMass(float kilograms) {
    if (kilograms == mass_) return;
    mass_ = kilograms;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Written as a negated >= so that NaN fails along with negative values, which leaves infinity
    // for the second test. A drag of -1 is logged and stored as 0.
    if (!(drag >= 0.0f) || !Finite(drag)) {
        Log::Error("Rigidbody on '{}': drag {} is not a non-negative number; using 0",
                   gameObject().name(), drag);
        drag = 0.0f;
    }
    drag_ = drag;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !Finite(drag)) {
        Log::Error("Rigidbody on '{}': angularDrag {} is not a non-negative number; using 0",
                   gameObject().name(), drag);
        drag = 0.0f;
    }
    angularDrag_ = drag;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Compares the stored flag, not isKinematic(), so a body that is kinematic because of its mass
    // stays so after SetIsKinematic(false).
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    if (world_) world_->Reconfigure(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Only the FreezeRotation bits change; the other constraint bits stay as they were.
    SetConstraints(freeze ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}

glm::vec3 Rigidbody::velocity() const {
    return Ready() ? ToGlm(proxy_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Vec3::IsFinite(v)) {
        Log::Error("Rigidbody on '{}': velocity is not finite; ignored", gameObject().name());
        return;
    }
    if (!Ready()) {
        pendingVelocity_ = v;
        return;
    }
    // A kinematic body gets its motion from its moves, so a velocity set on it is dropped without
    // a message.
    if (proxy_->kinematic) return;
    proxy_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a body in Bullet, and a sleeping one would not move.
    proxy_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return Ready() ? ToGlm(proxy_->body->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Vec3::IsFinite(w)) {
        Log::Error("Rigidbody on '{}': angular velocity is not finite; ignored",
                   gameObject().name());
        return;
    }
    if (!Ready()) {
        pendingAngular_ = w;
        return;
    }
    if (proxy_->kinematic) return;
    // The product is per axis, and the factor is 0 on a locked axis: (2, 3, 4) with factor (1, 0,
    // 1) becomes (2, 0, 4).
    proxy_->body->setAngularVelocity(ToBt(w) * proxy_->body->getAngularFactor());
    proxy_->body->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!Ready()) return pendingVelocity_;
    btRigidBody& b = *proxy_->body;
    // Despite its name the Bullet call takes an offset from the centre of mass along world axes,
    // and adds spin cross offset to the linear velocity. A spin of (0, 0, 2) at offset (1, 0, 0)
    // adds (0, 2, 0).
    return ToGlm(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

glm::vec3 Rigidbody::position() const {
    if (!Ready()) return transform().position();
    const btTransform& t = proxy_->body->getWorldTransform();
    // Steps back from the centre of mass to the object's origin. With the centre at (0, 2, 0) and
    // com (0, 0.5, 0), an unrotated body gives (0, 1.5, 0); turned 180 degrees about z it gives
    // (0, 2.5, 0).
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * proxy_->com;
}

glm::quat Rigidbody::rotation() const {
    if (!Ready()) return transform().rotation();
    return ToGlm(proxy_->body->getWorldTransform().getRotation());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!Ready()) return transform().position();
    return ToGlm(proxy_->body->getWorldTransform().getOrigin());
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Vec3::IsFinite(position)) return;
    if (!Ready()) {
        transform().SetPosition(position);
        return;
    }
    BodyProxy& b = *proxy_;
    // Building on a move already pending lets MovePosition and MoveRotation combine in either
    // order before a step; starting from the current pose would discard the earlier one.
    btTransform target = b.hasMove ? b.moveTarget : b.body->getWorldTransform();
    target.setOrigin(ToBt(position + ToGlm(target.getRotation()) * b.com));
    b.moveTarget = target;
    b.hasMove = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z))
        return;
    glm::quat r = glm::normalize(rotation);
    if (!Ready()) {
        transform().SetRotation(r);
        return;
    }
    BodyProxy& b = *proxy_;
    btTransform target = b.hasMove ? b.moveTarget : b.body->getWorldTransform();
    // Recovers the object's origin so that the turn pivots there and not about the centre of mass.
    // With the origin at zero and com (1, 0, 0), a turn of 90 degrees about z takes the centre to
    // (0, 1, 0).
    glm::vec3 objectPos = ToGlm(target.getOrigin()) - ToGlm(target.getRotation()) * b.com;
    target = ToBt(objectPos + r * b.com, r);
    b.moveTarget = target;
    b.hasMove = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Vec3::IsFinite(force)) {
        Log::Error("Rigidbody on '{}': force is not finite; ignored", gameObject().name());
        return;
    }
    if (!Ready() || proxy_->kinematic) return;
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's later division by it: 3 m/s² on a 2 kg body is
            // applied as 6 N. Forces gather until the step, while impulses change the velocity at
            // once.
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    if (!Vec3::IsFinite(force) || !Vec3::IsFinite(worldPoint)) {
        Log::Error("Rigidbody on '{}': force or point is not finite; ignored", gameObject().name());
        return;
    }
    if (!Ready() || proxy_->kinematic) return;
    btRigidBody& b = *proxy_->body;
    // The offset is measured from the centre of mass, as Bullet expects, so a force whose line
    // passes through that centre causes no spin.
    btVector3 rel = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            // Mass cancels only for the linear part; the spin still depends on the body's inertia.
            b.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Vec3::IsFinite(torque)) {
        Log::Error("Rigidbody on '{}': torque is not finite; ignored", gameObject().name());
        return;
    }
    if (!Ready() || proxy_->kinematic) return;
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        // Inertia ignored: the change in angular velocity is given directly (rad/s² or rad/s).
        case ForceMode::Acceleration:
            // Applied at once as one fixed step's worth of change: 10 rad/s² with a step of 0.02 s
            // adds 0.2 rad/s.
            b.setAngularVelocity(b.getAngularVelocity() +
                                 ToBt(torque * Time::fixedDeltaTime) * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!Finite(explosionForce) || !Vec3::IsFinite(position) || !Finite(radius) ||
        !Finite(upwardsModifier)) {
        Log::Error("Rigidbody on '{}': explosion with a value that is not finite; ignored",
                   gameObject().name());
        return;
    }
    if (!Ready() || proxy_->kinematic) return;
    const glm::vec3 centre = worldCenterOfMass();
    float distance = glm::length(centre - position);
    // Distance is taken to the nearest point of any solid part, so a large body is reached by its
    // closest surface. The centre of mass serves only when there are no parts.
    if (!proxy_->parts.empty()) {
        distance = std::numeric_limits<float>::infinity();
        for (const ColliderProxy* p : proxy_->parts) {
            btTransform pose = BulletWorld::PoseOf(*p);
            ColliderGeometry::Pose shape{ToGlm(pose.getOrigin()), ToGlm(pose.getRotation())};
            glm::vec3 nearest = ColliderGeometry::ClosestPoint(
                p->dims, shape, position, dynamic_cast<const MeshCollider*>(p->collider));
            distance = std::min(distance, glm::length(nearest - position));
        }
    }
    if (radius > 0.0f && distance > radius) return;
    // Strength falls linearly to nothing at the radius: force 100, radius 4 and distance 1 give
    // 75. A radius of zero or less means no limit and no falloff.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the blast point by upwardsModifier tilts the push upwards. The direction is
    // normalised below and distance used the real point, so the strength is unaffected.
    glm::vec3 dir = centre - (position - Vec3::up * upwardsModifier);
    float len = glm::length(dir);
    // With the centre practically on the blast point there is no direction to normalise, so the
    // push goes straight up.
    dir = len > 1e-6f ? dir / len : Vec3::up;
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    if (!Ready() || proxy_->kinematic) return;
    btRigidBody& b = *proxy_->body;
    // Velocities are cleared first, or the body would carry on with its old motion when woken.
    b.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Forced because the plain setter in Bullet does nothing for a body whose deactivation is
    // disabled.
    b.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!Ready() || proxy_->kinematic) return;
    proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!Ready() || proxy_->kinematic) return false;
    // A body that Bullet has only marked as wanting to sleep still counts as awake.
    return proxy_->body->getActivationState() == ISLAND_SLEEPING;
}
