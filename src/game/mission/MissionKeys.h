#pragma once
// Keyboard and controller use of the mission's screens. The pause key (Esc, controller Start)
// pauses play, resumes from the pause menu and declines an open video offer; the result panels
// leave it alone (their buttons decide). While any of these panels is open the menu keyboard
// moves a highlight between its buttons and presses them; during play it is off, so the
// movement and jump keys only move the player.
//
// At a demolition point the planting keys ("Plant Charge", "Leave Planting") press the ready
// control and the way back to the gun while those are shown.
#include "engine/core/Component.h"

class GamePlay;
class MenuKeyboard;

class MissionKeys : public Component {
  public:
    GamePlay* controller = nullptr;
    MenuKeyboard* menuKeys = nullptr;

    void Update() override;

  private:
    bool PanelOpen() const;
    void PlantingKeys();
};
