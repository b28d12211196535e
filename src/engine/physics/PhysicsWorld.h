#pragma once
// One scene's physics (Bullet discrete world): its colliders, bodies and joints, the 32x32 layer
// collision matrix, queries, and trigger and collision events. It is a service of its scene,
// made by the physics module when the scene is created (or by For on first use), and stepped by
// that module once per fixed step; Step then delivers the events of that step.
//
// Transforms reach the world at each step: a query between steps sees the poses of the last
// step plus anything enabled since (SyncTransforms brings in moves made since).
// Game-loop thread only. Units: metres, seconds, kilograms.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/RaycastHit.h"

class Scene;
class Collider;
class BulletWorld;

// Whether a query reports trigger colliders: as Physics::queriesHitTriggers says, never, always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Of(const Scene& scene);
    static PhysicsWorld& For(Scene& scene);  // the scene's world, made on first use

    // Advances the world by `seconds` (one fixed step), writes dynamic bodies back to their
    // objects and delivers the step's trigger and collision events. Non-positive: nothing.
    void Step(float seconds);
    // Applies object moves, enables and layer changes made since the last step.
    void SyncTransforms();
    // Brings the broadphase's bounds up to date after the frame's steps, as the first query
    // would. The engine does it at one fixed point of every frame (after Update): the
    // broadphase's tree, its motion-predicted boxes and so the order it finds pairs in depend
    // on when bounds are updated, so that must not hang on who queries first. Otherwise a run
    // with extra queries later in the frame (the player bot's line of sight) and its replay
    // without them part ways.
    void SettleBounds();

    glm::vec3 gravity() const;  // m/s², (0, -9.81, 0) at first
    void SetGravity(const glm::vec3& gravity);

    // Layers a and b (0-31) stop (or start again) colliding and triggering with each other.
    // Queries ignore the matrix; they use their own layer mask.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Queries. direction need not be unit length; a zero or non-finite direction, origin or
    // size gives no hit. A ray or cast does not report a collider it starts inside.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                 float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    // As Raycast, against the world as the last step or sync left it: colliders and bodies
    // added or changed since are not brought in first, so the query changes nothing in how the
    // world moves later. For observers (the player bot's line of sight): a run with their
    // queries and its replay without them must stay the same.
    bool RaycastAsStepped(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                          float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    // Every collider the ray meets (nearest hit of each), nearest first. Replaces `hits`.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                   std::vector<RaycastHit>& hits, float maxDistance, uint32_t layerMask,
                   QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit* hit, float maxDistance, uint32_t layerMask,
                    QueryTriggerInteraction triggers);
    // A capsule whose end spheres are centred on point1 and point2.
    bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                     const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                     uint32_t layerMask, QueryTriggerInteraction triggers);
    // Colliders touching or inside the volume, each once. Replace `out`.
    int OverlapSphere(const glm::vec3& position, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                       std::vector<Collider*>& out, uint32_t layerMask,
                       QueryTriggerInteraction triggers);
    bool CheckSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                     QueryTriggerInteraction triggers);
    bool CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                      uint32_t layerMask, QueryTriggerInteraction triggers);

    // World-space triangles of every enabled static (no body) non-trigger collider on the
    // layers in layerMask, appended: boxes exactly, spheres and capsules approximated, meshes
    // as given. Each triangle (a, b, c) faces where cross(b - a, c - a) points.
    void CollectStaticTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices,
                                uint32_t layerMask);

    // Draws every collider, contact and joint as coloured lines (colours 0..1).
    void DebugDraw(const std::function<void(glm::vec3 a, glm::vec3 b, glm::vec3 colour)>& line);

    int stepCount() const;
    float lastStepSeconds() const;

    // The scene is going: no more events; colliders and bodies leave quietly.
    void BeginUnload();

    BulletWorld& core() { return *core_; }

  private:
    std::unique_ptr<BulletWorld> core_;
};
