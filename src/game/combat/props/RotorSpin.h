#pragma once
// Turns its object about its local up axis: a helicopter's rotor. Stops once its renderer is
// hidden (the helicopter was destroyed).
#include "engine/core/Component.h"

class RotorSpin : public Component {
  public:
    float degreesPerSecond = 900.0f;

    void Update() override;
};
