#pragma once
// A ladder volume (a trigger): the player climbs while the body is inside it.
#include "engine/core/Component.h"

class Ladder : public Component {
  public:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
