#include "game/mission/content/EnvironmentGeometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Maths.h"

namespace {
constexpr float kSkin = 0.02f;  // metres of overlap tolerated at a touching face
constexpr int kCylinderSides = 16;
constexpr float kBodyLow = 0.3f;     // metres above the feet: knees
constexpr float kBodyHigh = 1.2f;    // metres above the feet: chest
constexpr float kMaxDrop = 0.6f;     // metres an actor may be placed above its surface
constexpr float kGridSquare = 8.0f;  // metres per side of a placement grid square

// The grid square of `at` along an axis the grid spans from min to max in `count` squares. The
// same sum for volumes and points, so a point inside a volume's bounds lands in its squares.
int Square(float at, float min, float max, int count) {
    const float t = (at - min) / (max - min) * static_cast<float>(count);
    if (!(t > 0.0f)) return 0;  // also when it is not a number
    return t < static_cast<float>(count - 1) ? static_cast<int>(t) : count - 1;
}
}  // namespace

EnvironmentGeometry::EnvironmentGeometry(const EnvironmentData& environment)
    : environment_(environment) {
    for (const auto& element : environment.elements) {
        if (element.kind == ElementKind::Light) continue;
        if (element.kind == ElementKind::Water) {
            water_.push_back(MakeVolume(element));
        } else if (element.collider == ColliderKind::Static) {
            solids_.push_back(MakeVolume(element));
        }
    }
    BuildGrid();
}

void EnvironmentGeometry::BuildGrid() {
    if (solids_.empty()) return;
    gridMin_ = glm::vec3(std::numeric_limits<float>::max());
    gridMax_ = glm::vec3(std::numeric_limits<float>::lowest());
    for (const Volume& v : solids_) {
        gridMin_ = glm::min(gridMin_, v.boundsMin);
        gridMax_ = glm::max(gridMax_, v.boundsMax);
    }
    // Bounded so that a wild element cannot ask for a huge grid; coarser squares only cost time.
    const auto squares = [](float extent) {
        const float n = extent / kGridSquare;
        return n < 255.0f ? static_cast<int>(n) + 1 : 256;
    };
    gridX_ = squares(gridMax_.x - gridMin_.x);
    gridZ_ = squares(gridMax_.z - gridMin_.z);
    grid_.assign(size_t(gridX_) * size_t(gridZ_), {});
    for (int i = 0; i < static_cast<int>(solids_.size()); ++i) {
        const Volume& v = solids_[size_t(i)];
        const int x0 = Square(v.boundsMin.x, gridMin_.x, gridMax_.x, gridX_);
        const int x1 = Square(v.boundsMax.x, gridMin_.x, gridMax_.x, gridX_);
        const int z0 = Square(v.boundsMin.z, gridMin_.z, gridMax_.z, gridZ_);
        const int z1 = Square(v.boundsMax.z, gridMin_.z, gridMax_.z, gridZ_);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid_[size_t(x) + size_t(z) * size_t(gridX_)].push_back(i);
    }
}

const std::vector<int>* EnvironmentGeometry::SolidsNear(float x, float z) const {
    // Outside the union (or not a number) no solid's bounding box holds the point.
    if (grid_.empty() ||
        !(x >= gridMin_.x && x <= gridMax_.x && z >= gridMin_.z && z <= gridMax_.z)) {
        return nullptr;
    }
    const int gx = Square(x, gridMin_.x, gridMax_.x, gridX_);
    const int gz = Square(z, gridMin_.z, gridMax_.z, gridZ_);
    return &grid_[size_t(gx) + size_t(gz) * size_t(gridX_)];
}

