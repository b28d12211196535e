#pragma once
// A sphere collider of `radius` (metres, scaled by the object's largest scale axis) centred on
// `center` (object space).
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f))
        : radius_(radius), center_(center) {}

    Shape shape() const override { return Shape::Sphere; }
    Dims Measure(const glm::vec3& lossyScale) const override;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);

  private:
    float radius_;
    glm::vec3 center_;
};
