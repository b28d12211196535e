#pragma once
// Every mark lying on a surface (MeshRenderer::SetDecal: bullet holes, scorch marks, ground
// decals), kept as one merged mesh across frames. Each mark owns a fixed run of world-space
// vertices, worked out again only when the mark moves (itself or what it hangs on), changes its
// mesh or its colour; nothing is sorted or copied per mark per frame. A view then keeps the
// marks it can show and draws them grouped by look, each group in the layer's stable order.
// Marks are drawn right after the opaque world and before other transparent objects: they
// belong to the surfaces under them, which hide whatever lies behind.
// No GL here, so it is testable headless.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bounds.h"

class Frustum;
class Material;
class MeshRenderer;
class Scene;
struct DrawView;

// One merged vertex, in world space; the layout the mesh programs read (GlVertex).
struct DecalVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;  // the mesh's vertex colour times the mark's "_Color"
};

// The visible marks of one look: indices [firstIndex, firstIndex + indexCount) of the layer's
// index list, drawn with material (the group's first visible mark's).
struct DecalRun {
    const Material* material;
    uint32_t firstIndex;
    uint32_t indexCount;
    uint32_t marks;
};

class DecalLayer {
  public:
    void Add(MeshRenderer* renderer);
    void Remove(MeshRenderer* renderer);
    size_t size() const { return live_; }

    // Brings the merged vertices up to date with every mark's pose, mesh, look and colour.
    void Refresh();
    // The marks view can show (its layer mask, scenes, frustum and draw distance; marks
    // faded out are left out), grouped into runs of one look. The index list is built anew
    // only when the set shown or a look has changed since the last call.
    void Cull(const DrawView& view, const Frustum& frustum, std::vector<DecalRun>& runs);

    const std::vector<DecalVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Bumped whenever vertices() or indices() change, so an uploaded copy can be kept.
    uint64_t verticesVersion() const { return verticesVersion_; }
    uint64_t indicesVersion() const { return indicesVersion_; }

  private:
    struct Mark {
        MeshRenderer* renderer = nullptr;  // null: a free slot
        uint64_t stamp = 0;                // the transform's changeStamp() the vertices are of
        uint64_t mesh = 0, meshVersion = 0;
        const Material* material = nullptr;
        glm::vec4 color{0.0f};
        uint64_t key = 0;  // the material's batchKey()
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t group = 0;
        Bounds bounds;  // world
        float radius = 0.0f;
        uint32_t layerBit = 0;
        const Scene* scene = nullptr;
    };
    void Place(Mark& m);    // vertices and bounds from the pose, mesh and colour
    void Recolor(Mark& m);  // vertex colours only
    void Regroup();
    void BuildIndices();
    void Compact();

    std::vector<Mark> marks_;  // in the layer's stable order
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    std::vector<DecalVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint8_t> shown_;    // per slot: in the index list
    std::vector<uint8_t> showing_;  // per slot: shown by the view being culled
    struct Group {
        uint64_t key;
        uint32_t count, marks, next, first;  // indices, marks, next index, first slot shown
    };
    std::vector<Group> groups_;  // one per look, in the order the looks first came
    std::vector<DecalRun> runs_;
    std::vector<uint32_t> runFirst_;  // per run: the slot of its first mark
    bool regroup_ = false;
    bool reindex_ = true;
    uint64_t verticesVersion_ = 1, indicesVersion_ = 1;
};
