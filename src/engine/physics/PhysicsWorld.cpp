/*
 * Turns the public physics calls of a scene into calls on the BulletWorld core it owns, checking
 * layer numbers and packing layer mask and trigger choice into one filter on the way. Ray, sweep
 * and overlap queries go on to WorldQueries, where a sphere is handed over as a capsule whose two
 * ends coincide. The static triangle export and the debug drawing walk the Bullet world here
 * instead, and each first has the core bring it up to date. The world lives as a service of its
 * scene, looked up by Of and made by For.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/WorldQueries.h"

namespace {

// UseGlobal reads Physics::queriesHitTriggers at each call, so a change to it counts from the next
// query on. Ignore matches neither test and gives false.
WorldQueries::Filter FilterOf(uint32_t mask, QueryTriggerInteraction q) {
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return {mask, triggers};
}

// Layers end up as shift counts on 32-bit masks, where a negative count or one above 31 is
// undefined behaviour, so callers must stop when this returns false.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer <= 31) return true;
    Log::Error("Physics.{}: layer {} is outside 0-31; ignored", what, layer);
    return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : core_(std::make_unique<BulletWorld>(scene)) {}

// Defaulted here rather than in the header because deleting core_ needs the complete BulletWorld
// type, which the header only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
    return scene.GetService<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
    // Looking first keeps it at one world per scene, whether the module or an enabled component
    // asks first.
    if (PhysicsWorld* w = Of(scene)) return *w;
    return scene.AddService(std::make_shared<PhysicsWorld>(scene));
}

void PhysicsWorld::Step(float seconds) {
    core_->Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
    core_->SyncTransforms();
}

void PhysicsWorld::SettleBounds() {
    core_->SettleBounds();
}

glm::vec3 PhysicsWorld::gravity() const {
    return core_->gravity();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    core_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    // The matrix stores which layers do collide, so the flag is inverted on the way in and again
    // when read back.
    core_->SetLayerCollision(a, b, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision"))
        return false;
    // Bit b of row a is set when the two layers collide. With row 0xFFFFFFFB and b = 2 the shifted
    // value ends in a 0 bit, so the pair is reported as ignored.
    return ((core_->Row(a) >> b) & 1u) == 0;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    return WorldQueries::Raycast(*core_, origin, direction, maxDistance, FilterOf(layerMask, q),
                                 hit);
}

bool PhysicsWorld::RaycastAsStepped(const glm::vec3& origin, const glm::vec3& direction,
                                    RaycastHit* hit, float maxDistance, uint32_t layerMask,
                                    QueryTriggerInteraction q) {
    return WorldQueries::Raycast(*core_, origin, direction, maxDistance, FilterOf(layerMask, q),
                                 hit, WorldQueries::Pending::Left);
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance, uint32_t layerMask,
                             QueryTriggerInteraction q) {
    return WorldQueries::RaycastAll(*core_, origin, direction, maxDistance, FilterOf(layerMask, q),
                                    hits);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction q) {
    return WorldQueries::Sweep(*core_, origin, origin, radius, direction, maxDistance,
                               FilterOf(layerMask, q), hit);
}

bool PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                               const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                               uint32_t layerMask, QueryTriggerInteraction q) {
    return WorldQueries::Sweep(*core_, point1, point2, radius, direction, maxDistance,
                               FilterOf(layerMask, q), hit);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& position, float radius,
                                std::vector<Collider*>& out, uint32_t layerMask,
                                QueryTriggerInteraction q) {
    return WorldQueries::Overlap(*core_, position, position, radius, FilterOf(layerMask, q), &out);
}

int PhysicsWorld::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                 std::vector<Collider*>& out, uint32_t layerMask,
                                 QueryTriggerInteraction q) {
    return WorldQueries::Overlap(*core_, point0, point1, radius, FilterOf(layerMask, q), &out);
}

bool PhysicsWorld::CheckSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction q) {
    // With no list to fill, only the returned count matters: one collider is enough for true.
    return WorldQueries::Overlap(*core_, position, position, radius, FilterOf(layerMask, q),
                                 nullptr) > 0;
}

bool PhysicsWorld::CheckCapsule(const glm::vec3& start, const glm::vec3& end, float radius,
                                uint32_t layerMask, QueryTriggerInteraction q) {
    return WorldQueries::Overlap(*core_, start, end, radius, FilterOf(layerMask, q), nullptr) > 0;
}

void PhysicsWorld::CollectStaticTriangles(std::vector<glm::vec3>& vertices,
                                          std::vector<int>& indices, uint32_t layerMask) {
    // Moves made since the last step must be in before poses are read below, or the triangles
    // would come out at old places.
    core_->SyncTransforms();
    btCollisionObjectArray& objects = core_->dynamics().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        auto* info = static_cast<const PhysicsObject*>(objects[i]->getUserPointer());
        // Keeps only objects that stand for one solid collider without a body. A set body covers
        // both moving objects and triggers that follow one; a null single means there is no one
        // collider whose shape could be read.
        if (!info || info->body || info->trigger || !info->single) continue;
        const ColliderProxy& p = *info->single;
        // Tests the collider's own layer bit: layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and is
        // kept, while mask 4 gives 0 and skips it.
        if (!p.collider || ((layerMask >> p.layer) & 1u) == 0) continue;
        btTransform pose = objects[i]->getWorldTransform();
        ColliderGeometry::Pose shape{ToGlm(pose.getOrigin()), ToGlm(pose.getRotation())};
        // The cast yields null for colliders that are not meshes; those are described by dims
        // alone.
        ColliderGeometry::AppendTriangles(p.dims, shape, dynamic_cast<MeshCollider*>(p.collider),
                                          vertices, indices);
    }
}

void PhysicsWorld::DebugDraw(
    const std::function<void(glm::vec3 a, glm::vec3 b, glm::vec3 colour)>& line) {
    // Calling an empty std::function would throw, so there is nothing to draw with.
    if (!line) return;
    core_->PrepareQuery();
    DebugLines drawer(line);
    btDiscreteDynamicsWorld& world = core_->dynamics();
    world.setDebugDrawer(&drawer);
    world.debugDrawWorld();
    // The drawer is a local object; Bullet must let go of its address before this function
    // returns.
    world.setDebugDrawer(nullptr);
}

int PhysicsWorld::stepCount() const {
    return core_->stepCount();
}

float PhysicsWorld::lastStepSeconds() const {
    return core_->lastStepSeconds();
}

void PhysicsWorld::BeginUnload() {
    core_->BeginUnload();
}
