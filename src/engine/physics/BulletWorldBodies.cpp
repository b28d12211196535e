/*
 * Keeps one Bullet rigid body for each registered Rigidbody and matches it to the colliders
 * attached to it. Registration only queues a proxy; Rebuild later measures the parts, finds the
 * centre of mass, builds the shape, applies the settings and puts the body in the world.
 * ApplySettings runs before the body joins, because it fills the filter bits and the kinematic
 * flag that joining and the body lists read. Bullet's body origin is the centre of mass, not the
 * object's position, so poses pass through b.com. Removing or rebuilding a body first drops its
 * joints, and removal sends its colliders back to be resolved.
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

// Rigidbodies: registered, rebuilt from their colliders, settings, kinematic switch.

using namespace BulletWorldParts;

// Registering twice does nothing. No btRigidBody exists after this call: the proxy waits in
// dirtyBodies_, and a collider can already be attached to it before Rebuild makes the body.
void BulletWorld::Add(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->world = this;
    b->rb = &rb;
    b->go = &rb.gameObject();
    b->transform = &rb.transform();
    // Taken before push_back, so it is the index the proxy gets in bodies_. SwapRemove relies on
    // it.
    b->slot = bodies_.size();
    rb.world_ = this;
    rb.proxy_ = b.get();
    dirtyBodies_.push_back(b.get());
    bodies_.push_back(std::move(b));
    pending_ = true;
    // Colliders on this object and below may belong to it now.
    MarkSubtree(rb.gameObject());
}

// SwapRemove destroys the proxy at the end, so everything that points to it is cleared first:
// joints, the world, the body list, its colliders and dirtyBodies_. While unloading, only the link
// to the Rigidbody is cut and the proxy stays in bodies_.
void BulletWorld::Remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || rb.world_ != this) return;
    Unlink(rb);
    b->rb = nullptr;
    if (unloading_) return;
    // A copy, because DropJoint erases from b->joints while the loop runs.
    auto joints = b->joints;
    for (JointProxy* j : joints) DropJoint(*j);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    RemoveFromList(*b);
    // Its colliders become static, or join a body further up.
    auto parts = b->parts;
    auto triggers = b->triggers;
    // These objects take their pose from the body that is going away. Resolve makes new ones,
    // either standing alone or following another body.
    for (ColliderProxy* p : triggers)
        if (p->own) RemoveOwn(*p);
    for (ColliderProxy* p : parts) p->childIndex = -1;
    for (auto* list : {&parts, &triggers}) {
        for (ColliderProxy* p : *list) {
            // Must be null before the proxy dies: Detach, called from the coming Resolve, would
            // otherwise reach into a destroyed body.
            p->body = nullptr;
            if (p->onChild) {
                std::erase(childParts_, p);
                p->onChild = false;
            }
            MarkResolve(*p);
        }
    }
    std::erase(dirtyBodies_, b);
    // Destroys the proxy; b is invalid from here on.
    SwapRemove(bodies_, b->slot);
}

// Does nothing while a rebuild is due or the body is out of the world, since Rebuild applies the
// current settings anyway. A change of kinematic state needs the longer way, because the body must
// change lists and join the world again.
void BulletWorld::Reconfigure(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || rb.world_ != this || !b->body || b->dirty || !b->inWorld) return;
    if (rb.isKinematic() != b->kinematic) {
        SetKinematic(*b, rb.isKinematic());
    } else {
        ApplySettings(*b);
    }
}

// Null when the Rigidbody is unregistered or belongs to another world, so callers must check.
BodyProxy* BulletWorld::ProxyOf(const Rigidbody& rb) const {
    return rb.world_ == this ? rb.proxy_ : nullptr;
}

// Shifts the object's position by the rotated centre of mass; the rotation is shared. An unturned
// object at (0, 1, 0) with com (0, 0.5, 0) gives a body at (0, 1.5, 0). The scale is not applied
// here, as com comes from dimensions already measured at the object's scale.
btTransform BulletWorld::BodyPoseFromObject(const BodyProxy& b) const {
    glm::vec3 pos = b.transform->position();
    glm::quat rot = b.transform->rotation();
    return ::ToBt(pos + rot * b.com, rot);
}

// Sets the part's offset and turn relative to the object, not to the centre of mass, which is not
// known until every part has been placed. An unturned child 2 units along x with its shape centre
// at (0, 1, 0) gets the offset (2, 1, 0). Needs p.dims to be current.
void BulletWorld::PartPose(const BodyProxy& b, ColliderProxy& p, const glm::vec3& objPos,
                           const glm::quat& objRot) {
    if (p.go == b.go) {
        p.objectOffset = p.dims.center;
        p.objectTurn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    glm::quat inv = glm::inverse(objRot);
    p.objectTurn = glm::normalize(inv * p.transform->rotation());
    p.objectOffset = inv * (p.transform->position() - objPos) + p.objectTurn * p.dims.center;
}

// Each collider's layer, shape (rebuilt when its size changed) and pose on the body, and the
// body's centre of mass: the volume-weighted centre of its solid parts.
void BulletWorld::RefreshParts(BodyProxy& b, const glm::vec3& objPos, const glm::quat& objRot) {
    for (auto* list : {&b.parts, &b.triggers}) {
        for (ColliderProxy* p : *list) {
            p->layer = p->go->layer();
            p->stamp = p->transform->changeStamp();
            glm::vec3 scale = p->transform->lossyScale();
            if (p->shapeDirty || !SameScale(scale, p->builtScale)) {
                // A trigger's own object points at the shape about to be replaced, so it leaves
                // the world first. Rebuild gives it a new one.
                if (p->own) RemoveOwn(*p);
                BuildShape(*p, scale);
            }
            PartPose(b, *p, objPos, objRot);
        }
    }
    // Volumes of 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. Triggers do not count, and with no
    // volume at all the centre falls back to the object's origin.
    float total = 0.0f;
    glm::vec3 sum(0.0f);
    for (ColliderProxy* p : b.parts) {
        if (!p->shape) continue;
        float v = ColliderGeometry::Volume(p->dims, MeshOf(*p));
        total += v;
        sum += p->objectOffset * v;
    }
    b.com = total > 0.0f ? sum / total : glm::vec3(0.0f);
}

// The body's shape: a lone untilted part is used as it is, otherwise a compound of the solid
// parts about the centre of mass. The triggers' offsets are set about the same centre.
btCollisionShape* BulletWorld::BuildCompound(BodyProxy& b) {
    // This destroys the compound an existing body may still point to. Rebuild has taken the body
    // out of the world by now and sets the new shape right after.
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    btCollisionShape* shape = b.compound.get();
    if (b.parts.size() == 1 && b.parts[0]->shape && NearlyIdentity(b.parts[0]->objectTurn)) {
        ColliderProxy& only = *b.parts[0];
        // A lone part is no child of the compound, which stays empty here. ResizeInPlace tells the
        // two cases apart by this index.
        only.childIndex = -1;
        only.local = btTransform::getIdentity();
        // A shape used directly has no child transform to shift it, so the body's origin must lie
        // exactly on the part, even when its volume is zero and RefreshParts left com at the
        // origin.
        b.com = only.objectOffset;
        shape = only.shape.get();
    } else {
        for (ColliderProxy* p : b.parts) {
            p->local = ::ToBt(p->objectOffset - b.com, p->objectTurn);
            p->childIndex = -1;
            if (!p->shape) continue;
            // Counts children, not parts, because parts without a shape are skipped: shape, none,
            // shape get the indices 0, -1, 1.
            p->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(p->local, p->shape.get());
        }
    }
    for (ColliderProxy* p : b.triggers) p->local = ::ToBt(p->objectOffset - b.com, p->objectTurn);
    return shape;
}

// Takes the body out of the world, remakes its shape and puts it back, reusing the btRigidBody so
// that its velocity carries over. The shape must not change while the body is in the world, and
// com must be final before the pose and the triggers are placed.
void BulletWorld::Rebuild(BodyProxy& b) {
    b.dirty = false;
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    RemoveFromList(b);
    // Copied because DropJoint erases from b.joints. The dropped joints are queued and built again
    // around the new centre of mass.
    auto joints = b.joints;
    for (JointProxy* j : joints) DropJoint(*j);  // their frames hang on the centre of mass

    Transform& t = *b.transform;
    const glm::vec3 objPos = t.position();
    const glm::quat objRot = t.rotation();
    b.scale = t.lossyScale();
    b.layer = b.go->layer();
    b.parent = t.parent();
    b.depth = Depth(t);
    b.stamp = t.changeStamp();

    RefreshParts(b, objPos, objRot);
    btCollisionShape* shape = BuildCompound(b);

    const bool first = !b.body;
    if (first) {
        // The mass of 1 is a placeholder that ApplySettings replaces before the body joins the
        // world. With no motion state, poses are written to the body directly.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
    }
    // ApplySettings overwrites b.info in place, so this pointer stays valid for as long as the
    // proxy lives.
    b.body->setUserPointer(&b.info);
    btTransform pose = BodyPoseFromObject(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    ApplySettings(b);
    world_->addRigidBody(b.body.get(), static_cast<int>(b.info.layers),
                         static_cast<int>(b.info.collidesWith));
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    PlaceInList(b);
    // Velocities requested before the body existed are handed over once. Later rebuilds must not
    // repeat this, or they would overwrite the velocity the body has gained since.
    if (first && !b.kinematic) {
        b.body->setLinearVelocity(::ToBt(b.rb->pendingVelocity_));
        b.body->setAngularVelocity(::ToBt(b.rb->pendingAngular_));
    }
    for (ColliderProxy* p : b.triggers) {
        if (!p->shape) continue;
        // AddOwn reads the body's pose and p->local, so both have to be set by now.
        if (!p->own) {
            AddOwn(*p, &b);
        } else {
            p->own->setWorldTransform(pose * p->local);
        }
    }
}

// Copies the Rigidbody's settings to the Bullet body and refreshes b.info and b.kinematic. It does
// not move the body between lists or change the filter bits already in the broadphase; callers
// that need that add the body to the world again. Drag becomes a damping fraction, so a drag of 1
// gives 1 - e^-1, about 0.63, and a negative drag counts as zero.
void BulletWorld::ApplySettings(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool validMass = rb.mass_ > 0.0f && std::isfinite(rb.mass_);
    if (!validMass && !rb.warned_) {
        rb.warned_ = true;
        Log::Error("Rigidbody on '{}': mass {} is not a positive number; it acts as kinematic",
                   b.go->name(), rb.mass_);
    }
    const bool kinematic = rb.isKinematic();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (kinematic) {
        body.setMassProps(0.0f, inertia);
    } else {
        // Without parts the inertia stays zero, which Bullet treats as infinite: forces move the
        // body but torques do not turn it.
        if (!b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
        body.setMassProps(rb.mass_, inertia);
    }
    // Only these two bits are rewritten. The static flag has just been set or cleared by
    // setMassProps according to the mass.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    bool custom = false;
    // Bullet flags whole objects, so one part with a custom material turns the callback on for the
    // entire body.
    for (ColliderProxy* p : b.parts) custom = custom || p->customMaterial;
    if (custom) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);
    const PhysicMaterial m = b.parts.empty() ? PhysicMaterial{} : b.parts[0]->collider->material();
    body.setFriction(custom ? m.dynamicFriction : PairFilter::DefaultObjectFriction());
    body.setRestitution(custom ? m.bounciness : 0.0f);

    // Per-second drag as Bullet's per-second damping fraction: v·(1 - d)^t with 1 - d = e^-drag.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag_)),
                    1.0f - std::exp(-std::max(0.0f, rb.angularDrag_)));
    // addRigidBody gives a dynamic body the world's gravity unless this flag is set, so zeroing
    // the gravity alone would not last through the next rebuild.
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const uint32_t c = rb.constraints_;
    // A frozen axis gets the factor 0 and a free one 1: FreezePositionY alone gives (1, 0, 1).
    auto free = [c](uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(
        btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
    body.setAngularFactor(
        btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
    // Leaving DISABLE_DEACTIVATION takes the forced call, because setActivationState does not
    // change that state. A sleeping body is woken so that the new settings take effect.
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION ||
               body.getActivationState() == ISLAND_SLEEPING) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be derived again
    // from it.
    body.updateInertiaTensor();

    // Starts afresh because the loop below only adds bits, so a layer no longer used would linger.
    // Parts on layers 0 and 3 add the bits 1 and 8.
    b.info = PhysicsObject{};
    b.info.body = &b;
    b.info.single = b.parts.size() == 1 ? b.parts[0] : nullptr;
    b.info.ignoring = b.info.single && !b.info.single->collider->ignored_.empty();
    for (ColliderProxy* p : b.parts) {
        b.info.layers |= 1u << p->layer;
        b.info.collidesWith |= rows_[static_cast<size_t>(p->layer)];
    }
    b.info.dynamic = !kinematic;
    b.kinematic = kinematic;
}

// Expects a built body that is in the world. It leaves and joins again because addRigidBody
// decides by the body's flags whether it goes on Bullet's list of non-static bodies. The centre of
// mass does not change, so the joints stay and are only switched on or off at the end.
void BulletWorld::SetKinematic(BodyProxy& b, bool kinematic) {
    (void)kinematic;
    world_->removeRigidBody(b.body.get());
    RemoveFromList(b);
    // Keep the pose the object has now: an animated bone has moved since the last step.
    btTransform pose = BodyPoseFromObject(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // The body starts its new state at rest, with no speed or force left from the old one.
    b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b.body->clearForces();
    ApplySettings(b);
    world_->addRigidBody(b.body.get(), static_cast<int>(b.info.layers),
                         static_cast<int>(b.info.collidesWith));
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    PlaceInList(b);
    b.stamp = b.transform->changeStamp();
    b.hasMove = false;
    FollowBody(b);
    UpdateJointsEnabled(b);
}

// Reads b.kinematic, so ApplySettings must have run. Appending breaks the order of dynamics_,
// hence the cleared sorted flag.
void BulletWorld::PlaceInList(BodyProxy& b) {
    if (b.kinematic) {
        b.list = BodyProxy::List::Kinematic;
        b.listSlot = kinematics_.size();
        kinematics_.push_back(&b);
    } else {
        b.list = BodyProxy::List::Dynamic;
        b.listSlot = dynamics_.size();
        dynamics_.push_back(&b);
        dynamicsSorted_ = false;
    }
}

// Fills the gap with the last entry instead of shifting the rest: removing A from [A, B, C] leaves
// [C, B], with C's listSlot now 0. Setting the list to None makes a second call harmless, as when
// Detach and then Rebuild both remove the body.
void BulletWorld::RemoveFromList(BodyProxy& b) {
    auto remove = [&](std::vector<BodyProxy*>& list) {
        if (b.listSlot + 1 != list.size()) {
            list[b.listSlot] = list.back();
            list[b.listSlot]->listSlot = b.listSlot;
        }
        list.pop_back();
    };
    if (b.list == BodyProxy::List::Dynamic) {
        remove(dynamics_);
        dynamicsSorted_ = false;
    } else if (b.list == BodyProxy::List::Kinematic) {
        remove(kinematics_);
    }
    b.list = BodyProxy::List::None;
}

// Triggers are separate collision objects, so Bullet does not move them along with the body.
void BulletWorld::FollowBody(BodyProxy& b) {
    if (b.triggers.empty()) return;
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderProxy* p : b.triggers)
        if (p->own) p->own->setWorldTransform(pose * p->local);
}
