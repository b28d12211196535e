#pragma once
// A hinge: the bodies turn about `axis` through the anchor only, within `limits` when useLimits.
#include "engine/physics/Joint.h"

class HingeJoint : public Joint {
  public:
    Type type() const override { return Type::Hinge; }

    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use) {
        useLimits_ = use;
        Changed();
    }
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits) {
        limits_ = limits;
        Changed();
    }

  private:
    bool useLimits_ = false;
    JointLimits limits_;
};
