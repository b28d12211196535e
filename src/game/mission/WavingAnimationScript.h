#pragma once
// Lets foliage and flags sway unevenly: each frame the wave phases of the renderer's material
// ("_WaveAndDistance" x and y) wander by random steps scaled by its wave speed (w). The
// material is the shared one, so everything drawn with it sways together: one script per
// material is enough.
#include "engine/core/Component.h"

class WavingAnimationScript : public Component {
  public:
    void Update() override;
};
