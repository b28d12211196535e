#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

void NavMeshObstacle::OnEnable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Attach(*this);
}

void NavMeshObstacle::OnDisable() {
    if (mesh_) mesh_->Detach(*this);
}

bool NavMeshObstacle::active() const {
    if (!world_) return false;
    if (ref_ != 0) return world_->ObstacleProcessed(ref_);
    return index_ >= 0;
}

namespace {
// A member of the crowd that moved further than this in one sync is taken out and put in again
// where its object now is (a respawn, a teleport), m.
constexpr float kCrowdJump = 2.0f;
}  // namespace

NavMeshObstacle::Shape NavMeshObstacle::Measure(const NavWorld& world) const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    Shape s;
    s.center = t.TransformPoint(center);
    if (shape == NavObstacleShape::Capsule) {
        const float r = std::max(0.0f, radius) * std::max(scale.x, scale.z);
        s.half = glm::vec3(r, std::max(0.0f, height) * scale.y * 0.5f, r);
        s.crowdRadius = r;  // round: the object's turn does not change it
    } else {
        s.half = glm::abs(size * scale) * 0.5f;
    }
    const glm::quat r = t.rotation();
    if (shape == NavObstacleShape::Capsule) {
        s.yaw = 0.0f;
    } else if ((r * glm::vec3(0.0f, 1.0f, 0.0f)).y > 0.999f) {
        const glm::vec3 f = r * glm::vec3(0.0f, 0.0f, 1.0f);
        s.yaw = std::atan2(f.x, f.z);
    } else {
        // Tilted: the world-aligned bounds of the turned box.
        const glm::mat3 m = glm::mat3_cast(r);
        glm::vec3 h(0.0f);
        for (int col = 0; col < 3; ++col) h += glm::abs(m[col]) * s.half[col];
        s.half = h;
        s.oriented = false;
    }
    const NavMeshSettings& baked = world.settings();
    s.half.x += baked.agentRadius;
    s.half.z += baked.agentRadius;
    // Reach down one step, so a box resting on the floor cuts the floor under it.
    s.center.y -= baked.maxClimb * 0.5f;
    s.half.y += baked.maxClimb * 0.5f;
    if (shape == NavObstacleShape::Box)
        s.crowdRadius = std::sqrt(s.half.x * s.half.x + s.half.z * s.half.z);
    return s;
}

void NavMeshObstacle::Sync(NavWorld& world, float dt) {
    world_ = &world;
    const Shape s = Measure(world);
    const bool moved =
        glm::distance(s.center, placed_.center) > carvingMoveThreshold ||
        glm::any(glm::greaterThan(glm::abs(s.half - placed_.half), glm::vec3(0.01f))) ||
        s.oriented != placed_.oriented || std::fabs(s.yaw - placed_.yaw) > 0.035f;
    if (carve) {
        if (index_ >= 0) {
            world.crowd()->removeAgent(index_);
            index_ = -1;
        }
        if (ref_ != 0) {
            if (!moved) return;
            if (!world.RemoveObstacle(ref_) && mesh_) mesh_->RemoveObstacleLater(ref_);
            ref_ = 0;
        }
        dtObstacleRef ref = 0;
        const NavWorld::ObstacleResult result =
            s.oriented ? world.AddBox(s.center, s.half, s.yaw, ref)
                       : world.AddAabb(s.center - s.half, s.center + s.half, ref);
        if (result == NavWorld::ObstacleResult::Added) {
            ref_ = ref;
            placed_ = s;
        } else if (result == NavWorld::ObstacleResult::Full && !loggedFull_) {
            loggedFull_ = true;
            Log::Error(
                "NavMeshObstacle on '{}': no room for more obstacles (maxObstacles {}); "
                "it does not carve",
                name(), world.settings().maxObstacles);
        }
        return;  // Busy: Detour's request queue is full this frame; try again next frame
    }

    if (ref_ != 0) {
        if (!world.RemoveObstacle(ref_) && mesh_) mesh_->RemoveObstacleLater(ref_);
        ref_ = 0;
    }
    // Not carving: a member of the crowd that follows its object.
    const bool reshaped = index_ >= 0 && (std::fabs(s.crowdRadius - placed_.crowdRadius) > 0.01f ||
                                          std::fabs(s.half.y - placed_.half.y) > 0.01f);
    glm::vec3 step = s.center - placed_.center;
    step.y = 0.0f;
    if (index_ >= 0 && (reshaped || glm::length(step) > kCrowdJump)) {
        world.crowd()->removeAgent(index_);
        index_ = -1;
    }
    if (index_ < 0) {
        dtPolyRef poly = 0;
        glm::vec3 nearest;
        if (!world.FindNearest(s.center, s.half + world.PlacementReach(), poly, nearest)) return;
        dtCrowdAgentParams p{};
        p.radius = std::min(s.crowdRadius, world.crowdMaxRadius());
        p.height = std::max(0.1f, s.half.y * 2.0f);
        p.collisionQueryRange = p.radius * 2.0f;
        p.pathOptimizationRange = p.radius;
        p.userData = this;
        index_ = world.crowd()->addAgent(&nearest.x, &p);
        placed_ = s;
        if (index_ < 0) return;
        step = glm::vec3(0.0f);
    }
    // The crowd pushes members apart, this one included, and carries it on at its velocity: put
    // it back where its object is every frame (at the height of the mesh under it), moving as
    // its object moved since the last sync.
    const glm::vec3 velocity = dt > 0.0f ? step / dt : glm::vec3(0.0f);
    dtCrowdAgent* ag = world.crowd()->getEditableAgent(index_);
    ag->npos[0] = s.center.x;
    ag->npos[2] = s.center.z;
    std::copy(&velocity.x, &velocity.x + 3, ag->vel);
    std::copy(&velocity.x, &velocity.x + 3, ag->dvel);
    placed_ = s;
}

void NavMeshObstacle::Release(NavWorld& world, bool queueRemoval) {
    if (ref_ != 0 && !world.RemoveObstacle(ref_) && queueRemoval && mesh_)
        mesh_->RemoveObstacleLater(ref_);
    ref_ = 0;
    if (index_ >= 0) world.crowd()->removeAgent(index_);
    index_ = -1;
    world_ = nullptr;
}
