#pragma once
// Arms another trigger: anything entering this one enables `triggerToActivate` (a box trigger
// that starts disabled), so a second zone works only once the first has been passed.
#include "engine/core/Component.h"

class BoxCollider;

class EdgeClimbTriggerActivate : public Component {
  public:
    BoxCollider* triggerToActivate = nullptr;

    void OnTriggerEnter(Collider& other) override;
};
