#pragma once
// The start-up scene's one job: wait `time` seconds, then load the menu scene (build index 1).
// With DeletePrefs set it erases all saved progress at start-up, after scheduling the switch.
#include "engine/core/Component.h"

class SceneSwitch : public Component {
  public:
    int time = 2;              // seconds to wait before the menu scene loads
    bool DeletePrefs = false;  // erase the whole saved store at start-up

    void Start() override;
    void Switch();
};
