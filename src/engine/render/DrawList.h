#pragma once
// What one view draws this frame: the registered mesh renderers that pass its layer mask, its
// frustum and the draw distance, grouped into instanced batches. Opaque batches are grouped by
// material state and mesh (instances front to back); transparent objects are sorted back to
// front and neighbours that share state are merged. No GL here, so it is testable headless.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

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

    static const Material& DefaultMaterial();

  private:
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        uint64_t key;
        float distance;
    };
    void Emit(std::vector<Item>& items, std::vector<DrawBatch>& out);
    std::vector<Item> opaqueItems_;
    std::vector<Item> transparentItems_;
};
