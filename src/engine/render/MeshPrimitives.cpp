// The procedural primitives of Mesh. Every triangle is checked against its outward normal so
// the winding is right by construction (clockwise front faces, as the left-handed world wants).
#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"

namespace {
// Appends to a mesh while keeping positions, normals and uvs the same length. Vertices go in
// first, because Triangle reads their stored normals to choose the winding.
struct Writer {
    Mesh& m;
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 face =
            glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const glm::vec3 outward = m.normals[a] + m.normals[b] + m.normals[c];
        // A face pointing against its summed vertex normals is turned round by swapping two
        // corners, so callers may pass them in either order. In a one-cell Plane, corners 0, 1, 3
        // give a face along -Y, so 0, 3, 1 is stored.
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A ring-and-segment surface of revolution about Y: profile(v) gives (radius, y, normal
// radial part, normal y) for v in [0, 1] from bottom to top.
template <typename Profile>
void Revolve(Writer& w, int segments, int rows, Profile profile) {
    // Vertices already in the mesh are kept; the new grid's indices start from here.
    const uint32_t first = static_cast<uint32_t>(w.m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / rows;
        const glm::vec4 p = profile(v);
        // Runs to `segments` inclusive: the last column repeats the first position with u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float a = u * 2.0f * Mathf::PI;
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            w.Vertex(dir * p.x + glm::vec3(0, p.y, 0),
                     Vec3::Normalized(dir * p.z + glm::vec3(0, p.w, 0)), {u, v});
        }
    }
    // A row holds segments + 1 vertices. With 16 segments, the vertex above number 3 is number 20.
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + r * stride + s;
            const uint32_t b = a + stride;
            // Skip the degenerate triangles at the poles.
            if (profile(static_cast<float>(r) / rows).x > 1e-6f) w.Triangle(a, a + 1, b + 1);
            if (profile(static_cast<float>(r + 1) / rows).x > 1e-6f) w.Triangle(a, b + 1, b);
        }
}

// Flat cap at height y; `facing` is 1 or -1 and becomes the normal's Y, which also decides the
// winding. The cap has its own rim vertices, so the edge to a side wall stays sharp in the
// shading.
void Disc(Writer& w, float radius, float y, float facing, int segments) {
    const glm::vec3 n(0, facing, 0);
    const uint32_t centre = w.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2.0f * Mathf::PI;
        w.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                 {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The rim starts at centre + 1 and has segments + 1 vertices, so the last triangle ends on the
    // repeated one without wrapping.
    for (int s = 0; s < segments; ++s) w.Triangle(centre, centre + 1 + s, centre + 2 + s);
}
}  // namespace

// Six separate faces of four vertices each, 24 in all, because corners shared between faces could
// not hold three different normals.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>("Box");
    Writer w{*mesh};
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // Any axis not parallel to the normal will do, so the Y faces take X and the others
            // take Y. For +X this gives u = +Y and t = +Z.
            const glm::vec3 u = axis == 1 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 t = glm::cross(n, u);
            // Componentwise products with the half size: only the normal's axis survives in c,
            // which puts the face centre on the surface.
            const glm::vec3 c = n * h;
            const glm::vec3 du = u * h, dt = t * h;
            const uint32_t a = w.Vertex(c - du - dt, n, {0, 0});
            const uint32_t b = w.Vertex(c + du - dt, n, {1, 0});
            const uint32_t d = w.Vertex(c + du + dt, n, {1, 1});
            const uint32_t e = w.Vertex(c - du + dt, n, {0, 1});
            w.Quad(a, b, d, e);
        }
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    Writer w{*mesh};
    // Fewer than 3 segments or 2 rings would enclose no volume, so smaller requests are raised.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Revolve(w, segments, rings, [radius](float v) {
        // Latitude from -90 degrees at v = 0 to +90 at v = 1. The normal is the same direction
        // without the radius.
        const float phi = (v - 0.5f) * Mathf::PI;
        return glm::vec4(std::cos(phi) * radius, std::sin(phi) * radius, std::cos(phi),
                         std::sin(phi));
    });
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Capsule");
    Writer w{*mesh};
    segments = std::max(3, segments);
    // The defaults, height 2 and radius 0.5, give 0.5. A height below two radii gives 0, which
    // leaves a sphere of the full radius.
    const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
    const int capRows = std::max(2, segments / 4);
    // Bottom cap, straight side, top cap: one profile so the seams share rows.
    Revolve(w, segments, capRows * 2 + 1, [=](float v) {
        const float rowsTotal = capRows * 2 + 1.0f;
        const float row = v * rowsTotal;
        if (row <= capRows) {
            // Runs from -90 degrees at row 0 to 0 at row capRows, where the cap meets the side at
            // full radius.
            const float phi = (row / capRows - 1.0f) * Mathf::PI * 0.5f;
            return glm::vec4(std::cos(phi) * radius, -half + std::sin(phi) * radius, std::cos(phi),
                             std::sin(phi));
        }
        if (row <= capRows + 1) {
            const float y = -half + (row - capRows) * 2.0f * half;
            return glm::vec4(radius, y, 1.0f, 0.0f);
        }
        const float phi = (row - capRows - 1) / capRows * Mathf::PI * 0.5f;
        return glm::vec4(std::cos(phi) * radius, half + std::sin(phi) * radius, std::cos(phi),
                         std::sin(phi));
    });
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Cylinder");
    Writer w{*mesh};
    segments = std::max(3, segments);
    const float half = height * 0.5f;
    // One row is enough, since the side is straight and its normals have no Y part.
    Revolve(w, segments, 1,
            [=](float v) { return glm::vec4(radius, -half + v * height, 1.0f, 0.0f); });
    Disc(w, radius, half, 1.0f, segments);
    Disc(w, radius, -half, -1.0f, segments);
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    auto mesh = std::make_shared<Mesh>("Plane");
    Writer w{*mesh};
    // Zero or negative subdivisions become 1, which also avoids dividing by zero below.
    const int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
            w.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 vertices apart. For n = 2, the cell x = 1, z = 1 has a = 4 and
            // corners 4, 5, 8, 7, in order around the quad as Quad needs.
            const uint32_t a = z * (n + 1) + x;
            w.Quad(a, a + 1, a + n + 2, a + n + 1);
        }
    mesh->Apply();
    return mesh;
}
