#pragma once
// The fuse of a thrown grenade: once fuseTimeAmt seconds have passed since the grenade was last
// enabled (thrown, or handed out again by the pool), it overloads the grenade's own
// ExplosiveObject every frame; the first overload detonates it.
#include "engine/core/Component.h"

class ExplosiveObject;

class GrenadeObject : public Component {
  public:
    float fuseTimeAmt = 2.0f;  // s, set by the throwing weapon
    float startTime = 0.0f;    // when the grenade was last enabled
    ExplosiveObject* ExplosiveObjectComponent = nullptr;

    void OnEnable() override;
    void Update() override;
};
