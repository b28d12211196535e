/*
 * Registers a joint with the physics world when enabled, removes it when disabled or destroyed,
 * and asks for a rebuild when a setting changes. While world_ is null, changes are merely stored.
 */
#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Joint::~Joint() {
    if (world_) world_->Remove(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::For(scene()).core().Add(*this);
}

void Joint::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Joint::OnDestroy() {
    // The body lists the joints that point at it, so the entry must go before the pointer is
    // cleared.
    if (connectedBody_) std::erase(connectedBody_->connectedJoints_, this);
    connectedBody_ = nullptr;
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body == connectedBody_) return;
    if (connectedBody_) std::erase(connectedBody_->connectedJoints_, this);
    connectedBody_ = body;
    if (body) body->connectedJoints_.push_back(this);
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

void Joint::Changed() {
    if (world_) world_->Rejoint(*this);
}
