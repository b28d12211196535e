/*
 * Decides where each registered collider lives in Bullet: as a solid part of the nearest body at
 * or above it, as a trigger object that follows that body, or as a static object of its own.
 * Changes are queued in pendingColliders_, and Resolve later detaches the collider, remakes its
 * shape if needed and attaches it again. Solid parts mark their body dirty so that it is rebuilt,
 * while triggers can join a finished body at once. Size and material changes try to update the
 * live objects first. Detach undoes an attachment and must come before a shape is replaced,
 * because Bullet objects hold plain pointers to shapes.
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

// Colliders: registered, reshaped, resolved onto a body or standing alone.

using namespace BulletWorldParts;

// Only makes the proxy and queues it. The shape and the choice of body wait for Resolve, when the
// objects above have had a chance to register their Rigidbodies.
void BulletWorld::Add(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->world = this;
    p->collider = &c;
    p->go = &c.gameObject();
    p->transform = &c.transform();
    p->slot = colliders_.size();
    c.world_ = this;
    c.proxy_ = p.get();
    pendingColliders_.push_back(p.get());
    colliders_.push_back(std::move(p));
    pending_ = true;
}

// Ended contacts are gathered while the proxy still exists and delivered after it is destroyed.
// With notify false they are dropped without events.
void BulletWorld::Remove(Collider& c, bool notify) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this) return;
    Unlink(c);
    p->collider = nullptr;
    if (unloading_) return;  // the whole world goes with the scene
    std::vector<ContactTracker::Ended> ended;
    contacts_->Forget(*p, notify ? &ended : nullptr);
    Detach(*p);
    // The queue holds plain pointers, so a waiting entry would dangle once the proxy is gone.
    std::erase(pendingColliders_, p);
    SwapRemove(colliders_, p->slot);
    // Handlers run last, when this world is consistent again.
    for (const auto& e : ended) ContactTracker::DeliverEnded(e);
}

// Tries the cheap path first, unless a resolve is already due. shapeDirty forces a new shape even
// though the scale may be unchanged.
void BulletWorld::Reshape(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this) return;
    if (!p->resolve && ResizeInPlace(*p)) return;
    p->shapeDirty = true;
    MarkResolve(*p);
}

// Changes the existing shape without a rebuild. The false returns come before dims, builtScale or
// any pose is written, so Reshape can fall back on the full path.
bool BulletWorld::ResizeInPlace(ColliderProxy& p) {
    const glm::vec3 scale = p.transform->lossyScale();
    Collider::Dims d = p.collider->Measure(scale);
    const bool centreMoved = glm::length(d.center - p.dims.center) > 1e-7f;
    BodyProxy* b = p.body;
    // A lone part has childIndex -1 even though its body holds an empty compound, so the index is
    // what decides.
    const bool compoundPart = b && p.childIndex >= 0 && b->compound;
    // A lone part sits on its body's centre of mass: moving it means a new centre of mass.
    if (b && !p.own && !compoundPart && centreMoved) return false;
    if (b && (b->dirty || !b->inWorld)) return false;
    if (!ShapeFactory::Resize(p, d)) return false;
    // PartPose reads p.dims, so the new dimensions go in first.
    p.dims = d;
    p.builtScale = scale;
    if (b) {
        PartPose(*b, p, b->transform->position(), b->transform->rotation());
        p.local = ::ToBt(p.objectOffset - b->com, p.objectTurn);
    }
    if (p.own) {
        p.own->setWorldTransform(b ? b->body->getWorldTransform() * p.local
                                   : ToBt(ColliderGeometry::ShapePose(d, p.transform->position(),
                                                                      p.transform->rotation())));
        // The broadphase would otherwise keep the old bounds until its next update.
        world_->updateSingleAabb(p.own.get());
        return true;
    }
    // The last argument makes the compound recompute its own bounds, which must grow or shrink
    // with the child.
    if (compoundPart) b->compound->updateChildTransform(p.childIndex, p.local, true);
    // Mass and inertia follow the new size; the centre of mass stays until the next rebuild.
    ApplySettings(*b);
    world_->updateSingleAabb(b->body.get());
    return true;
}

void BulletWorld::Rematerial(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this || p->resolve) return;  // the flush reads the new material
    // A material equal to the default counts as not custom: it needs no contact callback and uses
    // the default friction.
    p->customMaterial = !(c.material() == PhysicMaterial{});
    btCollisionObject* object = nullptr;
    if (p->own) {
        object = p->own.get();
        int flags = object->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (p->customMaterial) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        object->setCollisionFlags(flags);
        object->setFriction(p->customMaterial ? c.material().dynamicFriction
                                              : PairFilter::DefaultObjectFriction());
        object->setRestitution(p->customMaterial ? c.material().bounciness : 0.0f);
    } else if (p->body && p->body->inWorld) {
        ApplySettings(*p->body);
        object = p->body->body.get();
    }
    // Contact points keep the friction they were made with: make them anew.
    if (object && object->getBroadphaseHandle())
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            object->getBroadphaseHandle(), dispatcher_.get());
}

// Solid parts and triggers sit in different lists and use different Bullet objects, so the
// collider registers from scratch. A ColliderProxy pointer taken before this call is no longer
// valid after it.
void BulletWorld::Retrigger(Collider& c) {
    // Leaving and rejoining ends the pairs of the old kind with Exit events.
    Remove(c);
    if (c.isActiveAndEnabled()) Add(c);
}

// The flag is raised on both sides whichever way the pair changed; AddOwn works it out again from
// the ignored_ list.
void BulletWorld::Refilter(Collider& a, Collider& b) {
    for (Collider* c : {&a, &b}) {
        if (ColliderProxy* p = c->proxy_) {
            p->info.ignoring = true;
            if (p->body) p->body->info.ignoring = true;
        }
    }
    // Refreshing one side is enough, since a pair is tested again when either of its objects is
    // refreshed; hence the early returns. A collider waiting for Resolve is skipped here.
    for (Collider* c : {&a, &b}) {
        ColliderProxy* p = c->proxy_;
        if (!p || c->world_ != this || p->resolve) continue;
        if (p->own) {
            RefreshFilter(*p->own, p->info);
            return;
        }
        if (p->body && p->body->inWorld) {
            RefreshFilter(*p->body->body, p->body->info);
            return;
        }
    }
}

// The resolve flag keeps a collider from being queued twice, however many changes arrive before
// the flush.
void BulletWorld::MarkResolve(ColliderProxy& p) {
    if (!p.resolve) {
        p.resolve = true;
        pendingColliders_.push_back(&p);
    }
    pending_ = true;
}

void BulletWorld::MarkDirty(BodyProxy& b) {
    if (!b.dirty) {
        b.dirty = true;
        dirtyBodies_.push_back(&b);
    }
    pending_ = true;
}

// Colliders that belong to a nearer Rigidbody further down are marked too. They resolve to the
// same body again, at the cost of rebuilding it.
void BulletWorld::MarkSubtree(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>())
        if (c->proxy_ && c->world_ == this) MarkResolve(*c->proxy_);
}

// No Bullet object in the world may still use the old shape here: Resolve detaches first, and
// RefreshParts works on a body already taken out.
void BulletWorld::BuildShape(ColliderProxy& p, const glm::vec3& scale) {
    p.dims = p.collider->Measure(scale);
    ShapeFactory::Build(p);
    p.builtScale = scale;
    p.shapeDirty = false;
}

void BulletWorld::Resolve(ColliderProxy& p) {
    p.resolve = false;
    Detach(p);
    Transform& t = *p.transform;
    p.parent = t.parent();
    p.layer = p.go->layer();
    p.stamp = t.changeStamp();
    glm::vec3 scale = t.lossyScale();
    if (p.shapeDirty || !SameScale(scale, p.builtScale)) BuildShape(p, scale);
    if (!p.shape) return;  // a mesh with nothing to collide waits for a new mesh
    p.customMaterial = !(p.collider->material() == PhysicMaterial{});

    BodyProxy* body = nullptr;
    // The nearest registered body wins, starting with the collider's own object. With Rigidbodies
    // on both an arm and its root, a collider on the hand joins the arm. One not registered in
    // this world is passed over.
    for (Transform* at = &t; at && !body; at = at->parent()) {
        Rigidbody* rb = at->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->proxy_ && rb->world_ == this) body = rb->proxy_;
    }
    if (!body) {
        AddOwn(p, nullptr);
        return;
    }
    p.body = body;
    (p.collider->isTrigger() ? body->triggers : body->parts).push_back(&p);
    // Colliders on another object than the body's can move relative to it, so they are listed
    // separately.
    if (p.go != body->go) {
        p.onChild = true;
        childParts_.push_back(&p);
    }
    if (p.collider->isTrigger() && body->body && !body->dirty && body->inWorld) {
        // A trigger adds no shape or mass: it just follows the body as built.
        PartPose(*body, p, body->transform->position(), body->transform->rotation());
        p.local = ::ToBt(p.objectOffset - body->com, p.objectTurn);
        AddOwn(p, body);
        return;
    }
    // A solid part changes the shape and centre of mass, so the body must be rebuilt. A trigger
    // gets here when its body is not ready, and Rebuild then adds its object.
    MarkDirty(*body);
}

// Leaves the collider with no body and no object of its own. Removing a trigger does not disturb
// the body, but removing a solid part takes the body out of the world and marks it dirty.
void BulletWorld::Detach(ColliderProxy& p) {
    if (p.own) RemoveOwn(p);
    if (BodyProxy* b = p.body) {
        bool wasPart = std::find(b->parts.begin(), b->parts.end(), &p) != b->parts.end();
        std::erase(b->parts, &p);
        std::erase(b->triggers, &p);
        if (wasPart && b->body) {
            // The body's shape holds this part's shape: take the body out until rebuilt.
            if (b->inWorld) {
                world_->removeRigidBody(b->body.get());
                b->inWorld = false;
            }
            RemoveFromList(*b);
            auto joints = b->joints;
            for (JointProxy* j : joints) DropJoint(*j);
            b->compound = std::make_unique<btCompoundShape>();
            b->body->setCollisionShape(b->compound.get());
            for (ColliderProxy* other : b->parts) other->childIndex = -1;
            MarkDirty(*b);
        }
        p.body = nullptr;
        p.childIndex = -1;
    }
    if (p.onChild) {
        std::erase(childParts_, &p);
        p.onChild = false;
    }
}

// Needs a built shape and, with a body to follow, a finished body and a current p.local. Followers
// are kinematic because they move; the rest are static.
void BulletWorld::AddOwn(ColliderProxy& p, BodyProxy* follow) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p.shape.get());
    const bool trigger = p.collider->isTrigger();
    int flags = o->getCollisionFlags();
    flags |= follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (p.customMaterial) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o->setCollisionFlags(flags);
    const PhysicMaterial& m = p.collider->material();
    o->setFriction(p.customMaterial ? m.dynamicFriction : PairFilter::DefaultObjectFriction());
    o->setRestitution(p.customMaterial ? m.bounciness : 0.0f);
    btTransform pose = follow ? follow->body->getWorldTransform() * p.local
                              : ToBt(ColliderGeometry::ShapePose(p.dims, p.transform->position(),
                                                                 p.transform->rotation()));
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    // Filled before the object joins the world, because addCollisionObject takes its filter bits
    // from here.
    p.info = PhysicsObject{};
    p.info.body = follow;
    p.info.single = &p;
    p.info.ignoring = !p.collider->ignored_.empty();
    p.info.layers = 1u << p.layer;
    p.info.collidesWith = rows_[static_cast<size_t>(p.layer)];
    p.info.trigger = trigger;
    o->setUserPointer(&p.info);
    // Followers stay awake to be tested against sleeping bodies; statics sleep for good.
    o->forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(o.get(), static_cast<int>(p.info.layers),
                               static_cast<int>(p.info.collidesWith));
    p.own = std::move(o);
    if (!follow) statics_.push_back(&p);
}

// Callers check that p.own exists. info.body records what AddOwn was given to follow, and only
// objects without one are in statics_. The object must leave the world before reset destroys it.
void BulletWorld::RemoveOwn(ColliderProxy& p) {
    world_->removeCollisionObject(p.own.get());
    if (!p.info.body) std::erase(statics_, &p);
    p.own.reset();
}
