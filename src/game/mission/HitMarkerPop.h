#pragma once
// The animation of one hit marker: it swells, drifts up and fades over lifeSeconds of game
// time, then removes itself through its HitPointShowController's DestroyObj.
#include "engine/core/Component.h"

class HitMarkerPop : public Component {
  public:
    float lifeSeconds = 0.6f;  // game seconds from popping up to gone
    float rise = 40.0f;        // canvas units drifted upward over the life
    float growth = 0.5f;       // scale gained over the life (1 → 1 + growth)

    // Markers alive in the loaded scenes.
    static int LiveCount();

    void Update() override;

  private:
    float age_ = 0.0f;  // game seconds since it popped up
};
