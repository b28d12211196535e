#pragma once
// A hazard volume (a trigger) that hurts the player's body through the normal damage path every
// `delay` seconds while it is inside: fire, gas, wire.
#include "engine/core/Component.h"

class DamageZone : public Component {
  public:
    float damage = 10.0f;  // per tick
    float delay = 1.0f;    // s between ticks; the first comes on entering
    bool isMeleeAttack = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

  private:
    float nextTime_ = -1.0f;
};
