#pragma once
// A capsule collider: a cylinder with hemispherical ends, `height` metres end to end (a height
// below twice the radius makes a sphere), lying along `direction` (0 X, 1 Y, 2 Z of the object),
// centred on `center` (object space). Radius, height and centre may change every step (the
// player's walker does); an unchanged value costs nothing.
#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
  public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             const glm::vec3& center = glm::vec3(0.0f), int direction = 1)
        : radius_(radius), height_(height), center_(center), direction_(direction) {}

    Shape shape() const override { return Shape::Capsule; }
    Dims Measure(const glm::vec3& lossyScale) const override;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    int direction() const { return direction_; }
    void SetDirection(int direction);

  private:
    float radius_;
    float height_;
    glm::vec3 center_;
    int direction_;
};
