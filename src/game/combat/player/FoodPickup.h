#pragma once
// Food lying in the level, tagged "Usable": the use ray's "PickUpItem" lowers the player's
// hunger meter, changes health (negative hurts), and removes the item.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class FoodPickup : public Component {
  public:
    float hungerToRemove = 25.0f;  // meter points taken off
    float healthToRestore = 5.0f;  // hit points; negative hurts
    bool removeOnUse = true;
    AudioClipPtr pickupSound;

    void PickUpItem(GameObject& user);
    void Awake() override;
};
