#pragma once
// A triangle-mesh collider for static level geometry: vertices in the object's local space
// (metres) and three indices per triangle. Rays hit the side a triangle faces (counter-clockwise
// seen from outside, the same winding CollectStaticTriangles hands out), so a ray that starts
// inside a closed mesh does not report it. Triangles with an index out of range or a vertex that
// is not finite are dropped with one log line. Under a Rigidbody a mesh collides only with the
// other shapes, never with another mesh; keep such bodies kinematic.
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<int> indices)
        : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

    Shape shape() const override { return Shape::Mesh; }
    Dims Measure(const glm::vec3& lossyScale) const override;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);

    // The triangles that survive validation, as index triples into vertices(); logs once when
    // some were dropped.
    std::vector<int> ValidTriangles() const;

  private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
    mutable bool meshWarned_ = false;
};
