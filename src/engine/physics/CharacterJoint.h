#pragma once
// A ragdoll joint (cone and twist): the body twists about `axis` and swings about `swingAxis`
// (swing 1) and the axis perpendicular to both (swing 2), each within its limit in degrees. The
// twist range is symmetric: the larger of |lowTwistLimit| and |highTwistLimit| applies both ways.
#include "engine/physics/Joint.h"

class CharacterJoint : public Joint {
  public:
    Type type() const override { return Type::Character; }

    glm::vec3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& axis) {
        swingAxis_ = axis;
        Changed();
    }
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(SoftJointLimit l) {
        lowTwist_ = l;
        Changed();
    }
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(SoftJointLimit l) {
        highTwist_ = l;
        Changed();
    }
    SoftJointLimit swing1Limit() const { return swing1_; }
    void SetSwing1Limit(SoftJointLimit l) {
        swing1_ = l;
        Changed();
    }
    SoftJointLimit swing2Limit() const { return swing2_; }
    void SetSwing2Limit(SoftJointLimit l) {
        swing2_ = l;
        Changed();
    }

  private:
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    SoftJointLimit lowTwist_{-20.0f};
    SoftJointLimit highTwist_{70.0f};
    SoftJointLimit swing1_{40.0f};
    SoftJointLimit swing2_{40.0f};
};
