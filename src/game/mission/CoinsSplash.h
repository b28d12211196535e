#pragma once
// The coin-chest splash's own animation: each time the splash is shown it pops in, holds for a
// moment of game time and then tells the mission controller it has ended (which hides it).
#include "engine/core/Component.h"

class GamePlay;

class CoinsSplash : public Component {
  public:
    GamePlay* controller = nullptr;
    float showSeconds = 1.5f;  // game seconds from showing to the end event
    float popSeconds = 0.25f;  // real seconds of the pop-in

    void OnEnable() override;
};
