#pragma once
// Triangle geometry in the object's local space (metres). Meshes are shared between renderers
// through shared_ptr; after editing the arrays call Apply() so bounds and the GPU copy follow.
// The procedural builders make the engine's primitives at their usual sizes, centred on the
// origin, with outward normals and one UV island per face.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"

class Mesh {
  public:
    explicit Mesh(std::string name = "Mesh");

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex; empty → RecalculateNormals on Apply
    std::vector<glm::vec2> uv;       // one per vertex or empty
    std::vector<glm::vec4> colors;   // one per vertex or empty (white)
    std::vector<uint32_t> indices;   // triangles, clockwise seen from the front (left-handed)

    // Checks the arrays, recomputes bounds (and normals if missing), and marks the mesh changed.
    // Bad arrays (index out of range, mismatched lengths) are logged and the mesh is emptied.
    void Apply();
    void RecalculateNormals();

    // Vertex i's colour (white where the mesh has none) times `tint`.
    glm::vec4 ColorAt(size_t i, const glm::vec4& tint) const {
        return (i < colors.size() ? colors[i] : glm::vec4(1.0f)) * tint;
    }
    // Vertex i carried into world space the way the mesh programs carry an instance: position
    // by `model`, normal by `normalMatrix`, colour times `tint`; a missing normal is +Y, a
    // missing uv 0. `out` is any vertex with position, normal, uv and color, so merged draws
    // give the very pixels of the instanced one.
    template <class Vertex>
    void ToWorld(size_t i, const glm::mat4& model, const glm::mat3& normalMatrix,
                 const glm::vec4& tint, Vertex& out) const {
        out.position = glm::vec3(model * glm::vec4(vertices[i], 1.0f));
        out.normal = normalMatrix * (i < normals.size() ? normals[i] : glm::vec3(0, 1, 0));
        out.uv = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        out.color = ColorAt(i, tint);
    }

    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return indices.size() / 3; }
    uint64_t id() const { return id_; }            // unique for the process
    uint64_t version() const { return version_; }  // bumped by Apply

    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // height is the total height including the hemispherical caps (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 16);
    // A flat rectangle in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 1);
    // A 1×1 plane: the shape of decals and sprites.
    static std::shared_ptr<Mesh> Quad() { return Plane(1.0f, 1.0f, 1); }

  private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 0;
};
