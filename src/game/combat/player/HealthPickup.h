#pragma once
// A health kit lying in the level, tagged "Usable": the use ray's "PickUpItem" heals the player
// who used it and removes the kit. A kit that would heal nothing (full health) stays.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class FPSPlayer;

class HealthPickup : public Component {
  public:
    float healthToAdd = 25.0f;  // hit points; negative hurts
    bool removeOnUse = true;
    AudioClipPtr pickupSound;

    // What the use ray sends, with the player's object.
    void PickUpItem(GameObject& user);

    void Awake() override;
};
