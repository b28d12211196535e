#pragma once
// Welds the body to its connected body (or to the world) in their relative pose at build time.
#include "engine/physics/Joint.h"

class FixedJoint : public Joint {
  public:
    Type type() const override { return Type::Fixed; }
};
