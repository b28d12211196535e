#pragma once
// The pivot the weapon models hang from, under the main camera. Holds the aiming modes the
// crosshair reads and plays the weapon's jump and land motions (a small spring on its local
// height).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class WeaponPivot : public Component {
  public:
    bool deadzoneLooking = false;  // dead-zone aiming: the weapon turns before the view does
    bool swayLeadingMode = false;  // the weapon leads the view while turning
    float jumpKick = -0.35f;       // m/s given to the pivot's height by a jump
    float landKick = -0.6f;        // m/s given by a landing

    void PlayJumpAnim();
    void PlayLandAnim();

    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 rest_{0.0f};
    float offset_ = 0.0f, vel_ = 0.0f;
};
