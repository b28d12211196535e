#pragma once
// Rounds lying in the level (a soldier's dropped gun, an ammunition box), tagged "Usable": the
// use ray's "PickUpItem" tops up the reserve of the gun in the player's hands by `magazines`
// of its own magazines, up to its `maxAmmo`, and removes the item. With empty hands (or a gun
// whose reserve is full) it fills the first other carried gun that has room. An item that
// would add nothing stays where it lies.
#include "engine/audio/AudioClip.h"
#include "game/combat/player/PickupItem.h"

class FPSPlayer;
class WeaponBehavior;

class AmmoPickup : public PickupItem {
  public:
    int magazines = 2;  // of the drawn gun's magazine size
    bool removeOnUse = true;
    AudioClipPtr pickupSound;

    // Rounds an item of `magazines` would add to `gun` now (0: none).
    static int RoundsFor(const WeaponBehavior* gun, int magazines);
    // The gun an item of `magazines` would fill now; null when it would stay.
    static WeaponBehavior* GunToFill(const FPSPlayer& player, int magazines);
    void PickUpItem(GameObject& user);
    void Awake() override;
};
