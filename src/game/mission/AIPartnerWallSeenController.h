#pragma once
// A zone that makes a partner soldier who walks into it follow the player again. A soldier
// touches triggers with its body parts, so the partner is recognised by the tag of the part or
// of the soldier the part belongs to.
#include "engine/core/Component.h"

class AIPartnerWallSeenController : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};
