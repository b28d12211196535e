/*
 * Collects level geometry and flattens it into the float and int arrays of one triangle soup.
 * AddQuad appends to the shared vertex and index lists; Triangulate reads those lists and the
 * boxes without changing them. It copies every vertex first, in order, so mesh indices can be
 * passed on as they are, and then appends box corners behind them.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <cmath>

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavMeshBuildInput::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({minX, y, minZ});
    vertices.push_back({minX, y, maxZ});
    vertices.push_back({maxX, y, maxZ});
    vertices.push_back({maxX, y, minZ});
    // Corner order 0, 1, 2 gives a normal along +y while minX < maxX and minZ < maxZ; swapping
    // just one pair of bounds turns the quad face down.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void NavMeshBuildInput::Triangulate(std::vector<float>& xyz, std::vector<int>& tris,
                                    int& dropped) const {
    xyz.clear();
    tris.clear();
    dropped = 0;
    xyz.reserve(vertices.size() * 3 + boxes.size() * 24);
    for (const glm::vec3& v : vertices) {
        xyz.push_back(v.x);
        xyz.push_back(v.y);
        xyz.push_back(v.z);
    }
    const int64_t count = static_cast<int64_t>(vertices.size());
    const size_t whole = indices.size() / 3 * 3;
    // One or two leftover indices count as one dropped triangle: 7 indices give whole = 6 and (1 +
    // 2) / 3 = 1, none left gives 2 / 3 = 0.
    dropped += static_cast<int>((indices.size() - whole + 2) / 3);
    tris.reserve(whole + boxes.size() * 36);
    for (size_t i = 0; i < whole; i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            const int idx = indices[i + k];
            // The range tests must run before the vertex is read. A non-finite vertex stays in xyz
            // so that later indices do not shift.
            ok = ok && idx >= 0 && idx < count && Finite(vertices[static_cast<size_t>(idx)]);
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        tris.insert(tris.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    // Corners in bit order: bit 0 → +x, bit 1 → +y, bit 2 → +z. Each face is wound so its normal
    // points out of the box; Recast then reads the top as floor and the rest as solid.
    static const int kFaces[6][4] = {
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const NavMeshBox& box : boxes) {
        if (!Finite(box.center) || !Finite(box.halfExtents)) {
            dropped += 12;
            continue;
        }
        const glm::mat3 axes = glm::mat3_cast(glm::normalize(box.rotation));
        // Taken from xyz because skipped boxes add no corners.
        const int base = static_cast<int>(xyz.size() / 3);
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 local((c & 1) ? box.halfExtents.x : -box.halfExtents.x,
                                  (c & 2) ? box.halfExtents.y : -box.halfExtents.y,
                                  (c & 4) ? box.halfExtents.z : -box.halfExtents.z);
            const glm::vec3 p = box.center + axes * local;
            xyz.insert(xyz.end(), {p.x, p.y, p.z});
        }
        for (const auto& f : kFaces) {
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[3]});
        }
    }
}
