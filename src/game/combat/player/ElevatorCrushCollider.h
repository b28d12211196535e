#pragma once
// A trigger under a descending elevator: a body caught inside takes `damage` once on entering.
#include "engine/core/Component.h"

class ElevatorCrushCollider : public Component {
  public:
    float damage = 200.0f;
    void OnTriggerEnter(Collider& other) override;
};
