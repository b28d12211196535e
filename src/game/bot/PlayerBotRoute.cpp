// Where the bot walks: a navmesh path to its goal walked corner by corner with the move stick,
// a sweep of the level's map area when nothing is in sight, and cover out of a threat's view.
#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "game/bot/PlayerBot.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/mission/MissionContent.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kExploreSpacing = 12.0f;  // m between the points of the sweep
constexpr float kExploredWithin = 7.0f;   // m: a sweep point this close counts as seen
constexpr float kFloorHeight = 3.2f;      // m between the floors of the level's buildings
constexpr float kExploreHeight = 7.0f;    // m above the start the sweep looks for floors
constexpr float kReplanAfter = 1.5f;      // s before a route to the same goal is planned again
constexpr float kCornerReached = 0.6f;    // m: near enough to turn for the next corner...
constexpr float kCornerOn = 0.15f;        // m: ...when the way there is straight; else this near
constexpr float kMineClearance = 3.5f;    // m kept from a known mine (its trigger reaches 2 m)
constexpr size_t kMaxCorners = 48;        // a route with detours round mines stops growing here
constexpr float kStuckSeconds = 2.0f;     // s without moving half a metre while walking
constexpr float kSameFloor = 2.2f;        // m of height within which a goal is on this floor
constexpr float kGoalOnMesh = 3.0f;       // m: a goal off the navmesh is moved onto it within this
constexpr float kJumpReach = 1.5f;        // m ahead a jump over what holds it up comes down
constexpr float kLandingSearch = 0.8f;    // m: navmesh this near the landing point is ground

float PathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners) {
    float length = 0;
    glm::vec3 a = from;
    for (const glm::vec3& b : corners) {
        length += glm::length(b - a);
        a = b;
    }
    return length;
}
}  // namespace

void PlayerBot::BuildExploreGrid() {
    explore_.clear();
    const NavMesh* mesh = NavMesh::Of(scene());
    if (!mesh) return;
    glm::vec2 lo = glm::vec2(Feet().x, Feet().z) - 80.0f, hi = lo + 160.0f;
    const LevelCatalog& catalog = MissionContent::Catalog();
    if (const LevelData* level = catalog.Find(GlobalConstant::selectedlevel))
        if (const auto* region = catalog.environment().FindRegion(level->region)) {
            lo = region->min;
            hi = region->max;
        }
    // Upper floors, roofs and catwalks too: a soldier upstairs is only found by going up.
    for (float x = lo.x + kExploreSpacing / 2; x < hi.x; x += kExploreSpacing)
        for (float z = lo.y + kExploreSpacing / 2; z < hi.y; z += kExploreSpacing)
            for (float up = 0.0f; up <= kExploreHeight; up += kFloorHeight) {
                NavMeshHit hit;
                if (!mesh->SamplePosition({x, Feet().y + up, z}, kFloorHeight * 0.5f, hit))
                    continue;
                const bool known = std::any_of(explore_.begin(), explore_.end(), [&](auto& p) {
                    return glm::length(p - hit.position) < kFloorHeight * 0.5f;
                });
                if (!known) explore_.push_back(hit.position);
            }
    explored_.assign(explore_.size(), false);
}

std::optional<glm::vec3> PlayerBot::Explore() {
    const glm::vec3 feet = Feet();
    for (size_t i = 0; i < explore_.size(); ++i)
        if (glm::length(glm::vec2(explore_[i].x - feet.x, explore_[i].z - feet.z)) <
                kExploredWithin &&
            std::abs(explore_[i].y - feet.y) < kSameFloor)
            explored_[i] = true;
    if (exploreTarget_ >= 0 && !explored_[static_cast<size_t>(exploreTarget_)])
        return explore_[static_cast<size_t>(exploreTarget_)];
    exploreTarget_ = -1;
    float best = 1e9f;
    for (size_t i = 0; i < explore_.size(); ++i) {
        if (explored_[i]) continue;
        const float d = glm::length(explore_[i] - feet);
        if (d < best) {
            best = d;
            exploreTarget_ = static_cast<int>(i);
        }
    }
    if (exploreTarget_ < 0) {
        // Everything seen once: sweep again.
        std::fill(explored_.begin(), explored_.end(), false);
        return std::nullopt;
    }
    return explore_[static_cast<size_t>(exploreTarget_)];
}

