/*
 * Tests the positions in a parsed level against the environment's geometry and reports a fault,
 * with its JSON path, for each rule a position breaks. Check is the full pass: it builds a Checker
 * around the caller's environment, geometry and report, runs CheckStart, then walks the level's
 * lists one after another. What is asked of a point depends on its use: ground that can be stood
 * on, a place within bounds, or free air. Faults don't stop the pass, so one run gathers them from
 * the whole level, and nothing in the level is changed.
 */
#include "game/mission/content/LevelPlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {
// Measured on the ground plane; a part at exactly this distance is still accepted.
constexpr float kMaxWallDistance = 25.0f;  // metres from a demolition point to its wall parts
constexpr float kClearAhead = 8.0f;        // metres straight ahead of the start kept open
constexpr float kActorClearance = 0.8f;    // metres between that line and any actor or prop
constexpr float kPartnerNear = 12.0f;      // metres: a partner this close is checked for side

// The player's facing on the ground: heading 0 faces +Z, 90 faces +X.
glm::vec2 Facing(float headingDegrees) {
    // The result holds (x, z) and has length 1, so a dot product with it is a distance in metres.
    // Heading 90 gives (sin 90, cos 90) = (1, 0), which is +X.
    const float h = glm::radians(headingDegrees);
    return {std::sin(h), std::cos(h)};
}

// Distance on the ground from p to the segment a-b.
float GroundDistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // t is the place along a-b nearest to p, and the clamp keeps it on the segment, so a point
    // behind a is measured to a itself. The segment must have some length, since a equal to b
    // would divide zero by zero; CheckStart passes one of 8 m.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Binds the environment, geometry and report once so that Check's loops pass just a point and its
// path. It holds references, so it must not outlive the arguments of Check.
struct Checker {
    const EnvironmentData& environment;
    const EnvironmentGeometry& geometry;
    JsonReport& report;

    void Stands(const glm::vec3& feet, const std::string& path) {
        if (auto why = geometry.WhyCannotStand(feet)) report.Fault(path, *why);
    }
    void Route(const std::vector<glm::vec3>& points, const std::string& path) {
        for (size_t i = 0; i < points.size(); ++i) Stands(points[i], fmt::format("{}/{}", path, i));
    }
    void Inside(const glm::vec3& point, const std::string& path) {
        if (!environment.InsideBounds(point))
            report.Fault(path, "outside the environment's bounds");
    }
    // Bounds come first and end the test, so a point gets at most one fault here.
    void InAir(const glm::vec3& point, const std::string& path) {
        if (!environment.InsideBounds(point)) {
            report.Fault(path, "outside the environment's bounds");
        } else if (const auto* solid = geometry.SolidAt(point)) {
            report.Fault(path, fmt::format("inside '{}' of the environment", solid->name));
        }
    }
};

// Whether the segment a-b passes through the axis-aligned box (centre, size).
bool SegmentCrossesBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& centre,
                       const glm::vec3& size) {
    const glm::vec3 lo = centre - size * 0.5f;
    const glm::vec3 hi = centre + size * 0.5f;
    // enter and exit bound the part of the segment, as fractions from a to b, that lies within the
    // box on the axes tested so far. Starting from 0 and 1 leaves out crossings beyond either end.
    // With x running from 0 to 10 and a box from 4 to 6, the x axis narrows the range to 0.4 to
    // 0.6.
    float enter = 0, exit = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float delta = b[axis] - a[axis];
        // A segment that barely moves along this axis can't be divided by delta. It lies between
        // the two faces for its whole length or misses the box altogether.
        if (std::abs(delta) < 1e-6f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - a[axis]) / delta;
        float t1 = (hi[axis] - a[axis]) / delta;
        // When the segment runs towards lower values it meets the hi face first, so the two
        // fractions trade places.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        // The axes have no stretch in common, so the box is missed. Equal values pass, which makes
        // a mere touch count as crossing.
        if (enter > exit) return false;
    }
    return true;
}
}  // namespace

