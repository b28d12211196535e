// The world-space queries of NavMesh, over Detour's query object.
#include <cfloat>
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

namespace {
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
}  // namespace

bool NavMesh::SamplePosition(const glm::vec3& pos, float maxDistance, NavMeshHit& hit) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!world_ || !(maxDistance > 0.0f)) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!world_->FindNearest(pos, glm::vec3(maxDistance), ref, nearest)) return false;
    const float d = glm::distance(pos, nearest);
    // The search volume is a box, so it can find points beyond the radius: with maxDistance 2, a
    // point 1.9 m off along both x and z is about 2.69 m away and is refused here.
    if (d > maxDistance) return false;
    hit.position = nearest;
    // Fixed to straight up; the slope of the polygon is not looked at.
    hit.normal = {0.0f, 1.0f, 0.0f};
    hit.distance = d;
    return true;
}

bool NavMesh::IsOnMesh(const glm::vec3& pos, float maxHeight) const {
    if (!world_) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    const float cell = world_->settings().cellSize;
    // The 0.01 floor only keeps the search box from being flat. The final test uses maxHeight
    // itself, so 0 demands the exact height and a negative value gives false.
    if (!world_->FindNearest(pos, {cell, std::max(maxHeight, 0.01f), cell}, ref, nearest))
        return false;
    // Over a polygon (its edge included, to a centimetre) and near enough to it in height.
    return glm::length(glm::vec2(nearest.x - pos.x, nearest.z - pos.z)) <= 0.01f &&
           std::fabs(nearest.y - pos.y) <= maxHeight;
}

NavPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                     std::vector<glm::vec3>& corners) const {
    // Cleared before the first return, so Invalid comes with an empty list.
    corners.clear();
    if (!world_) return NavPathStatus::Invalid;
    const glm::vec3 reach = world_->PlacementReach();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!world_->FindNearest(from, reach, startRef, start) ||
        !world_->FindNearest(to, reach, endRef, end)) {
        return NavPathStatus::Invalid;
    }
    dtNavMeshQuery* q = world_->query();
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    const dtStatus st = q->findPath(startRef, endRef, &start.x, &end.x, &world_->filter(), path,
                                    &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return NavPathStatus::Invalid;
    // Detour ends at the nearest polygon it reached when the goal cannot be reached. A route cut
    // off at kMaxPathPolys also stops short of endRef, and both count as partial.
    bool partial = path[count - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (path[count - 1] != endRef) {
        // Aim at the point of the last reachable polygon nearest the wanted end.
        glm::vec3 closest;
        if (dtStatusSucceed(q->closestPointOnPoly(path[count - 1], &end.x, &closest.x, nullptr)))
            end = closest;
    }
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    const dtStatus sst =
        q->findStraightPath(&start.x, &end.x, path, count, verts, flags, refs, &n, kMaxCorners);
    if (dtStatusFailed(sst) || n == 0) return NavPathStatus::Invalid;
    // With more than kMaxCorners corners, only the leading ones are kept and the path is reported
    // as Partial.
    partial = partial || dtStatusDetail(sst, DT_BUFFER_TOO_SMALL);
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Returns true when the way is blocked, which includes having no mesh, starting off the mesh and a
// failed query. In those cases hit keeps `from` as its position.
bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = from;
    if (!world_) return true;
    dtPolyRef startRef = 0;
    glm::vec3 start;
    // At least one cell wide, so an agent radius of 0 still leaves something to search.
    const float r = std::max(world_->settings().agentRadius, world_->settings().cellSize);
    if (!world_->FindNearest(from, {r, world_->settings().agentHeight, r}, startRef, start)) {
        return true;  // not on the mesh: blocked where it stands
    }
    dtNavMeshQuery* q = world_->query();
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    dtPolyRef path[256];
    int count = 0;
    const dtStatus st =
        q->raycast(startRef, &start.x, &to.x, &world_->filter(), &t, &normal.x, path, &count, 256);
    if (dtStatusFailed(st)) return true;
    // Detour sets t to FLT_MAX when the ray reaches its end. A hit at t = 0.25 on an 8 m ray puts
    // the point 2 m along.
    const bool blocked = t <= 1.0f;
    const float f = blocked ? t : 1.0f;
    glm::vec3 p = start + (to - start) * f;
    float y = p.y;
    // The ray runs in the xz plane, so the height comes from the last polygon it crossed; if that
    // fails, the interpolated y stays.
    if (count > 0 && dtStatusSucceed(q->getPolyHeight(path[count - 1], &p.x, &y))) p.y = y;
    hit.position = p;
    hit.normal = blocked ? normal : glm::vec3(0.0f, 1.0f, 0.0f);
    hit.distance = glm::length(glm::vec2(p.x - start.x, p.z - start.z));
    return blocked;
}