bool PlayerBot::WalkTo(const glm::vec3& goal, float arriveWithin, bool onItsFloor) {
    const NavMesh* mesh = NavMesh::Of(scene());
    const glm::vec3 feet = Feet();
    if (glm::length(glm::vec2(goal.x - feet.x, goal.z - feet.z)) <= arriveWithin &&
        (!onItsFloor || std::abs(goal.y - feet.y) < kSameFloor)) {
        corners_.clear();
        return true;
    }
    const bool newGoal = glm::length(goal - routeGoal_) > 2.0f;
    if (mesh && (newGoal || Now() - routeAt_ > kReplanAfter || corner_ >= corners_.size())) {
        std::vector<glm::vec3> corners;
        NavPathStatus status = mesh->CalculatePath(feet, goal, corners);
        if (status == NavPathStatus::Invalid || corners.empty()) {
            // A goal in the air (a soldier on his way down) or over water: go to the ground
            // below or beside it, or stay put. Walking a straight line at it leads off bridges.
            NavMeshHit below;
            if (mesh->SamplePosition(goal, kGoalOnMesh, below))
                status = mesh->CalculatePath(feet, below.position, corners);
        }
        if (status == NavPathStatus::Invalid || corners.empty()) {
            corners.clear();
            if (exploreTarget_ >= 0 &&
                glm::length(goal - explore_[static_cast<size_t>(exploreTarget_)]) < 0.1f)
                explored_[static_cast<size_t>(exploreTarget_)] = true;  // not reachable
        } else if (status == NavPathStatus::Partial && exploreTarget_ >= 0 &&
                   glm::length(goal - explore_[static_cast<size_t>(exploreTarget_)]) < 0.1f) {
            explored_[static_cast<size_t>(exploreTarget_)] = true;
        }
        AroundMines(feet, corners);
        corners_ = std::move(corners);
        corner_ = 0;
        routeGoal_ = goal;
        routeAt_ = Now();
    }
    FollowCorners();
    return false;
}

void PlayerBot::AroundMines(const glm::vec3& from, std::vector<glm::vec3>& corners) const {
    const NavMesh* mesh = NavMesh::Of(scene());
    if (!mesh || mines_.empty()) return;
    glm::vec3 a = from;
    for (size_t i = 0; i < corners.size() && corners.size() < kMaxCorners; ++i) {
        const glm::vec3 b = corners[i];
        glm::vec2 ab(b.x - a.x, b.z - a.z);
        const float length = glm::length(ab);
        bool detoured = false;
        for (const glm::vec3& mine : mines_) {
            if (length < 1e-3f) break;
            const glm::vec2 dir = ab / length;
            const glm::vec2 am(mine.x - a.x, mine.z - a.z);
            const float along = std::clamp(glm::dot(am, dir), 0.0f, length);
            const glm::vec2 closest = glm::vec2(a.x, a.z) + dir * along;
            glm::vec2 off = closest - glm::vec2(mine.x, mine.z);
            if (glm::length(off) >= kMineClearance) continue;
            // Pass the mine on the side the path already leans to, a clear margin out.
            glm::vec2 side =
                glm::length(off) > 1e-3f ? glm::normalize(off) : glm::vec2(-dir.y, dir.x);
            for (float sign : {1.0f, -1.0f}) {
                const glm::vec2 p =
                    glm::vec2(mine.x, mine.z) + side * sign * (kMineClearance + 1.0f);
                NavMeshHit hit;
                if (!mesh->SamplePosition({p.x, mine.y, p.y}, 1.5f, hit)) continue;
                corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(i), hit.position);
                detoured = true;
                break;
            }
            if (detoured) break;
        }
        if (!detoured)
            a = b;
        else
            a = corners[i];
    }
}

