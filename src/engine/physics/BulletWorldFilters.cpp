/*
 * Keeps Bullet's broadphase filter bits in step with the layer matrix. In rows_, bit j of row i
 * says whether layers i and j collide. SetLayerCollision edits the matrix and raises flags, and
 * RefilterAll later carries the result to the objects whose bits changed.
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

// Collision filters: layer matrix, ignored pairs, broadphase refresh.

using namespace BulletWorldParts;

// The broadphase holds its own copy of the bits from when the object was added. They are written
// before the refresh, which makes the proxy anew with them so that its pairs are tested again. An
// object outside the world has no handle and is skipped.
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
        // A body collides with whatever any of its parts collides with, so the rows are joined.
        uint32_t rows = 0;
        for (ColliderProxy* p : b.parts) rows |= rows_[static_cast<size_t>(p->layer)];
        // Bodies of several parts are also filtered part by part, in pairs already made.
        if (rows == b.info.collidesWith && b.info.single) continue;
        b.info.collidesWith = rows;
        RefreshFilter(*b.body, b.info);
    }
}

// Sets both directions to keep the matrix symmetric: (2, 5, false) clears bit 5 of row 2 and bit 2
// of row 5. Layers must lie within 0 to 31.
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

// Searches only the shorter list, which relies on both colliders naming each other.
bool BulletWorld::Ignores(const Collider& a, const Collider& b) {
    const auto& shorter = a.ignored_.size() <= b.ignored_.size() ? a.ignored_ : b.ignored_;
    const Collider* other = &shorter == &a.ignored_ ? &b : &a;
    return std::find(shorter.begin(), shorter.end(), other) != shorter.end();
}
