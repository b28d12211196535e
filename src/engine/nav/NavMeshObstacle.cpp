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

NavMeshObstacle::Shape NavMeshObstacle::Measure(const NavWorld& world) const {
    const Transform& t = transform();
    Shape s;
    s.center = t.TransformPoint(center);
    s.half = glm::abs(size * t.lossyScale()) * 0.5f;
    const glm::quat r = t.rotation();
    if ((r * glm::vec3(0.0f, 1.0f, 0.0f)).y > 0.999f) {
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
    return s;
}

void NavMeshObstacle::Sync(NavWorld& world) {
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
    // Not carving: a crowd member that never moves, as wide as the box's corners.
    if (index_ >= 0 && moved) {
        world.crowd()->removeAgent(index_);
        index_ = -1;
    }
    if (index_ < 0) {
        dtPolyRef poly = 0;
        glm::vec3 nearest;
        if (!world.FindNearest(s.center, s.half + world.PlacementReach(), poly, nearest)) return;
        dtCrowdAgentParams p{};
        p.radius =
            std::min(std::sqrt(s.half.x * s.half.x + s.half.z * s.half.z), world.crowdMaxRadius());
        p.height = std::max(0.1f, s.half.y * 2.0f);
        p.collisionQueryRange = p.radius * 2.0f;
        p.pathOptimizationRange = p.radius;
        p.userData = this;
        index_ = world.crowd()->addAgent(&nearest.x, &p);
        placed_ = s;
        placed_.center = nearest;
        if (index_ < 0) return;
    }
    // The crowd pushes members apart, this one included: put it back every frame.
    dtCrowdAgent* ag = world.crowd()->getEditableAgent(index_);
    std::copy(&placed_.center.x, &placed_.center.x + 3, ag->npos);
    std::fill(ag->vel, ag->vel + 3, 0.0f);
}

void NavMeshObstacle::Release(NavWorld& world, bool queueRemoval) {
    if (ref_ != 0 && !world.RemoveObstacle(ref_) && queueRemoval && mesh_)
        mesh_->RemoveObstacleLater(ref_);
    ref_ = 0;
    if (index_ >= 0) world.crowd()->removeAgent(index_);
    index_ = -1;
    world_ = nullptr;
}
