#pragma once
// Makes its toggles a choice of one: turning one on turns the others off.
#include "engine/core/Component.h"

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
    // Turns the other toggles of this group in the scene off (they raise their events).
    void NotifyOn(Toggle& on);
};
