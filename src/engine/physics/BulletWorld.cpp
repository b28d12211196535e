#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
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

// The world itself: made, torn down (handing what moved scenes to its next world), unloaded.

using namespace BulletWorldParts;

namespace {
constexpr float kDefaultGravity = -9.81f;  // m/s²

// Bullet's pools are allocated and written through whole when the world is made, so each slot
// is resident memory for the life of the level: its defaults (4096 contact manifolds of about
// 900 bytes, 4096 pair algorithms) cost 4.4 MB where a busy mission touches a few hundred. Past
// a pool's size Bullet takes further ones from the heap, so this bounds memory, not contacts.
constexpr int kManifoldPool = 1024;   // contact manifolds (touching pairs of bodies)
constexpr int kAlgorithmPool = 1024;  // collision algorithms (overlapping pairs being tested)

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}
}  // namespace

BulletWorld::BulletWorld(Scene& scene) : scene_(scene) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes());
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
