#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointFactory.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"

namespace {

constexpr float kDefaultGravity = -9.81f;  // m/s²
constexpr float kKinematicCarry = 1.0f;  // m per step: a kinematic move longer than this teleports
constexpr float kKinematicTurn = 1.5708f;  // rad per step: likewise for turns

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t slot) {
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) <= 1e-6f * (1.0f + glm::length(a));
}

bool NearlyIdentity(const glm::quat& q) {
    return std::fabs(std::fabs(q.w) - 1.0f) < 1e-6f;
}

btTransform ToBt(const ColliderGeometry::Pose& pose) {
    return ::ToBt(pose.position, pose.rotation);
}

const MeshCollider* MeshOf(const ColliderProxy& p) {
    return p.dims.shape == Collider::Shape::Mesh ? dynamic_cast<const MeshCollider*>(p.collider)
                                                 : nullptr;
}

}  // namespace

BulletWorld::BulletWorld(Scene& scene) : scene_(scene) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(btVector3(0.0f, kDefaultGravity, 0.0f));
    // Static colliders sleep and are re-boxed only when they move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    PairFilter::InstallCallbacks();
    contacts_ = std::make_unique<ContactTracker>(*this);
    rows_.fill(~0u);
}

BulletWorld::~BulletWorld() {
    contacts_->Clear();
    // Whatever is still registered moved to another scene (DontDestroyOnLoad): it joins that
    // scene's world once this one is gone.
    std::vector<Component*> moved;
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        if (j->joint && j->joint->proxy_ == j.get()) {
            Unlink(*j->joint);
            moved.push_back(j->joint);
        }
    }
    for (auto& b : bodies_) {
        if (b->rb && b->rb->proxy_ == b.get()) {
            Unlink(*b->rb);
            moved.push_back(b->rb);
        }
    }
    for (auto& c : colliders_) {
        if (c->collider && c->collider->proxy_ == c.get()) {
            Unlink(*c->collider);
            moved.push_back(c->collider);
        }
    }
    // The world lets go of every object while they still exist.
    world_.reset();
    for (Component* c : moved) {
        if (&c->scene() == &scene_ || !c->isActiveAndEnabled()) continue;
        BulletWorld& next = PhysicsWorld::For(c->scene()).core();
        if (auto* collider = dynamic_cast<Collider*>(c)) {
            next.Add(*collider);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
            next.Add(*rb);
        } else if (auto* joint = dynamic_cast<Joint*>(c)) {
            next.Add(*joint);
        }
    }
}

void BulletWorld::Unlink(Collider& c) {
    c.proxy_ = nullptr;
    c.world_ = nullptr;
}
void BulletWorld::Unlink(Rigidbody& rb) {
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
}
void BulletWorld::Unlink(Joint& j) {
    j.proxy_ = nullptr;
    j.world_ = nullptr;
}

void BulletWorld::BeginUnload() {
    unloading_ = true;
    contacts_->Clear();
}

// ---- colliders ----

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

void BulletWorld::Remove(Collider& c, bool notify) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this) return;
    Unlink(c);
    p->collider = nullptr;
    if (unloading_) return;  // the whole world goes with the scene
    std::vector<ContactTracker::Ended> ended;
    contacts_->Forget(*p, notify ? &ended : nullptr);
    Detach(*p);
    std::erase(pendingColliders_, p);
    SwapRemove(colliders_, p->slot);
    // Handlers run last, when this world is consistent again.
    for (const auto& e : ended) ContactTracker::DeliverEnded(e);
}

void BulletWorld::Reshape(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this) return;
    if (!p->resolve && ResizeInPlace(*p)) return;
    p->shapeDirty = true;
    MarkResolve(*p);
}

bool BulletWorld::ResizeInPlace(ColliderProxy& p) {
    const glm::vec3 scale = p.transform->lossyScale();
    Collider::Dims d = p.collider->Measure(scale);
    const bool centreMoved = glm::length(d.center - p.dims.center) > 1e-7f;
    BodyProxy* b = p.body;
    const bool compoundPart = b && p.childIndex >= 0 && b->compound;
    // A lone part sits on its body's centre of mass: moving it means a new centre of mass.
    if (b && !p.own && !compoundPart && centreMoved) return false;
    if (b && (b->dirty || !b->inWorld)) return false;
    if (!ShapeFactory::Resize(p, d)) return false;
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
        world_->updateSingleAabb(p.own.get());
        return true;
    }
    if (compoundPart) b->compound->updateChildTransform(p.childIndex, p.local, true);
    // Mass and inertia follow the new size; the centre of mass stays until the next rebuild.
    ApplySettings(*b);
    world_->updateSingleAabb(b->body.get());
    return true;
}

