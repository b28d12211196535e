#pragma once
// A hazard volume (a trigger): fire, gas, wire. Whoever stays inside is hurt by `damage` every
// `delay` seconds, the player through his damage path (no attacker) and soldiers through
// theirs. One timer serves everyone in the zone: a tick that hurts the player also spends the
// soldiers' turn, and the other way round.
#include "engine/core/Component.h"

class FPSPlayer;

class DamageZone : public Component {
  public:
    float damage = 1.0f;      // per tick
    float delay = 1.75f;      // s between ticks
    float damageTime = 0.0f;  // game time of the next tick at the earliest
    FPSPlayer* FPSPlayerComponent = nullptr;

    void Start() override;
    void OnTriggerStay(Collider& other) override;
};
