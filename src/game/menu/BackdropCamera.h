#pragma once
// The menu backdrop's slow look around: the camera turns a few degrees either way about its
// starting heading and back, on real time, so the scene behind the menus is alive.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class BackdropCamera : public Component {
  public:
    float swayDegrees = 6.0f;  // furthest turn either way
    float period = 40.0f;      // seconds for a full sway

    void Start() override;
    void Update() override;

  private:
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    double startTime_ = 0.0;
};
