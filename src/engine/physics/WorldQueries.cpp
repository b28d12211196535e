#include "engine/physics/WorldQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace WorldQueries {
namespace {

// A sweep that touches a collider at its very start overlapped it there: not a hit.
constexpr float kStartFraction = 1e-6f;

const PhysicsObject* InfoOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
}

bool ObjectPasses(const Filter& f, const btBroadphaseProxy* proxy) {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & f.layerMask) == 0) return false;
    if (f.hitTriggers) return true;
    const PhysicsObject* info = InfoOf(proxy);
    return info && (f.hitTriggers || !info->trigger);
}

bool ColliderPasses(const Filter& f, const ColliderProxy* c) {
    return c && c->collider && ((f.layerMask >> c->layer) & 1u) &&
           (f.hitTriggers || !c->collider->isTrigger());
}

ColliderProxy* HitCollider(const btCollisionObject* object,
                           const btCollisionWorld::LocalShapeInfo* info) {
    auto* owner = static_cast<const PhysicsObject*>(object->getUserPointer());
    if (owner && owner->single) return owner->single;
    return BulletWorld::ColliderOf(object, info ? info->m_triangleIndex : -1);
}

bool StartsInside(const ColliderProxy& c, const glm::vec3& origin) {
    if (c.dims.shape == Collider::Shape::Mesh) return false;  // meshes: back faces are not hit
    btVector3 local = BulletWorld::PoseOf(c).invXform(ToBt(origin));
    return ColliderGeometry::Contains(c.dims, ColliderGeometry::Pose{}, ToGlm(local));
}

// Bullet's ray test against convex shapes converges to within a few millimetres; boxes,
// spheres and capsules get the exact surface point.
void Refine(const ColliderProxy& c, const glm::vec3& origin, const glm::vec3& dir, float length,
            RaycastHit& h) {
    if (c.dims.shape == Collider::Shape::Mesh) return;  // triangle hits are exact already
    const btTransform pose = BulletWorld::PoseOf(c);
    glm::vec3 o = ToGlm(pose.invXform(ToBt(origin)));
    glm::vec3 d = ToGlm(pose.getBasis().transpose() * ToBt(dir));
    float t = 0.0f;
    glm::vec3 n;
    if (!ColliderGeometry::Raycast(c.dims, ColliderGeometry::Pose{}, o, d, length, t, n)) return;
    h.distance = t;
    h.point = origin + dir * t;
    h.normal = ToGlm(pose.getBasis() * ToBt(n));
}

RaycastHit MakeHit(const ColliderProxy& c, const glm::vec3& point, const glm::vec3& normal,
                   float distance) {
    RaycastHit h;
    h.collider = c.collider;
    h.rigidbody = c.body ? c.body->rb : nullptr;
    h.gameObject = c.go;
    h.transform = c.transform;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}

glm::vec3 UnitNormal(const btVector3& n, const glm::vec3& fallback) {
    glm::vec3 v = ToGlm(n);
    float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}

// The part of [0, length] of origin + t·dir inside the world's bounds grown by `pad`; false
// when the ray misses them. Keeps an "infinite" ray short enough for full precision.
bool ClipToWorld(BulletWorld& world, const glm::vec3& origin, const glm::vec3& dir, float pad,
                 float& length) {
    btVector3 lo, hi;
    world.dynamics().getBroadphase()->getBroadphaseAabb(lo, hi);
    glm::vec3 bmin = ToGlm(lo) - glm::vec3(pad + 0.1f);
    glm::vec3 bmax = ToGlm(hi) + glm::vec3(pad + 0.1f);
    if (!Vec3::IsFinite(bmin) || !Vec3::IsFinite(bmax) || glm::any(glm::greaterThan(bmin, bmax)))
        return false;
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < bmin[i] || origin[i] > bmax[i]) return false;
            continue;
        }
        float a = (bmin[i] - origin[i]) / dir[i];
        float b = (bmax[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    length = t1;
    return length > 0.0f;
}

// Normalised direction and usable length, or false for input that cannot hit anything.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                glm::vec3& dir) {
    if (!Vec3::IsFinite(origin) || !Vec3::IsFinite(direction) || !(maxDistance > 0.0f))
        return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    dir = direction / len;
    return true;
}

