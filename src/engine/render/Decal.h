#pragma once
// A mark stuck on a surface (bullet holes, scorch marks): a quad lying on the surface at the hit
// point, parented to the hit object so it moves with it, that stays fully visible for a while
// and then fades out through its material's "_Color" alpha.
//
// Place() builds two objects: a mount under the surface object that cancels the surface's scale
// (so a mark on a stretched wall keeps its shape), and the mark itself under the mount.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Decal : public Component {
  public:
    static constexpr float kSurfaceOffset = 0.01f;  // metres off the surface, against z-fighting

    float visibleSeconds = 10.0f;  // game seconds at full opacity
    float fadeSeconds = 1.0f;      // game seconds from full opacity to none
    bool destroyWhenFaded = true;  // removes the mount (and mark) once invisible

    // A size × size mark at point on surface, facing along normal (outward), turned spinDegrees
    // about the normal. The material is copied so each mark fades on its own; a transparent
    // copy is made if the given material is opaque.
    static Decal& Place(Transform& surface, const glm::vec3& point, const glm::vec3& normal,
                        float size, const std::shared_ptr<Material>& material,
                        float spinDegrees = 0.0f);

    // Back to full opacity, the clock restarted (a pooled mark reused). The fade begins
    // visibleSeconds after this, read each frame so it may be changed after placing.
    void Restart();
    float alpha() const;  // current "_Color" alpha of the mark

    void OnEnable() override;
    void Update() override;

  private:
    double placedAt_ = 0.0;  // game time of placing (or of the last Restart)
};