void PlayerBot::FollowCorners() {
    const glm::vec3 feet = Feet();
    const NavMesh* mesh = NavMesh::Of(scene());
    // Cutting a corner at a door turns the body into the jamb, where it stays: it turns early
    // only when the mesh runs straight from here to the next corner.
    auto reached = [&](size_t i) {
        const float d = glm::length(glm::vec2(corners_[i].x - feet.x, corners_[i].z - feet.z));
        if (d < kCornerOn) return true;
        if (d >= kCornerReached) return false;
        NavMeshHit hit;
        return i + 1 >= corners_.size() || !mesh || !mesh->Raycast(feet, corners_[i + 1], hit);
    };
    while (corner_ < corners_.size() && reached(corner_)) ++corner_;
    if (corner_ >= corners_.size()) return;
    glm::vec3 to = corners_[corner_] - feet;
    to.y = 0;
    // Step around the mines it has seen.
    for (const glm::vec3& mine : mines_) {
        glm::vec3 off = feet - mine;
        off.y = 0;
        const float d = glm::length(off);
        if (d >= kMineClearance || d < 1e-3f) continue;
        // Never closer: drop the part of the step that leads toward it, and edge away.
        const glm::vec3 out = off / d;
        const float toward = -glm::dot(to, out);
        if (toward > 0.0f) to += out * toward;
        to += out * (kMineClearance - d);
    }
    if (glm::length(to) < 1e-3f) return;
    to = glm::normalize(to);
    glm::vec3 forward = look_->transform().forward(), right = look_->transform().right();
    forward.y = 0;
    right.y = 0;
    intent_.move =
        glm::vec2(glm::dot(to, Vec3::Normalized(right)), glm::dot(to, Vec3::Normalized(forward)));
    // Held up (a low wall, a partner, a prop): jump, then plan again. Not over a parapet with
    // water or no ground beyond it.
    if (glm::length(feet - lastPlace_) > 0.5f) {
        lastPlace_ = feet;
        lastPlaceAt_ = Now();
    } else if (Now() - lastPlaceAt_ > kStuckSeconds) {
        intent_.jump = LandsOnGround(feet, to);
        routeAt_ = -100;
        lastPlaceAt_ = Now();
        if (exploreTarget_ >= 0) explored_[static_cast<size_t>(exploreTarget_)] = true;
    }
}

bool PlayerBot::LandsOnGround(const glm::vec3& feet, const glm::vec3& dir) const {
    const NavMesh* mesh = NavMesh::Of(scene());
    if (!mesh) return true;
    NavMeshHit hit;
    if (!mesh->SamplePosition(feet + dir * kJumpReach, kLandingSearch, hit)) return false;
    // Ground under the surface (a riverbed, a pool's floor) is no place to land either.
    const glm::vec3 at = hit.position + glm::vec3(0, 0.1f, 0);
    return std::none_of(water_.begin(), water_.end(), [&](const auto& box) {
        return glm::all(glm::greaterThanEqual(at, box.first)) &&
               glm::all(glm::lessThanEqual(at, box.second));
    });
}

std::optional<glm::vec3> PlayerBot::BlastEscape(const glm::vec3& charge, float distance) const {
    const NavMesh* mesh = NavMesh::Of(scene());
    if (!mesh) return std::nullopt;
    const glm::vec3 feet = Feet();
    std::optional<glm::vec3> best;
    float bestScore = 1e9f;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * Mathf::PI / 8.0f;
        NavMeshHit hit;
        if (!mesh->SamplePosition(charge + glm::vec3(std::cos(a), 0, std::sin(a)) * distance, 2.0f,
                                  hit) ||
            glm::length(hit.position - charge) < distance - 2.0f)
            continue;
        std::vector<glm::vec3> corners;
        if (mesh->CalculatePath(feet, hit.position, corners) != NavPathStatus::Complete) continue;
        const float score = PathLength(feet, corners) + glm::length(hit.position - start_);
        if (score < bestScore) {
            bestScore = score;
            best = hit.position;
        }
    }
    return best;
}

std::optional<glm::vec3> PlayerBot::CoverFrom(const glm::vec3& threat) const {
    const NavMesh* mesh = NavMesh::Of(scene());
    if (!mesh) return std::nullopt;
    const glm::vec3 feet = Feet();
    std::optional<glm::vec3> best;
    float bestDistance = 1e9f;
    for (int ring = 1; ring <= 3; ++ring) {
        for (int k = 0; k < 12; ++k) {
            const float a = static_cast<float>(k) * Mathf::PI / 6.0f;
            const glm::vec3 probe = feet + glm::vec3(std::cos(a), 0, std::sin(a)) * (4.0f * ring);
            NavMeshHit hit;
            if (!mesh->SamplePosition(probe, 2.0f, hit)) continue;
            if (InSight(threat, hit.position + glm::vec3(0, 1.5f, 0), nullptr)) continue;
            const float d = glm::length(hit.position - feet);
            if (d < bestDistance) {
                bestDistance = d;
                best = hit.position;
            }
        }
        if (best) break;
    }
    return best;
}
