#pragma once
// Shelling: 2 game seconds after it starts and then every 3, an explosion from the object pool
// lands at one of the spawn points, picked at random but never the last one. Nothing lands once
// the mission is won or lost; frozen game time holds the timer.
#include <vector>

#include "engine/core/Component.h"

class RandomExplosion : public Component {
  public:
    std::vector<Transform*> minPo;  // spawn points; the last is never used

    static constexpr int kPoolEntry = 18;       // the object pool's explosion
    static constexpr float kFirstDelay = 2.0f;  // game seconds
    static constexpr float kInterval = 3.0f;    // game seconds

    void Start() override;
    void Explode();
};