EnvironmentGeometry::Volume EnvironmentGeometry::MakeVolume(const EnvironmentElement& element) {
    // Unit-space planes (the shape fills [-1, 1] on each axis), then scaled by the half extents,
    // rotated and moved into place. A plane n.u <= d becomes (S^-1 n).p <= d under p = S u.
    std::vector<Plane> unit;
    const auto add = [&](glm::vec3 n, float d) { unit.push_back({n, d}); };
    add({0, 1, 0}, 1);
    add({0, -1, 0}, 1);
    if (element.kind == ElementKind::Cylinder || element.kind == ElementKind::Barrel) {
        const float apothem = std::cos(Mathf::PI / kCylinderSides);
        for (int i = 0; i < kCylinderSides; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kCylinderSides;
            add({std::cos(a), 0, std::sin(a)}, apothem);
        }
    } else {
        add({1, 0, 0}, 1);
        add({-1, 0, 0}, 1);
        add({0, 0, 1}, 1);
        add({0, 0, -1}, 1);
        // A ramp rises along +Z: its surface runs from the low back edge to the high front edge.
        if (element.kind == ElementKind::Ramp) add({0, 1, -1}, 0);
    }
    const glm::vec3 half = element.size * 0.5f;
    const glm::quat rotation = Quat::Euler(element.rotation);
    Volume volume{&element,
                  glm::vec3(std::numeric_limits<float>::max()),
                  glm::vec3(std::numeric_limits<float>::lowest()),
                  {}};
    for (const Plane& plane : unit) {
        const glm::vec3 scaled = plane.normal / half;
        const float length = glm::length(scaled);
        const glm::vec3 normal = rotation * (scaled / length);
        const float offset = plane.offset / length + glm::dot(normal, element.position);
        volume.planes.push_back({normal, offset});
    }
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z};
        const glm::vec3 world = element.position + rotation * local;
        volume.boundsMin = glm::min(volume.boundsMin, world);
        volume.boundsMax = glm::max(volume.boundsMax, world);
    }
    return volume;
}

bool EnvironmentGeometry::Contains(const Volume& volume, const glm::vec3& point, float skin) {
    if (glm::any(glm::lessThan(point, volume.boundsMin)) ||
        glm::any(glm::greaterThan(point, volume.boundsMax))) {
        return false;
    }
    return std::all_of(volume.planes.begin(), volume.planes.end(), [&](const Plane& plane) {
        return glm::dot(plane.normal, point) <= plane.offset - skin;
    });
}

std::optional<float> EnvironmentGeometry::Enter(const Volume& volume, const glm::vec3& origin,
                                                const glm::vec3& direction, float length) {
    float enter = 0;
    float exit = length;
    for (const Plane& plane : volume.planes) {
        const float along = glm::dot(plane.normal, direction);
        const float room = plane.offset - glm::dot(plane.normal, origin);
        if (std::abs(along) < 1e-6f) {
            if (room < 0) return std::nullopt;
            continue;
        }
        const float t = room / along;
        if (along > 0) {
            exit = std::min(exit, t);
        } else {
            enter = std::max(enter, t);
        }
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

const EnvironmentElement* EnvironmentGeometry::SolidAt(const glm::vec3& point) const {
    if (const std::vector<int>* near = SolidsNear(point.x, point.z)) {
        for (int i : *near) {
            if (Contains(solids_[size_t(i)], point, kSkin)) return solids_[size_t(i)].element;
        }
    }
    return nullptr;
}

const EnvironmentElement* EnvironmentGeometry::WaterAt(const glm::vec3& point) const {
    for (const Volume& volume : water_) {
        if (Contains(volume, point, 0)) return volume.element;
    }
    return nullptr;
}

std::optional<float> EnvironmentGeometry::SurfaceBelow(const glm::vec3& from, float maxDrop) const {
    std::optional<float> nearest;
    const std::vector<int>* near = SolidsNear(from.x, from.z);
    if (!near) return std::nullopt;
    for (int i : *near) {
        const Volume& volume = solids_[size_t(i)];
        if (from.x < volume.boundsMin.x || from.x > volume.boundsMax.x ||
            from.z < volume.boundsMin.z || from.z > volume.boundsMax.z ||
            from.y < volume.boundsMin.y || from.y - maxDrop > volume.boundsMax.y) {
            continue;
        }
        if (auto t = Enter(volume, from, {0, -1, 0}, maxDrop)) {
            if (!nearest || *t < *nearest) nearest = *t;
        }
    }
    if (!nearest) return std::nullopt;
    return from.y - *nearest;
}

std::optional<std::string> EnvironmentGeometry::WhyCannotStand(const glm::vec3& feet) const {
    if (!environment_.InsideBounds(feet)) return "outside the environment's bounds";
    for (float height : {kBodyLow, kBodyHigh}) {
        const glm::vec3 body = feet + glm::vec3(0, height, 0);
        if (const auto* solid = SolidAt(body)) {
            return fmt::format("inside '{}' of the environment", solid->name);
        }
        if (const auto* water = WaterAt(body)) {
            return fmt::format("in the water '{}'", water->name);
        }
    }
    if (!SurfaceBelow(feet + glm::vec3(0, kBodyLow, 0), kBodyLow + kMaxDrop)) {
        return fmt::format("nothing to stand on within {} m below", kMaxDrop);
    }
    return std::nullopt;
}
