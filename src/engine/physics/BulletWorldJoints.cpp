/*
 * Turns Joint components into Bullet constraints and takes them down whenever a body they hold
 * changes. A joint waits in pendingJoints_ until its bodies are built and in the world. Its frames
 * are stored relative to the objects and converted to the centres of mass at each build, so a
 * rebuilt body does not shift the anchor. Each body lists its joints, which lets it drop them or
 * switch them on and off.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/BulletWorldParts.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointFactory.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"

// Joints: built once both bodies exist, dropped with either.

using namespace BulletWorldParts;

void BulletWorld::Add(Joint& j) {
    if (j.proxy_) return;
    auto p = std::make_unique<JointProxy>();
    p->joint = &j;
    p->slot = joints_.size();
    j.world_ = this;
    j.proxy_ = p.get();
    pendingJoints_.push_back(p.get());
    joints_.push_back(std::move(p));
    pending_ = true;
}

void BulletWorld::Remove(Joint& j) {
    JointProxy* p = j.proxy_;
    if (!p || j.world_ != this) return;
    Unlink(j);
    p->joint = nullptr;
    if (unloading_) return;
    DropJoint(*p);
    // Has to follow DropJoint, which may itself put the joint in this queue.
    std::erase(pendingJoints_, p);
    SwapRemove(joints_, p->slot);
}

void BulletWorld::Rejoint(Joint& j) {
    if (JointProxy* p = j.proxy_; p && j.world_ == this) {
        DropJoint(*p);
        p->framed = false;  // a new anchor, axis or partner: framed at the poses of now
        pending_ = true;
    }
}

// Without a connected body the joint is tied to the world and its second frame is in world space.
// It may push to pendingJoints_, so the caller must not be walking that vector.
void BulletWorld::BuildJoint(JointProxy& jp) {
    Joint& j = *jp.joint;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    BodyProxy* a = own ? ProxyOf(*own) : nullptr;
    Rigidbody* other = j.connectedBody();
    BodyProxy* b = other ? ProxyOf(*other) : nullptr;
    auto ready = [](BodyProxy* p) { return p && p->body && !p->dirty && p->inWorld; };
    if (!ready(a) || (other && !ready(b))) {
        pendingJoints_.push_back(&jp);  // waits for its bodies
        return;
    }
    // Undoes the shift in BodyPoseFromObject: a body at (0, 1.5, 0) with com (0, 0.5, 0) gives the
    // object at (0, 1, 0).
    auto objectPose = [](const BodyProxy& p) {
        return p.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-p.com));
    };
    // Framed once and kept through later rebuilds, so the joint holds its first pose even if the
    // bodies have drifted; Rejoint clears this.
    if (!jp.framed) {
        btTransform world = JointFactory::WorldFrame(j);
        jp.inObjectA = objectPose(*a).inverse() * world;
        jp.inObjectB = b ? objectPose(*b).inverse() * world : world;
        jp.framed = true;
    }
    auto inCom = [](const BodyProxy& p, const btTransform& inObject) {
        return btTransform(btQuaternion::getIdentity(), ToBt(-p.com)) * inObject;
    };
    btTransform inA = inCom(*a, jp.inObjectA);
    btTransform inB = b ? inCom(*b, jp.inObjectB) : jp.inObjectB;
    jp.constraint = JointFactory::Build(j, *a->body, b ? b->body.get() : nullptr, inA, inB);
    if (!jp.constraint) return;
    jp.a = a;
    jp.b = b;
    a->joints.push_back(&jp);
    if (b) b->joints.push_back(&jp);
    // The second argument switches off collisions between the linked bodies.
    world_->addConstraint(jp.constraint.get(), !j.enableCollision());
    jp.dirty = false;
    UpdateJointsEnabled(*a);
}

// Removes the constraint from the world and from both bodies' lists, then queues it for building.
// The dirty flag prevents a second entry. Loops over a body's joints must use a copy.
void BulletWorld::DropJoint(JointProxy& jp) {
    if (jp.constraint) {
        world_->removeConstraint(jp.constraint.get());
        jp.constraint.reset();
    }
    if (jp.a) std::erase(jp.a->joints, &jp);
    if (jp.b) std::erase(jp.b->joints, &jp);
    jp.a = jp.b = nullptr;
    if (!jp.dirty) {
        jp.dirty = true;
        pendingJoints_.push_back(&jp);
    }
}

// With no dynamic body on either side there is nothing for the constraint to move, so it is
// disabled.
void BulletWorld::UpdateJointsEnabled(BodyProxy& b) {
    for (JointProxy* j : b.joints) {
        if (!j->constraint) continue;
        bool live = (j->a && !j->a->kinematic) || (j->b && !j->b->kinematic);
        j->constraint->setEnabled(live);
    }
}
