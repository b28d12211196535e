/*
 * A static front door that forwards queries and settings to a PhysicsWorld. The plain forms look
 * up the active scene's world on each call and, when there is none, return a neutral answer:
 * false, zero, an empty list or the default gravity. The forms taking a world skip that lookup and
 * so also work on a scene that is not active. Ignoring a pair of colliders is the exception: that
 * state is stored on the colliders themselves, and a world is merely told to look at the pair
 * again.
 */
#include "engine/physics/Physics.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace {
// The answer gravity() gives while no world is active.
constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
}

// Nothing is cached, so a change of active scene takes effect with the next call. The result can
// be null, and callers here test it before use.
PhysicsWorld* Physics::activeWorld() {
    Scene* scene = SceneManager::Get().active();
    return scene ? PhysicsWorld::Of(*scene) : nullptr;
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = activeWorld();
    return w ? w->gravity() : kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // With no active world the value is dropped, not kept for a later one, and gravity() goes on
    // returning the default.
    if (PhysicsWorld* w = activeWorld()) w->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = activeWorld()) w->SyncTransforms();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // The null pointer tells the world that no hit details are wanted. Short-circuiting keeps a
    // missing world from being dereferenced.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // With no active world hit is left exactly as the caller passed it, so read it after a true
    // result.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                      RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI triggers) {
    // No null test is needed, as the caller supplies the world by reference.
    return world.Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QTI triggers) {
    // Unpacks the ray and goes through the origin and direction form, so the missing-world rule
    // stays in one place.
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QTI triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QTI triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask, QTI triggers) {
    // Stays empty when there is no active world, which a caller cannot tell apart from a ray that
    // met nothing.
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = activeWorld())
        w->RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(PhysicsWorld& world, const glm::vec3& origin,
                                            const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QTI triggers) {
    std::vector<RaycastHit> hits;
    world.RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction,
                             std::vector<RaycastHit>& results, float maxDistance,
                             uint32_t layerMask, QTI triggers) {
    // Cleared before the world lookup, so an earlier call's hits do not survive even when there is
    // no world. clear() keeps the vector's capacity, which is what makes reuse free of allocation.
    results.clear();
    PhysicsWorld* w = activeWorld();
    return w ? w->RaycastAll(origin, direction, results, maxDistance, layerMask, triggers) : 0;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // The hit is passed by address because the world's method takes a pointer, as its ray and
    // capsule casts do.
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(PhysicsWorld& world, const glm::vec3& origin, float radius,
                         const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QTI triggers) {
    return world.SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                          QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // The yes-or-no form: the same sweep as the overload below, with null in place of the hit.
    return w && w->CapsuleCast(point1, point2, radius, direction, nullptr, maxDistance, layerMask,
                               triggers);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    return w && w->CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask,
                               triggers);
}

bool Physics::CapsuleCast(PhysicsWorld& world, const glm::vec3& point1, const glm::vec3& point2,
                          float radius, const glm::vec3& direction, RaycastHit& hit,
                          float maxDistance, uint32_t layerMask, QTI triggers) {
    // Sweeps in the given world, whichever scene is active.
    return world.CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask,
                             triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask,
                       QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // The direction is the whole span, not a unit vector, and the limit is its length. From (0, 0,
    // 0) to (3, 0, 4) the direction is (3, 0, 4) and the limit 5, so maxDistance has to be read as
    // a distance and not as a multiple of the direction.
    return w &&
           w->Raycast(start, end - start, nullptr, glm::length(end - start), layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                       uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // Hands over to the world form, so the two that report a hit compute span and length in the
    // same place.
    return w && Linecast(*w, start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(PhysicsWorld& world, const glm::vec3& start, const glm::vec3& end,
                       RaycastHit& hit, uint32_t layerMask, QTI triggers) {
    // When start equals end both the direction and the distance are zero; that case is passed on
    // to the world as it is.
    return world.Raycast(start, end - start, &hit, glm::length(end - start), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius,
                                              uint32_t layerMask, QTI triggers) {
    // The world appends to this list. The pointers are not owned by the caller.
    std::vector<Collider*> out;
    if (PhysicsWorld* w = activeWorld())
        w->OverlapSphere(position, radius, out, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(PhysicsWorld& world, const glm::vec3& position,
                                              float radius, uint32_t layerMask, QTI triggers) {
    std::vector<Collider*> out;
    // The returned count is not needed here, since the list carries its own size.
    world.OverlapSphere(position, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   QTI triggers) {
    // As in RaycastNonAlloc, the buffer is emptied first, so a return of 0 goes with an empty list
    // when no world is active.
    results.clear();
    PhysicsWorld* w = activeWorld();
    return w ? w->OverlapSphere(position, radius, results, layerMask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1,
                                               float radius, uint32_t layerMask, QTI triggers) {
    // Built the same way as OverlapSphere: an empty list stands for no world as well as for no
    // overlap.
    std::vector<Collider*> out;
    if (PhysicsWorld* w = activeWorld())
        w->OverlapCapsule(point0, point1, radius, out, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapCapsule(PhysicsWorld& world, const glm::vec3& point0,
                                               const glm::vec3& point1, float radius,
                                               uint32_t layerMask, QTI triggers) {
    std::vector<Collider*> out;
    world.OverlapCapsule(point0, point1, radius, out, layerMask, triggers);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                          QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // False means nothing was found or there is no world to search, so it does not prove that the
    // space is free.
    return w && w->CheckSphere(position, radius, layerMask, triggers);
}

bool Physics::CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                           uint32_t layerMask, QTI triggers) {
    PhysicsWorld* w = activeWorld();
    // Shares CheckSphere's rule: without a world the answer is false.
    return w && w->CheckCapsule(start, end, radius, layerMask, triggers);
}

bool Physics::CheckCapsule(PhysicsWorld& world, const glm::vec3& start, const glm::vec3& end,
                           float radius, uint32_t layerMask, QTI triggers) {
    return world.CheckCapsule(start, end, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The layer matrix belongs to a world, so this changes the active one alone; with none active
    // the request is lost.
    if (PhysicsWorld* w = activeWorld()) w->IgnoreLayerCollision(a, b, ignore);
}

void Physics::IgnoreLayerCollision(PhysicsWorld& world, int a, int b, bool ignore) {
    world.IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = activeWorld();
    // Without a world no layers count as ignored.
    return w && w->GetIgnoreLayerCollision(a, b);
}

bool Physics::GetIgnoreLayerCollision(PhysicsWorld& world, int a, int b) {
    return world.GetIgnoreLayerCollision(a, b);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // A collider paired with itself is skipped, and so is a request for the state already in
    // force. The second test keeps repeated calls from adding duplicate entries.
    if (&a == &b || ignore == BulletWorld::Ignores(a, b)) return;
    if (ignore) {
        // Both lists get an entry, because PairFilter skips the lookup unless both sides are
        // marked as ignoring. Keep the two lists symmetrical when changing this.
        a.ignored_.push_back(&b);
        b.ignored_.push_back(&a);
    } else {
        std::erase(a.ignored_, &b);
        std::erase(b.ignored_, &a);
    }
    // One collider in a world is enough. If neither is in one, the lists alone carry the setting.
    // Refilter must follow the list changes so that it judges the pair by the new state.
    BulletWorld* world = a.world_ ? a.world_ : b.world_;
    if (world) world->Refilter(a, b);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    // Needs no world, as the setting lives on the colliders.
    return BulletWorld::Ignores(a, b);
}