void LevelPlacement::CheckStart(const LevelData& level, const EnvironmentGeometry& geometry,
                                JsonReport& report) {
    // Partners start beside or behind the player: one in front blocks the first step.
    const glm::vec2 start(level.playerPosition.x, level.playerPosition.z);
    const glm::vec2 facing = Facing(level.Y_RotaionPlayer);
    for (size_t i = 0; i < level.partners.size(); ++i) {
        const glm::vec3& at = level.partners[i].position;
        const glm::vec2 offset = glm::vec2(at.x, at.z) - start;
        // Signed metres along the facing: positive in front, negative behind. At heading 0, a
        // partner offset by x 1, z 2 is 2 m ahead and is reported, while one at x 3, z -1 gives -1
        // and is accepted. The 0.25 m allowance lets a partner stand level with the player.
        const float ahead = glm::dot(offset, facing);
        if (glm::length(offset) < kPartnerNear && ahead > 0.25f) {
            report.Fault(fmt::format("/partners/{}/position", i),
                         fmt::format("{:.1f} m in front of the player's start (partners start "
                                     "beside or behind the player)",
                                     ahead));
        }
    }
    // The first metres straight ahead are open: no wall, water, soldier or prop in the way.
    const glm::vec2 end = start + facing * kClearAhead;
    // Samples the line at 31 distances, from 0.5 to 8 m, each at three heights above the player's
    // feet, so that low, waist-high and head-high obstacles are met.
    for (float d = 0.5f; d <= kClearAhead; d += 0.25f) {
        const glm::vec2 g = start + facing * d;
        for (float up : {0.3f, 1.0f, 1.7f}) {
            const glm::vec3 p(g.x, level.playerPosition.y + up, g.y);
            const auto* solid = geometry.SolidAt(p);
            // Water is asked for only where there is no solid, so the pointer names whichever
            // blocks the way.
            if (!solid) solid = geometry.WaterAt(p);
            if (solid) {
                report.Fault("/Y_RotaionPlayer",
                             fmt::format("'{}' of the environment is {:.1f} m straight ahead of "
                                         "the player's start (the first {:.0f} m must be clear)",
                                         solid->name, d, kClearAhead));
                // The break below leaves only the loop over heights; pushing d past the limit ends
                // the outer loop too. One obstacle therefore gives one fault, at the nearest
                // sampled distance, instead of one per sample.
                d = kClearAhead + 1.0f;
                break;
            }
        }
    }
    // Heights are ignored here. Since the distance is to the segment, an actor 0.5 m behind the
    // start is also under the 0.8 m clearance and is reported.
    auto actor = [&](const glm::vec3& at, const std::string& path) {
        const float off = GroundDistanceToSegment(glm::vec2(at.x, at.z), start, end);
        // Something within 1 cm of the start itself is exempt from this rule.
        if (off < kActorClearance && glm::length(glm::vec2(at.x, at.z) - start) > 0.01f)
            report.Fault(path, fmt::format("{:.1f} m from the player's way ahead (the first "
                                           "{:.0f} m must be clear)",
                                           off, kClearAhead));
    };
    for (size_t i = 0; i < level.enemies.size(); ++i)
        actor(level.enemies[i].position, fmt::format("/enemies/{}/position", i));
    for (size_t i = 0; i < level.props.size(); ++i) {
        const PropType type = level.props[i].type;
        // Breakable and Door props are left out: they may stand in the player's way, though Check
        // still wants ground under them.
        if (type == PropType::ExplosiveBarrel || type == PropType::Vehicle ||
            type == PropType::Mine || type == PropType::CoinChest || type == PropType::AmmoBox ||
            type == PropType::Flag)
            actor(level.props[i].position, fmt::format("/props/{}/position", i));
    }
}

