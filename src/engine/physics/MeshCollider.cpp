/*
 * Holds a triangle mesh as given and filters it on request: SetMesh replaces the data and
 * announces the change, while ValidTriangles builds a fresh, cleaned index list and leaves the
 * stored one untouched.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"

Collider::Dims MeshCollider::Measure(const glm::vec3& lossyScale) const {
    Dims d;
    d.shape = Shape::Mesh;
    d.scale = lossyScale;
    return d;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // A new mesh may log its own problems once. ShapeChanged comes last so that anything it
    // triggers sees the new data.
    meshWarned_ = false;
    ShapeChanged();
}

std::vector<int> MeshCollider::ValidTriangles() const {
    std::vector<int> out;
    out.reserve(indices_.size());
    const auto n = static_cast<int>(vertices_.size());
    size_t dropped = 0;
    // Stops before an incomplete triple: 7 indices give triangles at 0 and 3, and index 6 counts
    // as a stray.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3 && ok; ++k) {
            int v = indices_[i + k];
            // The range tests must come first, since they guard the vertex lookup.
            ok = v >= 0 && v < n && Vec3::IsFinite(vertices_[static_cast<size_t>(v)]);
        }
        if (ok) {
            out.insert(out.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
        } else {
            ++dropped;
        }
    }
    const size_t leftover = indices_.size() % 3;
    // A mesh with no triangles at all is reported too, even when nothing was dropped.
    if ((dropped > 0 || leftover > 0 || out.empty()) && !meshWarned_) {
        meshWarned_ = true;
        Log::Error(
            "MeshCollider on '{}': {} of {} triangles dropped (index out of range or vertex not "
            "finite), {} stray indices; {} triangles remain",
            gameObject().name(), dropped, indices_.size() / 3, leftover, out.size() / 3);
    }
    return out;
}
