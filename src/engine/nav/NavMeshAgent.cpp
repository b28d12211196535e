#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

namespace {
// How often an agent looks for a straight shortcut past its next corner, s. Detour's sample
// does it every frame, but from one frame to the next the agent moves centimetres and finds
// the same shortcut; the raycast is a tenth of a crowd update.
constexpr float kShortcutPeriod = 1.0f / 15.0f;
constexpr int kShortcutPhases = 4;  // agents spread over this many phases of the period

// How far from its destination an agent's target may be snapped onto the mesh, m.
glm::vec3 DestinationReach(const NavWorld& world) {
    const glm::vec3 r = world.PlacementReach();
    return {r.x * 2.0f, std::max(4.0f, r.y * 2.0f), r.z * 2.0f};
}

glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

void NavMeshAgent::OnEnable() {
    NavMesh* nav = NavMesh::Of(scene());
    if (nav) nav->Attach(*this);  // joining logs an agent that is off the mesh
    if ((!nav || !nav->ready()) && !loggedOffMesh_) {
        loggedOffMesh_ = true;
        Log::Error("NavMeshAgent on '{}': the scene has no navmesh; it stays put", name());
    }
}

void NavMeshAgent::OnDisable() {
    if (mesh_) mesh_->Detach(*this);
    hasDestination_ = false;
}

bool NavMeshAgent::JoinEarly() const {
    if (!mesh_ && enabled() && !destroyed() && !isActiveAndEnabled() &&
        gameObject().activeInHierarchy()) {
        // Joining changes nothing the caller can see except the answer it asked for.
        if (NavMesh* nav = NavMesh::Of(scene())) nav->Attach(*const_cast<NavMeshAgent*>(this));
    }
    return world_ && index_ >= 0;
}

void NavMeshAgent::Join(NavWorld& world) {
    world_ = &world;
    Place(world, transform().position(), true);
}

void NavMeshAgent::Leave(NavWorld& world) {
    if (index_ >= 0) world.crowd()->removeAgent(index_);
    index_ = -1;
    world_ = nullptr;
}

bool NavMeshAgent::Place(NavWorld& world, const glm::vec3& pos, bool logFailure) {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!world.FindNearest(pos, world.PlacementReach(), ref, nearest)) {
        if (logFailure && !loggedOffMesh_) {
            loggedOffMesh_ = true;
            Log::Error(
                "NavMeshAgent on '{}': no navmesh within reach of ({:.2f}, {:.2f}, {:.2f});"
                " it stays put",
                name(), pos.x, pos.y, pos.z);
        }
        return false;
    }
    if (index_ >= 0) world.crowd()->removeAgent(index_);
    paramsKey_ = 0;
    dtCrowdAgentParams params{};
    params.radius = 0.1f;
    params.height = 1.0f;
    params.collisionQueryRange = 1.0f;
    params.pathOptimizationRange = 1.0f;
    index_ = world.crowd()->addAgent(&nearest.x, &params);
    if (index_ < 0) {
        if (logFailure && !loggedOffMesh_) {
            loggedOffMesh_ = true;
            Log::Error("NavMeshAgent on '{}': the crowd is full ({} agents); it stays put", name(),
                       world.settings().maxAgents);
        }
        return false;
    }
    // Looks for a shortcut on its first frame, then in its own phase of the period.
    shortcutDue_ = true;
    shortcutWait_ = kShortcutPeriod * static_cast<float>(index_ % kShortcutPhases) /
                    static_cast<float>(kShortcutPhases);
    PushParams(world);
    if (updatePosition) transform().SetPosition(nearest);
    written_ = transform().position();
    if (hasDestination_) Replan(world);
    return true;
}

void NavMeshAgent::Replan(NavWorld& world) {
    if (index_ < 0 || !hasDestination_) return;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (world.FindNearest(destination_, DestinationReach(world), ref, nearest)) {
        world.crowd()->requestMoveTarget(index_, ref, &nearest.x);
    } else {
        world.crowd()->resetMoveTarget(index_);
        hasDestination_ = false;
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!Vec3::IsFinite(target)) {
        Log::Error("{}: NavMeshAgent: a destination that is not finite refused",
                   gameObject().name());
        return false;
    }
    if (!JoinEarly()) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!world_->FindNearest(target, DestinationReach(*world_), ref, nearest)) return false;
    // The same destination again (a behaviour re-issuing its order every cycle) keeps the path
    // it has: planning afresh would throw away a long path each time before it is complete.
    const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
    if (hasDestination_ && glm::distance(nearest, destination_) < 0.1f && ag->targetRef == ref &&
        ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_NONE)
        return true;
    if (!world_->crowd()->requestMoveTarget(index_, ref, &nearest.x)) return false;
    hasDestination_ = true;
    destination_ = nearest;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (world_ && index_ >= 0) world_->crowd()->resetMoveTarget(index_);
    hasDestination_ = false;
}

bool NavMeshAgent::Warp(const glm::vec3& pos) {
    if (!Vec3::IsFinite(pos)) {
        Log::Error("{}: NavMeshAgent: a warp to a point that is not finite refused",
                   gameObject().name());
        return false;
    }
    JoinEarly();
    if (!world_) return false;
    return Place(*world_, pos, false);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!JoinEarly()) return false;
    const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::hasPath() const {
    if (!world_ || index_ < 0 || !hasDestination_) return false;
    const unsigned char s = world_->crowd()->getAgent(index_)->targetState;
    return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
    if (!world_ || index_ < 0 || !hasDestination_) return false;
    return Pending(world_->crowd()->getAgent(index_)->targetState);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0.0f;
    if (pathPending()) return std::numeric_limits<float>::infinity();
    return Remaining(*world_, true);
}