void BulletWorld::Rematerial(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.world_ != this || p->resolve) return;  // the flush reads the new material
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

void BulletWorld::Retrigger(Collider& c) {
    // Leaving and rejoining ends the pairs of the old kind with Exit events.
    Remove(c);
    if (c.isActiveAndEnabled()) Add(c);
}

void BulletWorld::Refilter(Collider& a, Collider& b) {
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

void BulletWorld::MarkSubtree(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>())
        if (c->proxy_ && c->world_ == this) MarkResolve(*c->proxy_);
}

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
    MarkDirty(*body);
}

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
    p.info = PhysicsObject{};
    p.info.body = follow;
    p.info.single = &p;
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

void BulletWorld::RemoveOwn(ColliderProxy& p) {
    world_->removeCollisionObject(p.own.get());
    if (!p.info.body) std::erase(statics_, &p);
    p.own.reset();
}

// ---- bodies ----

void BulletWorld::Add(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->world = this;
    b->rb = &rb;
    b->go = &rb.gameObject();
    b->transform = &rb.transform();
    b->slot = bodies_.size();
    rb.world_ = this;
    rb.proxy_ = b.get();
    dirtyBodies_.push_back(b.get());
    bodies_.push_back(std::move(b));
    pending_ = true;
    // Colliders on this object and below may belong to it now.
    MarkSubtree(rb.gameObject());
}

void BulletWorld::Remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || rb.world_ != this) return;
    Unlink(rb);
    b->rb = nullptr;
    if (unloading_) return;
    auto joints = b->joints;
    for (JointProxy* j : joints) DropJoint(*j);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    RemoveFromList(*b);
    // Its colliders become static, or join a body further up.
    auto parts = b->parts;
    auto triggers = b->triggers;
    for (ColliderProxy* p : triggers)
        if (p->own) RemoveOwn(*p);
    for (ColliderProxy* p : parts) p->childIndex = -1;
    for (auto* list : {&parts, &triggers}) {
        for (ColliderProxy* p : *list) {
            p->body = nullptr;
            if (p->onChild) {
                std::erase(childParts_, p);
                p->onChild = false;
            }
            MarkResolve(*p);
        }
    }
    std::erase(dirtyBodies_, b);
    SwapRemove(bodies_, b->slot);
}

void BulletWorld::Reconfigure(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || rb.world_ != this || !b->body || b->dirty || !b->inWorld) return;
    if (rb.isKinematic() != b->kinematic) {
        SetKinematic(*b, rb.isKinematic());
    } else {
        ApplySettings(*b);
    }
}

BodyProxy* BulletWorld::ProxyOf(const Rigidbody& rb) const {
    return rb.world_ == this ? rb.proxy_ : nullptr;
}

btTransform BulletWorld::BodyPoseFromObject(const BodyProxy& b) const {
    glm::vec3 pos = b.transform->position();
    glm::quat rot = b.transform->rotation();
    return ::ToBt(pos + rot * b.com, rot);
}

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

