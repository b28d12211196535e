#pragma once
// On the player's lean collider (layer 20): a hit on the leaning body is a hit on the player.
#include "engine/core/Component.h"
#include "game/combat/common/DamageReceiver.h"

class FPSPlayer;

class LeanColliderDamage : public Component, public DamageReceiver {
  public:
    FPSPlayer* FPSPlayerComponent = nullptr;  // found on the parents when left unset

    void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack = false);
    void ApplyDamage(float damage) override { ApplyDamage(damage, nullptr, false); }

    // Also answers the "ApplyDamage" message (a float, or the packed three values).
    void Awake() override;
};
