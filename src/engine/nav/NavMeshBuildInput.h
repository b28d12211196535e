#pragma once
// The static level a navmesh is baked from, in world space (metres, Y up): a triangle list and a
// list of solid boxes (crates, walls, vehicles). Walkable ground is whatever faces up within the
// slope limit; the tops of boxes are walkable too when an agent fits there.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

struct NavMeshBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};                 // m, along the box's own axes
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // any rotation
};

struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle; a floor's cross(b - a, c - a) points up
    std::vector<NavMeshBox> boxes;
    // File stem of the cache in the data folder ("GamePlay-3"); letters, digits, '-', '_' and '.'
    // are kept, anything else becomes '_'. Empty: the file is named after the key.
    std::string cacheName;

    void AddBox(const NavMeshBox& box) { boxes.push_back(box); }
    // A flat rectangle at height y from (minX, minZ) to (maxX, maxZ), facing up.
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y);

    // Everything as one triangle soup: the triangles whose indices are in range and whose corners
    // are finite, then twelve per box. `dropped` counts the triangles left out.
    void Triangulate(std::vector<float>& xyz, std::vector<int>& tris, int& dropped) const;
};
