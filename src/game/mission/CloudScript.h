#pragma once
// One cloud of a cloud layer: it drifts left at its own speed (drawn between -3 and 0 layer
// units per second when it starts) and, once its local x reaches -15, has its layer make a new
// one and goes. A cloud that drew 0 stays where it is for good.
#include "engine/core/Component.h"

class EnvironmentScript;

class CloudScript : public Component {
  public:
    float velocityValue = 0.0f;           // layer units per second along x
    EnvironmentScript* source = nullptr;  // the layer that made it (else the object "Env")

    void Start() override;
    void FixedUpdate() override;
};
