#pragma once
// The player's aiming view: owns the reload flag the crosshair and firing gate read, the zoom
// timing mode the zoom button follows, and the dip of a weapon switch. The aiming view's field
// of view and weapon placement build on these fields.
#include "engine/core/Component.h"

class WeaponPivot;

class Ironsights : public Component {
  public:
    enum class zoomType { hold = 0, toggle = 1, both = 2 };

    zoomType zoomMode = zoomType::both;  // how the zoom button behaves
    bool reloading = false;              // a reload is under way
    float switchMove = 0.0f;             // vertical dip of the weapon during a switch, metres
    float defaultFov = 75.0f;            // field of view at the hip, degrees
    float sprintFov = 85.0f;             // field of view while sprinting, degrees
    float nextFov = 75.0f;               // field of view the camera is heading for, degrees
    float FovSmoothSpeed = 0.15f;        // smoothing time of the field of view, seconds
    WeaponPivot* WeaponPivotComponent = nullptr;  // the weapon pivot (jump and land animations)
};
