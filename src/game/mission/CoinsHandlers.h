#pragma once
// A coin chest's trigger: the player touching it raises the run state's chest signal (the
// controller shows the splash and counts the bonus) and the chest is removed, so it pays once.
#include "engine/core/Component.h"

class CoinsHandlers : public Component {
  public:
    GameObject* Chest = nullptr;  // the chest object to remove

    void OnTriggerEnter(Collider& other) override;

  private:
    bool taken_ = false;  // removal waits for the end of the frame; one touch is enough
};