void BulletWorld::Rebuild(BodyProxy& b) {
    b.dirty = false;
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    RemoveFromList(b);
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

    for (auto* list : {&b.parts, &b.triggers}) {
        for (ColliderProxy* p : *list) {
            p->layer = p->go->layer();
            p->stamp = p->transform->changeStamp();
            glm::vec3 scale = p->transform->lossyScale();
            if (p->shapeDirty || !SameScale(scale, p->builtScale)) {
                if (p->own) RemoveOwn(*p);
                BuildShape(*p, scale);
            }
            PartPose(b, *p, objPos, objRot);
        }
    }
    float total = 0.0f;
    glm::vec3 sum(0.0f);
    for (ColliderProxy* p : b.parts) {
        if (!p->shape) continue;
        float v = ColliderGeometry::Volume(p->dims, MeshOf(*p));
        total += v;
        sum += p->objectOffset * v;
    }
    b.com = total > 0.0f ? sum / total : glm::vec3(0.0f);

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    btCollisionShape* shape = b.compound.get();
    if (b.parts.size() == 1 && b.parts[0]->shape && NearlyIdentity(b.parts[0]->objectTurn)) {
        ColliderProxy& only = *b.parts[0];
        only.childIndex = -1;
        only.local = btTransform::getIdentity();
        b.com = only.objectOffset;
        shape = only.shape.get();
    } else {
        for (ColliderProxy* p : b.parts) {
            p->local = ::ToBt(p->objectOffset - b.com, p->objectTurn);
            p->childIndex = -1;
            if (!p->shape) continue;
            p->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(p->local, p->shape.get());
        }
    }
    for (ColliderProxy* p : b.triggers) p->local = ::ToBt(p->objectOffset - b.com, p->objectTurn);

    const bool first = !b.body;
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
    }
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
    if (first && !b.kinematic) {
        b.body->setLinearVelocity(::ToBt(b.rb->pendingVelocity_));
        b.body->setAngularVelocity(::ToBt(b.rb->pendingAngular_));
    }
    for (ColliderProxy* p : b.triggers) {
        if (!p->shape) continue;
        if (!p->own) {
            AddOwn(*p, &b);
        } else {
            p->own->setWorldTransform(pose * p->local);
        }
    }
}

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
        if (!b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
        body.setMassProps(rb.mass_, inertia);
    }
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    bool custom = false;
    for (ColliderProxy* p : b.parts) custom = custom || p->customMaterial;
    if (custom) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);
    const PhysicMaterial m = b.parts.empty() ? PhysicMaterial{} : b.parts[0]->collider->material();
    body.setFriction(custom ? m.dynamicFriction : PairFilter::DefaultObjectFriction());
    body.setRestitution(custom ? m.bounciness : 0.0f);

    // Per-second drag as Bullet's per-second damping fraction: v·(1 - d)^t with 1 - d = e^-drag.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag_)),
                    1.0f - std::exp(-std::max(0.0f, rb.angularDrag_)));
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const uint32_t c = rb.constraints_;
    auto free = [c](uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(
        btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
    body.setAngularFactor(
        btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION ||
               body.getActivationState() == ISLAND_SLEEPING) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();

    b.info = PhysicsObject{};
    b.info.body = &b;
    b.info.single = b.parts.size() == 1 ? b.parts[0] : nullptr;
    for (ColliderProxy* p : b.parts) {
        b.info.layers |= 1u << p->layer;
        b.info.collidesWith |= rows_[static_cast<size_t>(p->layer)];
    }
    b.info.dynamic = !kinematic;
    b.kinematic = kinematic;
}

void BulletWorld::SetKinematic(BodyProxy& b, bool kinematic) {
    (void)kinematic;
    world_->removeRigidBody(b.body.get());
    RemoveFromList(b);
    // Keep the pose the object has now: an animated bone has moved since the last step.
    btTransform pose = BodyPoseFromObject(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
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

void BulletWorld::FollowBody(BodyProxy& b) {
    if (b.triggers.empty()) return;
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderProxy* p : b.triggers)
        if (p->own) p->own->setWorldTransform(pose * p->local);
}

// ---- joints ----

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
    auto objectPose = [](const BodyProxy& p) {
        return p.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-p.com));
    };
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
    world_->addConstraint(jp.constraint.get(), !j.enableCollision());
    jp.dirty = false;
    UpdateJointsEnabled(*a);
}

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

void BulletWorld::UpdateJointsEnabled(BodyProxy& b) {
    for (JointProxy* j : b.joints) {
        if (!j->constraint) continue;
        bool live = (j->a && !j->a->kinematic) || (j->b && !j->b->kinematic);
        j->constraint->setEnabled(live);
    }
}

// ---- flush, sync, step ----

void BulletWorld::Flush() {
    if (!pending_) return;
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        ColliderProxy* p = pendingColliders_[i];
        if (p->resolve && p->collider) Resolve(*p);
    }
    pendingColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyProxy* b = dirtyBodies_[i];
        if (b->dirty && b->rb) Rebuild(*b);
    }
    dirtyBodies_.clear();
    std::vector<JointProxy*> joints;
    joints.swap(pendingJoints_);
    for (JointProxy* j : joints)
        if (j->dirty && j->joint) BuildJoint(*j);
    if (refilterAll_) RefilterAll();
    pending_ = false;
}

void BulletWorld::RefreshFilter(btCollisionObject& object, PhysicsObject& info) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(info.layers);
    proxy->m_collisionFilterMask = static_cast<int>(info.collidesWith);
    world_->refreshBroadphaseProxy(&object);
}

