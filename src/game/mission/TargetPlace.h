#pragma once
// The trigger volume of one demolition point. While the player stands inside and no planting is
// under way, it shows the planting control, makes itself the point the ready control plants at
// (GlobalConstant::c4pointId follows the most recent volume) and clears isC4buttonPress so the
// controller may start a planting. Leaving the volume hides the control.
//
// A point whose charge has gone off offers nothing again, and no point is offered while a
// planting sequence types its code or a charge counts down: one charge at a time, each counted
// at its own point.
#include "engine/core/Component.h"

class GamePlay;

class TargetPlace : public Component {
  public:
    GameObject* C4Button = nullptr;  // the planting control ("btnC4Ready")
    int id = 1;                      // index into GamePlay's C4PointList and Walls
    GamePlay* controller = nullptr;  // found at start when the scene does not set it

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool playerInside() const { return playerInside_; }
    bool Detonated() const;
    // Planting may start here now: not detonated, not in planting mode, nothing typing or
    // counting down.
    bool Offers() const;

  private:
    bool playerInside_ = false;
};
