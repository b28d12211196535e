#pragma once
// A door of the levels. It only finds its door (its first child unless set) and the door's
// tween when enabled; opening is done by whoever drives that tween.
#include "engine/core/Component.h"

class Tween;

class DoorOpen : public Component {
  public:
    GameObject* door = nullptr;
    Tween* tween = nullptr;  // the door's rotation tween, when it has one

    void OnEnable() override;
};
