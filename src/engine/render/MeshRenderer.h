#pragma once
// Draws a mesh with a material at its object's pose, while enabled on an active object.
// sharedMaterial may be used by many renderers; material() gives this renderer its own copy the
// first time it is called, and again after another sharedMaterial is assigned (so fading one
// mark does not fade them all).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;                // nothing is drawn without one
    std::shared_ptr<Material> sharedMaterial;  // null draws the default white material
    bool castShadows = true;

    // What drawing needs of the pose, worked out again only when the transform or the mesh
    // has changed since (most drawn things, marks on walls among them, never move).
    struct WorldPose {
        Bounds bounds;                        // the mesh bounds in world space, an enclosing box
        glm::vec4 normal0, normal1, normal2;  // inverse-transpose of the world 3×3, padded
    };

    Material& material();
    // The mesh bounds carried into world space (an enclosing box), metres.
    Bounds worldBounds() const { return worldPose().bounds; }
    const WorldPose& worldPose() const;

    // A mark lying on a surface: drawn merged with the other marks of the DecalLayer, right
    // after the opaque world, instead of as an object of its own.
    bool decal() const { return decal_; }
    void SetDecal(bool decal);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class DecalLayer;
    bool decal_ = false;
    int32_t decalSlot_ = -1;       // in the DecalLayer while registered there
    std::weak_ptr<Material> own_;  // the copy material() made
    mutable WorldPose pose_{};
    mutable uint64_t poseTransform_ = 0;  // the transform's changeStamp() pose_ is of
    mutable uint64_t poseMesh_ = 0;       // its mesh's id(), 0 for none
    mutable uint64_t poseMeshVersion_ = 0;
};
