#pragma once
// A trigger that kills on entering (pits, the void): more damage than any health, through the
// normal damage path, so an invulnerable player survives it.
#include "engine/core/Component.h"

class InstantDeathCollider : public Component {
  public:
    float damage = 100000.0f;
    void OnTriggerEnter(Collider& other) override;
};
