#pragma once
// Moving platforms and elevators: kinematic bodies that travel back and forth between their
// start and an offset, pausing at each end. The walker rides one it stands on (it becomes the
// player's parent while the contact lasts).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class MovingPlatform : public Component {
  public:
    glm::vec3 travel{0.0f, 0.0f, 4.0f};  // metres from the start to the far end, world axes
    float speed = 1.5f;                  // m/s
    float waitTime = 1.0f;               // s at each end
    bool active = true;                  // moving

    void Start() override;
    void FixedUpdate() override;

  private:
    glm::vec3 start_{0.0f};
    float along_ = 0.0f;  // 0 at the start, 1 at the far end
    float dir_ = 1.0f;
    float waited_ = 0.0f;
};

// An elevator: a platform that moves vertically.
class MovingElevator : public MovingPlatform {
  public:
    MovingElevator() { travel = {0.0f, 4.0f, 0.0f}; }
};
