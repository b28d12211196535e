#pragma once
// Shakes the camera it sits on for a while: each frame the camera's local position is its own
// rest position plus a random point inside the unit sphere times `amount`, until the time runs
// out (at `decreaseFactor` seconds per second of game time); then the rest position comes back.
// It lives on the camera rather than on what shook it, so a charge removed after its blast
// does not cut the shake short.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CameraShake : public Component {
  public:
    // Starts or lengthens a shake: the longer of what is left and `seconds` runs, at the larger
    // of the two amounts (metres).
    void Shake(float seconds, float amount, float decreaseFactor);
    bool shaking() const { return left_ > 0.0f; }

    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Rest();

    float left_ = 0.0f;      // s of shake left
    float amount_ = 0.0f;    // m, largest offset
    float decrease_ = 1.0f;  // shake seconds used per game second
    glm::vec3 rest_{0.0f};   // the camera's own local position
};
