#pragma once
// What one view draws this frame: the registered mesh renderers that pass its layer mask, its
// frustum and the draw distance, grouped into instanced batches. Opaque batches are grouped by
// material state and mesh (instances front to back). Transparent objects are sorted back to
// front; one that shares state with an earlier batch joins it when nothing drawn after that
// batch covers the same part of the screen, so hundreds of marks of a few pictures spread over
// a wall take a few draws and every pixel blends in the same order as one draw each would.
// Decals (marks on surfaces) come from the DecalLayer instead, as runs of its merged mesh.
// No GL here, so it is testable headless.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/DecalLayer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class MeshRenderer;

struct DrawInstance {
    glm::mat4 model;
    glm::vec4 color;                      // the material's "_Color"
    glm::vec4 normal0, normal1, normal2;  // inverse-transpose of the model's 3×3, padded
};

struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    const Material* material;  // the first instance's; every instance draws the same way
    uint32_t firstInstance;
    uint32_t instanceCount;
    float nearest = 0.0f;  // m from the eye to the nearest instance's centre
};

struct DrawView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float drawDistance = 1e9f;   // metres
    bool shadowCasters = false;  // only opaque renderers with castShadows; no transparent list
};

class DrawList {
  public:
    void Build(const DrawView& view);
    void Clear();

    std::vector<DrawInstance> instances;  // opaque batches first, then transparent ones
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<DecalRun> decals;  // drawn between the opaque and the transparent batches

    static const Material& DefaultMaterial();

    // Screen cells per side of the grid that decides which transparent objects overlap; a
    // coarser grid merges less, never wrongly.
    static constexpr int kOverlapCells = 256;

  private:
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        uint64_t key;
        float distance;
        uint32_t batch = 0;  // transparent only: the draw it joins
    };
    struct Placed {
        Bounds bounds;  // world
        glm::vec4 color;
    };
    struct CellRect {
        int x0, y0, x1, y1;  // inclusive, in overlap cells
    };
    void Emit(std::vector<Item>& items, std::vector<DrawBatch>& out);
    void GroupTransparent(const glm::mat4& viewProj);
    static CellRect ScreenCells(const Bounds& b, const glm::mat4& viewProj);
    std::vector<Item> opaqueItems_;
    std::vector<Item> transparentItems_;
    std::vector<Placed> transparentPlaces_;                 // one per transparent item
    std::vector<std::pair<float, uint32_t>> order_;         // (−distance, item): far to near
    std::vector<int32_t> lastBatchInCell_;                  // kOverlapCells², per frame
    std::vector<std::pair<uint64_t, uint32_t>> lastOfKey_;  // key → its latest transparent batch
    std::vector<uint32_t> batchSizes_;                      // instances per transparent batch
};
