#pragma once
// The player's weapon root as the player's rig reads it: whether a switch or an off-hand
// grenade is under way, and which weapon is drawn. The weapon root derives from this, so the
// player never depends on the weapons.
class DrawnWeapon;

class WeaponSet {
  public:
    virtual ~WeaponSet() = default;

    bool switching = false;           // a switch is under way
    bool pullGrenadeState = false;    // an off-hand grenade is pulled (its button is held)
    bool grenadeThrownState = false;  // the off-hand grenade was thrown
    bool offhandThrowActive = false;  // an off-hand throw is running

    virtual DrawnWeapon* drawnWeapon() const = 0;  // null while none is
};
