/*
 * Declares a class of static members used without an instance, so the state it works on belongs to
 * the active scene's world, to a world passed in, or to the colliders. Casts move a ray, sphere or
 * capsule along a direction and report what it meets; overlaps list the colliders in a volume, and
 * checks answer just yes or no. Overloads differ in whether a world comes first and whether a hit
 * is filled in. Default masks are not the same throughout: overlaps start from every layer, casts
 * and checks leave one out.
 */
#pragma once
// Physics queries and settings in the game's terms. The plain forms act on the active scene's
// world (no world: nothing is hit); each has a form taking the world to use. Layer masks have
// bit n set for layer n; triggers are reported as QueryTriggerInteraction says.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

// A forward declaration is enough, since colliders appear here just as pointers and references.
class Collider;

class Physics {
  public:
    // Bit 2 is set, giving the value 4, so objects on layer 2 are the ones meant.
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    // Everything but bit 2, or 0xFFFFFFFB. A caller who passes a mask replaces this one
    // completely, so layer 2 is then included unless it is masked out again.
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    // All 32 bits set, layer 2 included.
    static constexpr uint32_t AllLayers = ~0u;
    // The default reach of the casts, meaning no limit on distance.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // What QueryTriggerInteraction::UseGlobal means: true, queries report triggers.
    static inline bool queriesHitTriggers = true;

    // Null when no scene is active. Fetch it again rather than keeping it, since the active scene
    // can change.
    static PhysicsWorld* activeWorld();

    // Gives standard downward gravity of 9.81 along y when there is no active world.
    static glm::vec3 gravity();
    // Affects the active world alone and does nothing without one.
    static void SetGravity(const glm::vec3& gravity);
    // Forwards to the active world, and does nothing if there is none.
    static void SyncTransforms();

    using QTI = QueryTriggerInteraction;

    // For callers that need just a yes or no. The third argument decides the overload: a number
    // here is the distance, a RaycastHit selects the form below.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    // hit is meaningful after a true result; with no active world it is not written.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    // Use this form for a scene that is loaded but not active.
    static bool Raycast(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                        RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // The ray's direction is passed on as it stands, not normalized here.
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // Same result as passing the ray's origin and direction separately.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    // Differs from the form above just in taking a Ray, which it unpacks.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    // Returns a new vector per call. RaycastNonAlloc spares that cost but searches the active
    // world.
    static std::vector<RaycastHit> RaycastAll(PhysicsWorld& world, const glm::vec3& origin,
                                              const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    // The same into a caller's buffer (no allocation once it has grown); returns the count.
    static int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction,
                               std::vector<RaycastHit>& results, float maxDistance = Infinity,
                               uint32_t layerMask = DefaultRaycastLayers,
                               QTI triggers = QTI::UseGlobal);

    // Sweeps a sphere of the given radius from origin. The radius comes before the direction,
    // unlike in the Raycast forms, where a float follows the direction and means distance.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = Infinity,
                           uint32_t layerMask = DefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);
    // As above, in the given world.
    static bool SphereCast(PhysicsWorld& world, const glm::vec3& origin, float radius,
                           const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);

    // The two points and the radius describe the capsule at the start of the sweep. This form
    // reports no details.
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, float maxDistance = Infinity,
                            uint32_t layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    // Note the order: hit goes between the direction and the distance.
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    // As above, in the given world; this form has no variant without a hit.
    static bool CapsuleCast(PhysicsWorld& world, const glm::vec3& point1, const glm::vec3& point2,
                            float radius, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);

    // A ray from start to end, no further.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end,
                         uint32_t layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // There is no maxDistance argument, as the distance from start to end sets the limit.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // As above, in the given world.
    static bool Linecast(PhysicsWorld& world, const glm::vec3& start, const glm::vec3& end,
                         RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers,
                         QTI triggers = QTI::UseGlobal);

    // The default mask takes in layer 2, so with default arguments this can return a collider that
    // CheckSphere at the same place passes over.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius,
                                                uint32_t layerMask = AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    // As above, in the given world.
    static std::vector<Collider*> OverlapSphere(PhysicsWorld& world, const glm::vec3& position,
                                                float radius, uint32_t layerMask = AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    // Empties the caller's buffer, fills it and returns the count. Keep the vector between calls
    // to reuse its memory.
    static int OverlapSphereNonAlloc(const glm::vec3& position, float radius,
                                     std::vector<Collider*>& results,
                                     uint32_t layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    // The capsule counterpart of OverlapSphere, with the same default mask.
    static std::vector<Collider*> OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1,
                                                 float radius, uint32_t layerMask = AllLayers,
                                                 QTI triggers = QTI::UseGlobal);
    // As above, in the given world.
    static std::vector<Collider*> OverlapCapsule(PhysicsWorld& world, const glm::vec3& point0,
                                                 const glm::vec3& point1, float radius,
                                                 uint32_t layerMask = AllLayers,
                                                 QTI triggers = QTI::UseGlobal);
    // Cheaper to call than OverlapSphere when the colliders themselves are not needed, since no
    // list is built for the caller.
    static bool CheckSphere(const glm::vec3& position, float radius,
                            uint32_t layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    // Leaves out layer 2 by default, so pass AllLayers to get the same coverage as OverlapCapsule.
    static bool CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                             uint32_t layerMask = DefaultRaycastLayers,
                             QTI triggers = QTI::UseGlobal);
    // As above, in the given world.
    static bool CheckCapsule(PhysicsWorld& world, const glm::vec3& start, const glm::vec3& end,
                             float radius, uint32_t layerMask = DefaultRaycastLayers,
                             QTI triggers = QTI::UseGlobal);

    // Passing false for ignore turns the collision back on. The setting belongs to the world
    // active at the time of the call and does not follow a change of scene.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Suits setting up a world before its scene becomes active.
    static void IgnoreLayerCollision(PhysicsWorld& world, int a, int b, bool ignore = true);
    // False also when there is no active world.
    static bool GetIgnoreLayerCollision(int a, int b);
    static bool GetIgnoreLayerCollision(PhysicsWorld& world, int a, int b);
    // The two colliders stop (or start again) colliding and triggering with each other, in
    // whichever world they are in; the setting lasts until either is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    // Answers from the colliders' own settings, so it says nothing about layers: a pair kept apart
    // by the layer matrix alone still gives false.
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
};
