/*
 * Answers geometric questions about a measured shape at a given pose by plain maths, without going
 * through Bullet: bounds, nearest point, containment, volume, ray hits and triangles. Dimensions
 * arrive already scaled, and ShapePose supplies the shape's centre in the world together with the
 * object's rotation. Capsules are treated as the points within a radius of a core segment, and
 * spheres are triangulated as capsules of no length. Meshes get coarser answers: nearest point and
 * volume come from their bounding box, while containment and rays report nothing.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"

namespace ColliderGeometry {
namespace {

constexpr float kPi = 3.14159265358979f;
// CapsuleRings makes this many points per full ring and AppendRings walks the same number, so both
// must use this constant.
constexpr int kSlices = 12;     // around the axis, for spheres and capsules
constexpr int kHalfStacks = 3;  // rings per hemisphere

glm::vec3 AxisVector(int axis) {
    glm::vec3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}

// Nearest point of the segment [a, b] to p.
glm::vec3 OnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule as short as a sphere has equal ends; returning here avoids dividing by zero.
    if (len2 <= 0.0f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

void CapsuleEnds(const Collider::Dims& d, const Pose& s, glm::vec3& a, glm::vec3& b) {
    glm::vec3 axis = s.rotation * AxisVector(d.axis);
    a = s.position - axis * d.halfHeight;
    b = s.position + axis * d.halfHeight;
}

glm::vec3 MeshVertex(const MeshCollider& mesh, const Collider::Dims& d, const Pose& s, int i) {
    // Scale is applied first, along the mesh's own axes, then rotation, then position.
    return s.position + s.rotation * (mesh.vertices()[static_cast<size_t>(i)] * d.scale);
}

// Appends a convex hull given as rings of points (first and last may be single points) and
// turns every triangle to face away from `centre`.
void AppendRings(const std::vector<std::vector<glm::vec3>>& rings, const glm::vec3& centre,
                 std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    // The vectors may already hold other shapes, so ring offsets count from this base and it is
    // added back when indices are written.
    auto base = static_cast<int>(vertices.size());
    std::vector<int> start;
    for (const auto& ring : rings) {
        start.push_back(static_cast<int>(vertices.size()) - base);
        vertices.insert(vertices.end(), ring.begin(), ring.end());
    }
    auto emit = [&](int a, int b, int c) {
        glm::vec3 pa = vertices[static_cast<size_t>(base + a)];
        glm::vec3 pb = vertices[static_cast<size_t>(base + b)];
        glm::vec3 pc = vertices[static_cast<size_t>(base + c)];
        glm::vec3 n = glm::cross(pb - pa, pc - pa);
        // Drops triangles without area. A sphere has two equator rings in the same place, and the
        // band between them vanishes here.
        if (glm::dot(n, n) <= 0.0f) return;
        // The hull is convex with `centre` inside, so an outward normal agrees with the direction
        // from the centre to the triangle's middle; swapping two corners turns a wrong one round.
        if (glm::dot(n, (pa + pb + pc) / 3.0f - centre) < 0.0f) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& lo = rings[r];
        const auto& hi = rings[r + 1];
        int s0 = start[r], s1 = start[r + 1];
        auto n0 = static_cast<int>(lo.size()), n1 = static_cast<int>(hi.size());
        for (int j = 0; j < kSlices; ++j) {
            // The last slice wraps to the first point, closing the ring.
            int j1 = (j + 1) % kSlices;
            // A single-point ring is a pole and gets a fan of triangles; two full rings get two
            // triangles per slice.
            if (n0 == 1) {
                emit(s0, s1 + j, s1 + j1);
            } else if (n1 == 1) {
                emit(s0 + j, s0 + j1, s1);
            } else {
                emit(s0 + j, s0 + j1, s1 + j1);
                emit(s0 + j, s1 + j1, s1 + j);
            }
        }
    }
}

// Rings of a sphere of radius r split at its equator and pulled apart by ±halfHeight along
// `axis` (a capsule; halfHeight 0 is a sphere), in world space.
std::vector<std::vector<glm::vec3>> CapsuleRings(const Pose& s, int axisIndex, float r,
                                                 float halfHeight) {
    glm::vec3 axis = AxisVector(axisIndex);
    // Taking the next two axes in cyclic order keeps axis, u and v perpendicular for any of the
    // three directions.
    glm::vec3 u = AxisVector((axisIndex + 1) % 3);
    glm::vec3 v = AxisVector((axisIndex + 2) % 3);
    std::vector<std::vector<glm::vec3>> rings;
    auto ring = [&](float along, float radius) {
        std::vector<glm::vec3> points;
        // At the poles the float cosine comes out a hair below zero, not exactly zero, so the test
        // has to be <=. It yields one point there instead of a ring of twelve nearly equal ones.
        if (radius <= 0.0f) {
            points.push_back(s.position + s.rotation * (axis * along));
            return points;
        }
        for (int j = 0; j < kSlices; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / kSlices;
            glm::vec3 local = axis * along + (u * std::cos(phi) + v * std::sin(phi)) * radius;
            points.push_back(s.position + s.rotation * local);
        }
        return points;
    };
    // Four rings at 90, 60, 30 and 0 degrees. With radius 0.5 and halfHeight 0.5 they lie at -1,
    // -0.933, -0.75 and -0.5 along the axis, with radii 0, 0.25, 0.433 and 0.5. The second loop
    // mirrors them, which makes 74 points in all.
    for (int i = 0; i <= kHalfStacks; ++i) {  // bottom pole to equator
        float theta = kPi / 2.0f * static_cast<float>(kHalfStacks - i) / kHalfStacks;
        rings.push_back(ring(-halfHeight - r * std::sin(theta), r * std::cos(theta)));
    }
    for (int i = 0; i <= kHalfStacks; ++i) {  // equator to top pole
        float theta = kPi / 2.0f * static_cast<float>(i) / kHalfStacks;
        rings.push_back(ring(halfHeight + r * std::sin(theta), r * std::cos(theta)));
    }
    return rings;
}

}  // namespace

Pose ShapePose(const Collider::Dims& d, const glm::vec3& objectPosition,
               const glm::quat& objectRotation) {
    // The centre offset is in the object's axes and already scaled, so it is only rotated before
    // being added.
    return {objectPosition + objectRotation * d.center, objectRotation};
}

Collider::Bounds BoundsOf(const Collider::Dims& d, const Pose& s, const MeshCollider* mesh) {
    Collider::Bounds b;
    b.center = s.position;
    glm::mat3 r = glm::mat3_cast(s.rotation);
    // Multiplying half sizes by the absolute rotation gives the half sizes of the enclosing
    // upright box. Half sizes (2, 1, 1) turned 45 degrees about Z reach (2 + 1) * 0.707 = 2.12 on
    // X.
    glm::mat3 absR;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) absR[c][k] = std::fabs(r[c][k]);
    switch (d.shape) {
        case Collider::Shape::Box:
            b.extents = absR * d.halfExtents;
            break;
        case Collider::Shape::Sphere:
            b.extents = glm::vec3(d.radius);
            break;
        case Collider::Shape::Capsule:
            // The box around the core segment, grown by the radius: upright with halfHeight 0.5
            // and radius 0.5 it is 1 on Y and 0.5 on X and Z.
            b.extents = absR * (AxisVector(d.axis) * d.halfHeight) + glm::vec3(d.radius);
            break;
        case Collider::Shape::Mesh: {
            // Without vertices the loop below would leave infinite limits, so the result is a box
            // of no size at the pose.
            if (!mesh || mesh->vertices().empty()) {
                b.extents = glm::vec3(0.0f);
                break;
            }
            glm::vec3 lo(INFINITY), hi(-INFINITY);
            for (size_t i = 0; i < mesh->vertices().size(); ++i) {
                glm::vec3 p = MeshVertex(*mesh, d, s, static_cast<int>(i));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // The vertices need not surround the mesh's origin, so the centre comes from their
            // limits and not from the pose.
            b.center = (lo + hi) * 0.5f;
            b.extents = (hi - lo) * 0.5f;
            break;
        }
    }
    return b;
}

glm::vec3 ClosestPoint(const Collider::Dims& d, const Pose& s, const glm::vec3& p,
                       const MeshCollider* mesh) {
    switch (d.shape) {
        case Collider::Shape::Box: {
            // In the box's own axes the nearest point is a clamp per axis; a point already inside
            // is left alone by it.
            glm::vec3 local = glm::inverse(s.rotation) * (p - s.position);
            local = glm::clamp(local, -d.halfExtents, d.halfExtents);
            return s.position + s.rotation * local;
        }
        case Collider::Shape::Sphere: {
            glm::vec3 off = p - s.position;
            float len = glm::length(off);
            // Points inside return themselves, which also keeps a point at the very centre from
            // dividing by a zero length.
            return len <= d.radius ? p : s.position + off * (d.radius / len);
        }
        case Collider::Shape::Capsule: {
            glm::vec3 a, b;
            CapsuleEnds(d, s, a, b);
            // The nearest core point reduces the capsule to a sphere around q.
            glm::vec3 q = OnSegment(a, b, p);
            glm::vec3 off = p - q;
            float len = glm::length(off);
            return len <= d.radius ? p : q + off * (d.radius / len);
        }
        case Collider::Shape::Mesh: {
            Collider::Bounds b = BoundsOf(d, s, mesh);
            return glm::clamp(p, b.min(), b.max());
        }
    }
    return p;
}

// The surface counts as inside. A mesh has no inside here and answers false.
bool Contains(const Collider::Dims& d, const Pose& s, const glm::vec3& p) {
    switch (d.shape) {
        case Collider::Shape::Box: {
            glm::vec3 local = glm::abs(glm::inverse(s.rotation) * (p - s.position));
            return local.x <= d.halfExtents.x && local.y <= d.halfExtents.y &&
                   local.z <= d.halfExtents.z;
        }
        case Collider::Shape::Sphere: {
            glm::vec3 off = p - s.position;
            return glm::dot(off, off) <= d.radius * d.radius;
        }
        case Collider::Shape::Capsule: {
            glm::vec3 a, b;
            CapsuleEnds(d, s, a, b);
            glm::vec3 off = p - OnSegment(a, b, p);
            return glm::dot(off, off) <= d.radius * d.radius;
        }
        case Collider::Shape::Mesh:
            return false;
    }
    return false;
}

float Volume(const Collider::Dims& d, const MeshCollider* mesh) {
    switch (d.shape) {
        case Collider::Shape::Box:
            return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case Collider::Shape::Sphere:
            return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
        case Collider::Shape::Capsule:
            // A cylinder plus the two halves of a sphere: radius 0.5 and halfHeight 0.5 give about
            // 1.309 cubic metres.
            return kPi * d.radius * d.radius * (2.0f * d.halfHeight + 4.0f / 3.0f * d.radius);
        case Collider::Shape::Mesh: {
            // Measured at the identity pose, so the box follows the mesh's own axes and the volume
            // does not change as the object turns.
            glm::vec3 size = BoundsOf(d, Pose{}, mesh).size();
            return size.x * size.y * size.z;
        }
    }
    return 0.0f;
}

namespace {

// Solves for the first distance at which the ray is r from the centre; `dir` must have unit
// length. From 5 m away straight at a sphere of radius 1, b is -5, c is 24 and h is 1, so t is 4.
// A negative t means the sphere lies behind. Use t only when the result is true.
bool RaySphere(const glm::vec3& o, const glm::vec3& dir, const glm::vec3& centre, float r,
               float& t) {
    glm::vec3 oc = o - centre;
    float b = glm::dot(dir, oc);
    float c = glm::dot(oc, oc) - r * r;
    if (c <= 0.0f) return false;  // starts inside
    float h = b * b - c;
    if (h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

}  // namespace

// Finds the first surface the ray enters within maxDistance. `dir` must have unit length, which
// makes t a distance in metres. A ray that starts inside reports no hit. On false, t may already
// have been overwritten, so neither output should be read.
bool Raycast(const Collider::Dims& d, const Pose& s, const glm::vec3& origin, const glm::vec3& dir,
             float maxDistance, float& t, glm::vec3& normal) {
    switch (d.shape) {
        case Collider::Shape::Box: {
            glm::quat inv = glm::inverse(s.rotation);
            glm::vec3 o = inv * (origin - s.position);
            glm::vec3 v = inv * dir;
            // The ray is inside the box between its latest entry and its earliest exit over the
            // three pairs of faces. With half sizes of 1, a ray from x = -3 along +X enters at 2
            // and leaves at 4, so t is 2 and the normal is -X.
            float enter = 0.0f, exit = maxDistance;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces would divide by almost zero. It misses if it runs
                // outside them; otherwise they set no limit.
                if (std::fabs(v[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > d.halfExtents[i]) return false;
                    continue;
                }
                float a = (-d.halfExtents[i] - o[i]) / v[i];
                float b = (d.halfExtents[i] - o[i]) / v[i];
                // Travelling in the negative direction meets the far face first, so the two are
                // put in order.
                if (a > b) std::swap(a, b);
                if (a > enter) {
                    enter = a;
                    axis = i;
                }
                exit = std::min(exit, b);
                if (enter > exit) return false;
            }
            if (axis < 0) return false;  // starts inside
            glm::vec3 n(0.0f);
            // The face that was entered looks back against the ray.
            n[axis] = v[axis] > 0.0f ? -1.0f : 1.0f;
            t = enter;
            normal = s.rotation * n;
            return true;
        }
        case Collider::Shape::Sphere:
            if (!RaySphere(origin, dir, s.position, d.radius, t) || t > maxDistance) return false;
            normal = (origin + dir * t - s.position) / d.radius;
            return true;
        case Collider::Shape::Capsule: {
            glm::vec3 a, b;
            CapsuleEnds(d, s, a, b);
            // Tested up front, because from inside the cylinder the ray could still run into an
            // end sphere and report a hit within the capsule.
            if (Contains(d, s, origin)) return false;
            const float r = d.radius;
            glm::vec3 ba = b - a, oa = origin - a;
            float baba = glm::dot(ba, ba), bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa);
            float rdoa = glm::dot(dir, oa), oaoa = glm::dot(oa, oa);
            // Shrinks to zero when the ray runs along the axis or the core has no length; then
            // only the end spheres can be hit.
            float qa = baba - bard * bard;
            bool found = false;
            if (qa > 1e-12f) {  // the side of the cylinder
                // The terms are scaled by baba to avoid a division. For a core from (0, 0, 0) to
                // (0, 1, 0), radius 0.5, and a ray from (-3, 0.5, 0) along +X: qa is 1, qb -3, qc
                // 8.75 and h 0.25, so tc is 2.5.
                float qb = baba * rdoa - baoa * bard;
                float qc = baba * oaoa - baoa * baoa - r * r * baba;
                float h = qb * qb - qa * qc;
                if (h >= 0.0f) {
                    float tc = (-qb - std::sqrt(h)) / qa;
                    float y = baoa + tc * bard;
                    // y is the place along the core times baba, so values strictly between 0 and
                    // baba lie on the side and not beyond an end.
                    if (tc >= 0.0f && y > 0.0f && y < baba) {
                        t = tc;
                        found = true;
                    }
                }
            }
            // With no entry through the side, the first touch is on an end, and the nearer of the
            // sphere hits is the one.
            if (!found) {  // the end spheres
                float ta = 0.0f, tb = 0.0f;
                bool ha = RaySphere(origin, dir, a, r, ta);
                bool hb = RaySphere(origin, dir, b, r, tb);
                if (!ha && !hb) return false;
                t = !hb || (ha && ta < tb) ? ta : tb;
            }
            if (t > maxDistance) return false;
            glm::vec3 p = origin + dir * t;
            // Pointing away from the nearest core point suits both the side and the ends; the
            // division by r gives unit length.
            normal = (p - OnSegment(a, b, p)) / r;
            return true;
        }
        case Collider::Shape::Mesh:
            return false;
    }
    return false;
}

// Adds to both vectors without clearing them, so several shapes can share one buffer; new indices
// are offset by the vertices already there.
void AppendTriangles(const Collider::Dims& d, const Pose& s, const MeshCollider* mesh,
                     std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    switch (d.shape) {
        case Collider::Shape::Box: {
            auto base = static_cast<int>(vertices.size());
            // Two faces per axis, positive then negative. Corners are not shared between faces, so
            // a box adds 24 vertices and 36 indices.
            for (int f = 0; f < 6; ++f) {
                int axis = f / 2;
                float sign = (f % 2 == 0) ? 1.0f : -1.0f;
                glm::vec3 n = AxisVector(axis) * sign;
                // u x v = n, so the corners below run counter-clockwise seen from outside.
                glm::vec3 u = AxisVector((axis + 1) % 3) * sign;
                glm::vec3 v = AxisVector((axis + 2) % 3);
                glm::vec3 c = n * d.halfExtents;
                glm::vec3 du = u * d.halfExtents, dv = v * d.halfExtents;
                for (glm::vec3 corner : {c - du - dv, c + du - dv, c + du + dv, c - du + dv})
                    vertices.push_back(s.position + s.rotation * corner);
                int q = base + f * 4;
                // Splits the quad along the diagonal from its first corner to its third, keeping
                // the corner order in both halves.
                indices.insert(indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
            }
            break;
        }
        case Collider::Shape::Sphere:
            AppendRings(CapsuleRings(s, 1, d.radius, 0.0f), s.position, vertices, indices);
            break;
        case Collider::Shape::Capsule:
            AppendRings(CapsuleRings(s, d.axis, d.radius, d.halfHeight), s.position, vertices,
                        indices);
            break;
        case Collider::Shape::Mesh: {
            if (!mesh) break;
            std::vector<int> tris = mesh->ValidTriangles();
            auto base = static_cast<int>(vertices.size());
            // The whole vertex list is copied, whether or not a triangle uses a vertex, so mesh
            // indices stay right with just the base added.
            for (size_t i = 0; i < mesh->vertices().size(); ++i)
                vertices.push_back(MeshVertex(*mesh, d, s, static_cast<int>(i)));
            for (int i : tris) indices.push_back(base + i);
            break;
        }
    }
}

}  // namespace ColliderGeometry
