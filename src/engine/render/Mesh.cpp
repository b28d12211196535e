/*
 * Validates edited geometry and derives what depends on it. Apply checks the arrays, fills in
 * missing normals, recomputes the bounds and bumps the version, so edits count only after it runs.
 * Ids come from an atomic counter starting at 1, so meshes made on different threads still differ.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace {
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh(std::string n) : name(std::move(n)), id_(gNextMeshId++) {}

void Mesh::Apply() {
    const size_t n = vertices.size();
    const char* fault = nullptr;
    if (indices.size() % 3 != 0) fault = "indices are not whole triangles";
    if (!uv.empty() && uv.size() != n) fault = "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != n) fault = "color count differs from vertex count";
    if (!normals.empty() && normals.size() != n) fault = "normal count differs from vertex count";
    for (uint32_t i : indices)
        if (i >= n) {
            fault = "an index is past the last vertex";
            break;
        }
    if (fault) {
        Log::Error("mesh '{}': {}; the mesh is left empty", name, fault);
        vertices.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        indices.clear();
    }
    // Runs after validation; emptied meshes skip it.
    if (normals.empty() && !vertices.empty()) RecalculateNormals();
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (const glm::vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // Centre and half-size: corners (-1, 0, -1) and (1, 2, 1) give (0, 1, 0) and (1, 1, 1).
        bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // Bumped for a rejected mesh too, since its arrays have changed as well.
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces in a left-handed world: (b-a)×(c-a) points outward.
        glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product's length is twice the triangle's area, so larger faces weigh more in a
        // shared vertex's normal.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& nrm : normals) {
        float len = glm::length(nrm);
        // Unused vertices, or those whose faces cancel out, get +Y instead of a division by zero.
        nrm = len > 1e-12f ? nrm / len : glm::vec3(0, 1, 0);
    }
}