// Bullet's convex ray test stops once it is within about a centimetre of a surface (its GJK
// tolerance), so it reports rays that pass that close to a shape, and it misjudges rays starting
// that close; those are left to it as they always were.
constexpr float kBulletReach = 0.02f;  // m, with room to spare

// Boxes, spheres and capsules that are a collision object's whole shape are answered here with
// the exact ray test as the broadphase reaches them, and Bullet's iterative narrowphase skips
// them, unless the ray starts or passes within kBulletReach of the shape without hitting it.
// Meshes and bodies of several colliders go through Bullet and are refined after. (Farther out,
// Bullet's test also claims, now and then, a box that the ray passes centimetres or more away
// from; the exact test does not.)
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const Filter& f, const glm::vec3& origin, const glm::vec3& dir, float length,
                std::vector<RaycastHit>* all)
        : filter(f), origin(origin), dir(dir), length(length), all(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ObjectPasses(filter, proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* owner = static_cast<const PhysicsObject*>(object->getUserPointer());
        ColliderProxy* c = owner ? owner->single : nullptr;
        if (!c || !c->shape || c->dims.shape == Collider::Shape::Mesh) return true;
        // The callback is the caller's own object: only Bullet's interface makes this const.
        return !const_cast<RayCallback*>(this)->Exact(*c);
    }

    // False when Bullet should test the collider itself.
    bool Exact(ColliderProxy& c) {
        if (!ColliderPasses(filter, &c)) return true;
        const btTransform pose = BulletWorld::PoseOf(c);
        const glm::vec3 o = ToGlm(pose.invXform(ToBt(origin)));
        const glm::vec3 d = ToGlm(pose.getBasis().transpose() * ToBt(dir));
        Collider::Dims grown = c.dims;
        grown.halfExtents += glm::vec3(kBulletReach);
        grown.radius += kBulletReach;
        if (ColliderGeometry::Contains(grown, ColliderGeometry::Pose{}, o)) return false;
        float t = 0.0f;
        glm::vec3 n;
        if (ColliderGeometry::Raycast(c.dims, ColliderGeometry::Pose{}, o, d, length, t, n)) {
            Take(MakeHit(c, origin + dir * t, ToGlm(pose.getBasis() * ToBt(n)), t));
            return true;
        }
        return !ColliderGeometry::Raycast(grown, ColliderGeometry::Pose{}, o, d,
                                          length + kBulletReach, t, n);
    }

    void Take(const RaycastHit& h) {
        if (all) {
            auto same = std::find_if(all->begin(), all->end(),
                                     [&](const RaycastHit& e) { return e.collider == h.collider; });
            if (same == all->end()) {
                all->push_back(h);
            } else if (h.distance < same->distance) {
                *same = h;
            }
            return;
        }
        if (found && h.distance >= best.distance) return;
        best = h;
        found = true;
        // Bullet tests nothing farther than this again.
        m_closestHitFraction = std::min(m_closestHitFraction, h.distance / length);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderProxy* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
        if (!ColliderPasses(filter, c) || StartsInside(*c, origin)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        float distance = r.m_hitFraction * length;
        RaycastHit h = MakeHit(*c, origin + dir * distance, UnitNormal(n, -dir), distance);
        Refine(*c, origin, dir, length, h);
        Take(h);
        return m_closestHitFraction;  // for every collider on the ray, or the nearest so far
    }

    Filter filter;
    glm::vec3 origin, dir;
    float length;
    std::vector<RaycastHit>* all;
    RaycastHit best;
    bool found = false;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Filter& f, const glm::vec3& dir, float length)
        : filter(f), dir(dir), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(filter, proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= kStartFraction || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        ColliderProxy* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!ColliderPasses(filter, c)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        best = MakeHit(*c, ToGlm(r.m_hitPointLocal), UnitNormal(n, -dir), r.m_hitFraction * length);
        found = true;
        return r.m_hitFraction;
    }

    Filter filter;
    glm::vec3 dir;
    float length;
    RaycastHit best;
    bool found = false;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Filter& f, const btCollisionObject* query, uint32_t mark,
                    std::vector<Collider*>* out)
        : filter(f), query(query), mark(mark), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(found && !out) && ObjectPasses(filter, proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0.0f;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderProxy* c = BulletWorld::ColliderOf(other);
        if (!ColliderPasses(filter, c) || c->queryMark == mark) return 0.0f;
        c->queryMark = mark;
        found = true;
        ++count;
        if (out) out->push_back(c->collider);
        return 0.0f;
    }

    Filter filter;
    const btCollisionObject* query;
    uint32_t mark;
    std::vector<Collider*>* out;
    bool found = false;
    int count = 0;
};

