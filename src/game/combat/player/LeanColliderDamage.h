#pragma once
// On the player's lean collider (layer 20): a hit on the leaning body is a hit on the player.
#include "engine/core/Component.h"

class FPSPlayer;

class LeanColliderDamage : public Component {
  public:
    FPSPlayer* FPSPlayerComponent = nullptr;  // found on the parents when left unset

    void ApplyDamage(float damage, Transform* attacker = nullptr, bool isMeleeAttack = false);

    // Also answers the "ApplyDamage" message (a float, or the packed three values).
    void Awake() override;
};
