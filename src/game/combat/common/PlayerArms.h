#pragma once
// The player's weapon set, as the soldiers see it (implemented by the player's weapons).
class HeldWeapon;
class ShotEffects;

class PlayerArms {
  public:
    virtual ~PlayerArms() = default;
    virtual HeldWeapon* heldWeapon() const = 0;    // the drawn weapon; null while none is
    virtual ShotEffects* shotEffects() const = 0;  // the effects beside the weapons; may be null
};