void BulletWorld::RefilterAll() {
    refilterAll_ = false;
    for (auto& c : colliders_) {
        ColliderProxy& p = *c;
        if (!p.own) continue;
        uint32_t row = rows_[static_cast<size_t>(p.layer)];
        if (row == p.info.collidesWith) continue;
        p.info.collidesWith = row;
        RefreshFilter(*p.own, p.info);
    }
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.inWorld) continue;
        uint32_t rows = 0;
        for (ColliderProxy* p : b.parts) rows |= rows_[static_cast<size_t>(p->layer)];
        // Bodies of several parts are also filtered part by part, in pairs already made.
        if (rows == b.info.collidesWith && b.info.single) continue;
        b.info.collidesWith = rows;
        RefreshFilter(*b.body, b.info);
    }
}

void BulletWorld::SetLayerCollision(int a, int b, bool collide) {
    auto set = [&](int row, int bit) {
        if (collide) {
            rows_[static_cast<size_t>(row)] |= 1u << bit;
        } else {
            rows_[static_cast<size_t>(row)] &= ~(1u << bit);
        }
    };
    set(a, b);
    set(b, a);
    refilterAll_ = true;
    pending_ = true;
}

bool BulletWorld::Ignores(const Collider& a, const Collider& b) {
    const auto& shorter = a.ignored_.size() <= b.ignored_.size() ? a.ignored_ : b.ignored_;
    const Collider* other = &shorter == &a.ignored_ ? &b : &a;
    return std::find(shorter.begin(), shorter.end(), other) != shorter.end();
}

glm::vec3 BulletWorld::gravity() const {
    return ToGlm(world_->getGravity());
}

void BulletWorld::SetGravity(const glm::vec3& g) {
    if (!Vec3::IsFinite(g)) {
        Log::Error("Physics: gravity ({}, {}, {}) is not finite; kept", g.x, g.y, g.z);
        return;
    }
    world_->setGravity(::ToBt(g));
    for (BodyProxy* b : dynamics_) b->body->activate(true);
}

ColliderProxy* BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    auto* info = object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
    if (!info) return nullptr;
    if (info->single) return info->single;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(compound->getChildShape(childIndex)->getUserPointer());
}

ColliderProxy* BulletWorld::ColliderOf(const btCollisionObjectWrapper* w) {
    if (!w) return nullptr;
    if (void* user = w->getCollisionShape()->getUserPointer())
        return static_cast<ColliderProxy*>(user);
    return ColliderOf(w->getCollisionObject(), w->m_index);
}

btTransform BulletWorld::PoseOf(const ColliderProxy& p) {
    if (p.own) return p.own->getWorldTransform();
    if (p.body && p.body->body) return p.body->body->getWorldTransform() * p.local;
    return btTransform::getIdentity();
}

void BulletWorld::SyncStatic(ColliderProxy& p, uint64_t stamp) {
    p.stamp = stamp;
    Transform& t = *p.transform;
    if (t.parent() != p.parent) {
        MarkResolve(p);  // it may have moved under a body
        return;
    }
    if (!SameScale(t.lossyScale(), p.builtScale)) {
        p.shapeDirty = true;
        MarkResolve(p);
        return;
    }
    if (int layer = p.go->layer(); layer != p.layer) {
        p.layer = layer;
        p.info.layers = 1u << layer;
        p.info.collidesWith = rows_[static_cast<size_t>(layer)];
        RefreshFilter(*p.own, p.info);
    }
    p.own->setWorldTransform(ToBt(ColliderGeometry::ShapePose(p.dims, t.position(), t.rotation())));
    world_->updateSingleAabb(p.own.get());
}

bool BulletWorld::SyncChildPart(ColliderProxy& p) {
    if (p.transform->parent() != p.parent) {
        MarkResolve(p);  // moved to another branch: perhaps another body
        return true;
    }
    BodyProxy& b = *p.body;
    if (b.dirty || !b.inWorld) return false;
    glm::vec3 offset = p.objectOffset;
    glm::quat turn = p.objectTurn;
    PartPose(b, p, b.transform->position(), b.transform->rotation());
    if (glm::length(p.objectOffset - offset) < 1e-5f &&
        std::fabs(glm::dot(p.objectTurn, turn)) > 1.0f - 1e-7f)
        return false;
    p.local = ::ToBt(p.objectOffset - b.com, p.objectTurn);
    if (p.collider->isTrigger()) {
        if (p.own) p.own->setWorldTransform(b.body->getWorldTransform() * p.local);
    } else if (p.childIndex >= 0 && b.compound) {
        b.compound->updateChildTransform(p.childIndex, p.local, true);
    } else {
        MarkDirty(b);  // a lone part that now sits off the centre of mass
    }
    return true;
}

