#pragma once
// Rounds lying in the level (a soldier's dropped gun, an ammunition box), tagged "Usable": the
// use ray's "PickUpItem" tops up the reserve of the gun in the player's hands by `magazines`
// of its own magazines, up to its `maxAmmo`, and removes the item. With empty hands (or a gun
// whose reserve is full) it fills the first other carried gun that has room. An item that
// would add nothing stays where it lies. With `takeOnTouch` the player also takes it by
// walking over it, as one grabs rounds from a fallen soldier without stopping.
#include "engine/audio/AudioClip.h"
#include "game/combat/player/PickupItem.h"

class FPSPlayer;
class WeaponBehavior;

class AmmoPickup : public PickupItem {
  public:
    int magazines = 2;  // of the drawn gun's magazine size
    bool removeOnUse = true;
    bool takeOnTouch = true;
    float touchReach = 1.0f;  // m, level distance from the player's feet that counts as touching
    AudioClipPtr pickupSound;

    // Rounds an item of `magazines` would add to `gun` now (0: none).
    static int RoundsFor(const WeaponBehavior* gun, int magazines);
    // The gun an item of `magazines` would fill now; null when it would stay.
    static WeaponBehavior* GunToFill(const FPSPlayer& player, int magazines);
    void PickUpItem(GameObject& user);
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    FPSPlayer* player_ = nullptr;
};
