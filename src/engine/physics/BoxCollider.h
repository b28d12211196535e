#pragma once
// A box collider: `size` along the object's axes, centred on `center` (object space, metres).
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
  public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f),
                         const glm::vec3& center = glm::vec3(0.0f))
        : size_(size), center_(center) {}

    Shape shape() const override { return Shape::Box; }
    Dims Measure(const glm::vec3& lossyScale) const override;

    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);

  private:
    glm::vec3 size_;
    glm::vec3 center_;
};