void BulletWorld::SyncIn() {
    for (ColliderProxy* p : statics_) {
        uint64_t s = p->transform->changeStamp();
        if (s != p->stamp) SyncStatic(*p, s);
    }
    auto objectChanged = [this](BodyProxy& b) {
        Transform& t = *b.transform;
        if (t.parent() != b.parent) {
            b.parent = t.parent();
            b.depth = Depth(t);
            dynamicsSorted_ = false;
        }
        if (!SameScale(t.lossyScale(), b.scale) || b.go->layer() != b.layer) {
            MarkDirty(b);
            return true;
        }
        return false;
    };
    for (BodyProxy* b : kinematics_) {
        btRigidBody& body = *b->body;
        b->lastVelocity = ToGlm(body.getLinearVelocity());
        if (b->hasMove) {
            // Only the target changes: Bullet derives the velocity that carries it there.
            body.setWorldTransform(b->moveTarget);
            b->hasMove = false;
            b->moved = true;
            continue;
        }
        uint64_t s = b->transform->changeStamp();
        if (s == b->stamp) continue;
        b->stamp = s;
        if (objectChanged(*b)) continue;
        btTransform pose = BodyPoseFromObject(*b);
        // A short move carries what the body meets (Bullet derives its velocity from the
        // move); a long one is a teleport, or a pooled object put back would fling the world.
        const btTransform& was = body.getWorldTransform();
        bool teleport = (pose.getOrigin() - was.getOrigin()).length() > kKinematicCarry ||
                        pose.getRotation().angleShortestPath(was.getRotation()) > kKinematicTurn;
        body.setWorldTransform(pose);
        if (teleport) body.setInterpolationWorldTransform(pose);
        FollowBody(*b);
    }
    for (BodyProxy* b : dynamics_) {
        btRigidBody& body = *b->body;
        b->lastVelocity = ToGlm(body.getLinearVelocity());
        b->activeBefore = body.isActive();
        btTransform pose;
        if (b->hasMove) {
            pose = b->moveTarget;
            b->hasMove = false;
        } else {
            uint64_t s = b->transform->changeStamp();
            if (s == b->stamp) continue;
            b->stamp = s;
            if (objectChanged(*b)) continue;
            pose = BodyPoseFromObject(*b);
        }
        // Moved from code: a teleport that keeps the velocity.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        b->activeBefore = true;
        FollowBody(*b);
    }
    for (ColliderProxy* p : childParts_) {
        uint64_t s = p->transform->changeStamp();
        if (s == p->stamp) continue;
        p->stamp = s;
        SyncChildPart(*p);
    }
    Flush();
}

void BulletWorld::SyncOut() {
    if (!dynamicsSorted_) {
        std::stable_sort(
            dynamics_.begin(), dynamics_.end(),
            [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
        for (size_t i = 0; i < dynamics_.size(); ++i) dynamics_[i]->listSlot = i;
        dynamicsSorted_ = true;
    }
    for (BodyProxy* b : dynamics_) {
        btRigidBody& body = *b->body;
        if (!b->activeBefore && !body.isActive()) continue;
        const btTransform& wt = body.getWorldTransform();
        glm::quat rot = ToGlm(wt.getRotation());
        glm::vec3 pos = ToGlm(wt.getOrigin()) - rot * b->com;
        if (!Vec3::IsFinite(pos) || !std::isfinite(rot.w)) {
            if (!b->warnedPose) {
                b->warnedPose = true;
                Log::Error("Rigidbody on '{}': the simulation lost its pose; put back at rest",
                           b->go->name());
            }
            btTransform back = BodyPoseFromObject(*b);
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            continue;
        }
        b->transform->SetPositionAndRotation(pos, rot);
        b->stamp = b->transform->changeStamp();
        FollowBody(*b);
    }
    for (BodyProxy* b : kinematics_) {
        if (!b->moved) continue;
        b->moved = false;
        const btTransform& wt = b->body->getWorldTransform();
        glm::quat rot = ToGlm(wt.getRotation());
        b->transform->SetPositionAndRotation(ToGlm(wt.getOrigin()) - rot * b->com, rot);
        b->stamp = b->transform->changeStamp();
        FollowBody(*b);
    }
    aabbsStale_ = true;
}

void BulletWorld::Step(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds) || unloading_) return;
    Flush();
    SyncIn();
    world_->stepSimulation(seconds, 0, seconds);
    ++steps_;
    lastStep_ = seconds;
    SyncOut();
    contacts_->Collect();
    contacts_->Deliver();
}

void BulletWorld::SyncTransforms() {
    Flush();
    SyncIn();
    aabbsStale_ = true;
}

void BulletWorld::PrepareQuery() {
    Flush();
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}