glm::vec3 NavMeshAgent::velocity() const {
    if (!world_ || index_ < 0) return glm::vec3(0.0f);
    return V(world_->crowd()->getAgent(index_)->vel);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    if (!world_ || index_ < 0) return glm::vec3(0.0f);
    return V(world_->crowd()->getAgent(index_)->nvel);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    if (!world_ || index_ < 0) return transform().position();
    return V(world_->crowd()->getAgent(index_)->npos);
}

float NavMeshAgent::Remaining(NavWorld& world, bool exact) const {
    const dtCrowdAgent* ag = world.crowd()->getAgent(index_);
    glm::vec3 at = V(ag->npos);
    float sum = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
        sum += glm::length(c - at);
        at = c;
    }
    const bool toEnd =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (toEnd || !exact) return sum;
    // The crowd keeps only the next few corners; straighten the whole corridor for the rest.
    constexpr int kMax = 256;
    float verts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    int n = 0;
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0 || dtStatusFailed(world.query()->findStraightPath(
                                     ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), verts,
                                     flags, refs, &n, kMax))) {
        return glm::length(V(c.getTarget()) - V(ag->npos));
    }
    at = V(ag->npos);
    sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = V(&verts[i * 3]);
        sum += glm::length(p - at);
        at = p;
    }
    return sum;
}

void NavMeshAgent::PushParams(NavWorld& world) {
    dtCrowdAgent* ag = world.crowd()->getEditableAgent(index_);
    // Fields game code writes: a speed that is not finite stops the agent rather than sending
    // the crowd's positions to infinity.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    float maxSpeed = isStopped ? 0.0f : std::max(0.0f, finite(speed, 0.0f));
    const float accel = std::max(0.0f, finite(acceleration, 0.0f));
    if (maxSpeed > 0.0f && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Braking: the fastest speed from which `accel` still stops the agent at the stopping
        // distance. The corner list is a lower bound of what is left; only when that is short
        // is the whole path measured.
        const float brakeDistance = maxSpeed * maxSpeed / (2.0f * std::max(accel, 0.01f));
        float left = Remaining(world, false);
        if (left < stoppingDistance + brakeDistance) left = Remaining(world, true);
        const float beyond = left - stoppingDistance;
        if (beyond <= 0.0f) {
            maxSpeed = 0.0f;
        } else if (autoBraking) {
            maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * accel * beyond));
        }
    }
    dtCrowdAgentParams p{};
    p.radius = std::clamp(finite(radius, 0.05f), 0.05f, world.crowdMaxRadius());
    p.height = std::max(0.1f, height);
    p.maxAcceleration = accel;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (shortcutDue_) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (avoidance != NavAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    p.queryFilterType = 0;
    p.userData = this;
    const uint64_t key = NavHash()
                             .Float(p.radius)
                             .Float(p.height)
                             .Float(p.maxAcceleration)
                             .Float(p.maxSpeed)
                             .Int(p.updateFlags)
                             .Int(p.obstacleAvoidanceType)
                             .value();
    if (key != paramsKey_) {
        world.crowd()->updateAgentParameters(index_, &p);
        paramsKey_ = key;
    }
}

void NavMeshAgent::Revalidate(NavWorld& world) {
    if (index_ < 0 || !hasDestination_) return;
    const dtCrowdAgent* ag = world.crowd()->getAgent(index_);
    const dtNavMeshQuery* q = world.query();
    bool stale = ag->partial || ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                 !q->isValidPolyRef(ag->targetRef, &world.filter());
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; !stale && i < ag->corridor.getPathCount(); ++i)
        stale = !q->isValidPolyRef(path[i], &world.filter());
    if (stale) Replan(world);
}

void NavMeshAgent::PreStep(NavWorld& world, float dt) {
    if (index_ < 0) return;
    // A millisecond of slack, so that frames adding up to the period count as reaching it.
    shortcutWait_ -= dt;
    shortcutDue_ = shortcutWait_ <= 1e-3f;
    if (shortcutDue_) shortcutWait_ = std::max(0.0f, shortcutWait_ + kShortcutPeriod);
    const glm::vec3 pos = transform().position();
    if (updatePosition && glm::length(pos - written_) > 1e-3f) {
        // Someone else moved the object: the agent follows it there.
        if (!Place(world, pos, false)) written_ = pos;
    }
    const dtCrowdAgent* ag = world.crowd()->getAgent(index_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The ground under it went away (an obstacle landed on it): step to the nearest mesh.
        dtPolyRef ref = 0;
        glm::vec3 nearest;
        if (world.FindNearest(V(ag->npos), world.PlacementReach() * 2.0f, ref, nearest))
            Place(world, nearest, false);
    }
    if (index_ >= 0) PushParams(world);
}

void NavMeshAgent::PostStep(NavWorld& world, float dt) {
    if (index_ < 0) return;
    const dtCrowdAgent* ag = world.crowd()->getAgent(index_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = transform();
    const glm::vec2 flat(ag->vel[0], ag->vel[2]);
    const bool turn = updateRotation && glm::length(flat) > 0.1f;
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    if (turn) {
        const glm::vec3 f = t.forward();
        const float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        const float goal = std::atan2(flat.x, flat.y) * Mathf::Rad2Deg;
        const float turned = Mathf::MoveTowardsAngle(yaw, goal, std::max(0.0f, angularSpeed) * dt);
        facing = Quat::Euler(0.0f, turned, 0.0f);
    }
    // Moved and turned as one change of the transform.
    if (updatePosition && turn) {
        t.SetPositionAndRotation(V(ag->npos), facing);
    } else if (updatePosition) {
        t.SetPosition(V(ag->npos));
    } else if (turn) {
        t.SetRotation(facing);
    }
    written_ = t.position();
}
