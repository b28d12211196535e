#pragma once
// Removes a dead body bodyStayTime seconds after it is switched on (the NPC's death does that
// when the body is to go), keeping GunPickup in the world.
#include "engine/core/Component.h"

class RemoveBody : public Component {
  public:
    float startTime = 0.0f;           // game s when the component started
    float bodyStayTime = 15.0f;       // s
    GameObject* GunPickup = nullptr;  // detached before the body goes

    void Start() override;
    void FixedUpdate() override;
};
