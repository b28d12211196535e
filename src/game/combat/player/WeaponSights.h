#pragma once
// The player's aiming view as the player's rig reads it: the zoom button's timing mode, the
// reload flag the crosshair and the use ray read, and the weapon pivot. The aiming view derives
// from this, so the player never depends on the weapons.
class WeaponPivot;

class WeaponSights {
  public:
    enum class zoomType { hold = 0, toggle = 1, both = 2 };

    virtual ~WeaponSights() = default;

    zoomType zoomMode = zoomType::both;           // how the zoom button behaves
    bool reloading = false;                       // a reload is under way
    WeaponPivot* WeaponPivotComponent = nullptr;  // the weapon pivot (jump and land animations)
};
