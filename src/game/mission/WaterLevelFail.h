#pragma once
// Deep water: the player falling in loses the mission at once, whatever their health.
#include "engine/core/Component.h"

class WaterLevelFail : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};