// The rotation that turns Bullet's Y-up capsule to lie along `axis` (unit).
glm::quat AlongY(const glm::vec3& axis) {
    return Quat::FromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), axis);
}

}  // namespace

bool Raycast(BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
             float maxDistance, const Filter& filter, RaycastHit* hit, Pending pending) {
    glm::vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    if (pending == Pending::Applied) world.PrepareQuery();
    float length = std::min(maxDistance, std::numeric_limits<float>::max());
    if (!ClipToWorld(world, origin, dir, 0.0f, length)) return false;
    RayCallback cb(filter, origin, dir, length, nullptr);
    world.dynamics().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (!cb.found) return false;
    if (hit) *hit = cb.best;
    return true;
}

int RaycastAll(BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance, const Filter& filter, std::vector<RaycastHit>& hits) {
    hits.clear();
    glm::vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
    world.PrepareQuery();
    float length = std::min(maxDistance, std::numeric_limits<float>::max());
    if (!ClipToWorld(world, origin, dir, 0.0f, length)) return 0;
    RayCallback cb(filter, origin, dir, length, &hits);
    world.dynamics().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool Sweep(BulletWorld& world, const glm::vec3& p1, const glm::vec3& p2, float radius,
           const glm::vec3& direction, float maxDistance, const Filter& filter, RaycastHit* hit) {
    glm::vec3 dir;
    if (!PrepareRay(p1, direction, maxDistance, dir) || !Vec3::IsFinite(p2) || !(radius > 0.0f) ||
        !std::isfinite(radius))
        return false;
    world.PrepareQuery();
    glm::vec3 centre = (p1 + p2) * 0.5f;
    glm::vec3 span = p2 - p1;
    float height = glm::length(span);
    float length = std::min(maxDistance, std::numeric_limits<float>::max());
    if (!ClipToWorld(world, centre, dir, radius + height * 0.5f, length)) return false;
    btSphereShape sphere(radius);
    btCapsuleShape capsule(radius, height);
    const bool isSphere = height < 1e-6f;
    glm::quat rot = isSphere ? glm::quat(1, 0, 0, 0) : AlongY(span / height);
    btConvexShape* shape = isSphere ? static_cast<btConvexShape*>(&sphere) : &capsule;
    SweepCallback cb(filter, dir, length);
    world.dynamics().convexSweepTest(shape, ToBt(centre, rot), ToBt(centre + dir * length, rot), cb,
                                     0.0f);
    if (!cb.found) return false;
    if (hit) *hit = cb.best;
    return true;
}

int Overlap(BulletWorld& world, const glm::vec3& p1, const glm::vec3& p2, float radius,
            const Filter& filter, std::vector<Collider*>* out) {
    if (out) out->clear();
    if (!Vec3::IsFinite(p1) || !Vec3::IsFinite(p2) || !(radius > 0.0f) || !std::isfinite(radius))
        return 0;
    world.PrepareQuery();
    glm::vec3 span = p2 - p1;
    float height = glm::length(span);
    const bool isSphere = height < 1e-6f;
    btSphereShape sphere(radius);
    btCapsuleShape capsule(radius, height);
    btCollisionObject query;
    query.setCollisionShape(isSphere ? static_cast<btCollisionShape*>(&sphere) : &capsule);
    glm::quat rot = isSphere ? glm::quat(1, 0, 0, 0) : AlongY(span / height);
    query.setWorldTransform(ToBt((p1 + p2) * 0.5f, rot));
    OverlapCallback cb(filter, &query, world.NextQueryMark(), out);
    world.dynamics().contactTest(&query, cb);
    return cb.count;
}

}  // namespace WorldQueries