// Expects a level whose fields have been read already. The order of the blocks sets the order of
// the faults, and no block depends on the result of an earlier one.
void LevelPlacement::Check(const LevelData& level, const EnvironmentData& environment,
                           const EnvironmentGeometry& geometry, JsonReport& report) {
    Checker check{environment, geometry, report};
    check.Stands(level.playerPosition, "/playerPosition");
    CheckStart(level, geometry, report);
    // When the region isn't found the containment test is skipped without a fault.
    if (const auto* region = environment.FindRegion(level.region)) {
        if (!region->Contains(level.playerPosition)) {
            report.Fault("/playerPosition",
                         fmt::format("outside the level's region '{}'", level.region));
        }
    }
    for (size_t i = 0; i < level.enemies.size(); ++i) {
        const auto& enemy = level.enemies[i];
        check.Stands(enemy.position, fmt::format("/enemies/{}/position", i));
        // The patrol is optional; an enemy without one is checked at its position alone.
        if (enemy.patrol)
            check.Route(enemy.patrol->waypoints, fmt::format("/enemies/{}/patrol/waypoints", i));
    }
    for (size_t i = 0; i < level.partners.size(); ++i) {
        check.Stands(level.partners[i].position, fmt::format("/partners/{}/position", i));
    }
    for (size_t i = 0; i < level.demolition.size(); ++i) {
        const auto& point = level.demolition[i];
        check.Stands(point.position, fmt::format("/demolition/{}/position", i));
        for (size_t p = 0; p < point.wall.size(); ++p) {
            const std::string path = fmt::format("/demolition/{}/wall/{}/position", i, p);
            const glm::vec3 offset = point.wall[p].position - point.position;
            // Height is left out, so a wall part high above its demolition point isn't counted as
            // far away.
            const float distance = glm::length(glm::vec2(offset.x, offset.z));
            // A part that is too far away gets this fault alone; the bounds are tested only for
            // parts within reach. Wall parts aren't asked to stand on anything.
            if (distance > kMaxWallDistance) {
                report.Fault(path,
                             fmt::format("{:.0f} m from its demolition point (at most {:.0f})",
                                         distance, kMaxWallDistance));
            } else {
                check.Inside(point.wall[p].position, path);
            }
        }
    }
    for (size_t i = 0; i < level.props.size(); ++i) {
        const auto& prop = level.props[i];
        const std::string path = fmt::format("/props/{}/position", i);
        // Props in the first group must rest on ground a figure could stand on.
        switch (prop.type) {
            case PropType::ExplosiveBarrel:
            case PropType::Vehicle:
            case PropType::Mine:
            case PropType::CoinChest:
            case PropType::Breakable:
            case PropType::Door:
            case PropType::AmmoBox:
            case PropType::Flag:
                check.Stands(prop.position, path);
                break;
            // The points in minPo are checked in place of the prop's own position, which is not
            // looked at for this type. An empty list gives no fault.
            case PropType::RandomExplosion:
                for (size_t p = 0; p < prop.minPo.size(); ++p) {
                    check.Inside(prop.minPo[p], fmt::format("/props/{}/minPo/{}", i, p));
                }
                break;
            // Any other type need only be within bounds, so it may float or sit inside a solid. A
            // newly added prop type lands here unless it is listed above.
            default:
                check.Inside(prop.position, path);
                break;
        }
    }
    for (size_t c = 0; c < level.moveChains.size(); ++c) {
        const auto& links = level.moveChains[c].links;
        for (size_t i = 0; i < links.size(); ++i) {
            const std::string path = fmt::format("/moveChains/{}/links/{}", c, i);
            // The link itself may hang anywhere within bounds, but movePosition has to be
            // standable.
            check.Inside(links[i].position, path + "/position");
            check.Stands(links[i].movePosition, path + "/movePosition");
        }
    }
    for (size_t i = 0; i < level.walkers.size(); ++i)
        check.Route(level.walkers[i].waypoints, fmt::format("/walkers/{}/waypoints", i));
    for (size_t i = 0; i < level.spawners.size(); ++i) {
        check.Stands(level.spawners[i].position, fmt::format("/spawners/{}/position", i));
        check.Route(level.spawners[i].route, fmt::format("/spawners/{}/route", i));
    }
    if (level.helicopter) {
        const auto& pass = *level.helicopter;
        // Only the route's points are tested for solids, not the stretches between them.
        for (size_t i = 0; i < pass.route.size(); ++i) {
            check.InAir(pass.route[i], fmt::format("/helicopter/route/{}", i));
        }
        // Looks at each pair of neighbouring points, because the route may pass through the zone
        // without having a point in it. A route of fewer than two points has no pair, so it is
        // reported as never entering.
        bool crosses = false;
        for (size_t i = 1; i < pass.route.size(); ++i) {
            crosses = crosses || SegmentCrossesBox(pass.route[i - 1], pass.route[i],
                                                   pass.dropZonePosition, pass.dropZoneSize);
        }
        if (!crosses) {
            report.Fault("/helicopter/dropZone",
                         "the helicopter's route never enters it, so nobody would be dropped");
        }
        for (size_t i = 0; i < pass.ObjectActive.size(); ++i) {
            check.InAir(pass.ObjectActive[i].genposition,
                        fmt::format("/helicopter/ObjectActive/{}/genposition", i));
        }
    }
}
