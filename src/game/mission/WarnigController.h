#pragma once
// The player's death check and the two HUD notices that hang on the run state: the mission is
// lost the moment the player's hit points fall below 1; the low-health warning shows while they
// are 100 or less; a kill notice with the mission's kill count shows each time the count rises.
// The notice hides itself (its own TimedHide); this component only shows it.
#include "engine/core/Component.h"

class FPSPlayer;
class GameObject;
class Text;

class WarnigController : public Component {
  public:
    FPSPlayer* fpsPlayer = nullptr;        // the player's vitals
    GameObject* wariningPannel = nullptr;  // low-health overlay
    GameObject* killPannel = nullptr;      // kill notice
    Text* killCountText = nullptr;         // the count in the notice
    int tempCount = 0;                     // kills already announced

    static constexpr float kDeadBelow = 1;           // hit points
    static constexpr float kWarningAtOrBelow = 100;  // hit points

    void Update() override;
};
