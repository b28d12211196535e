#pragma once
// A drink lying in the level, tagged "Usable": the use ray's "PickUpItem" lowers the player's
// thirst meter, changes health (negative hurts), and removes the item.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class DrinkPickup : public Component {
  public:
    float thirstToRemove = 25.0f;
    float healthToRestore = 5.0f;
    bool removeOnUse = true;
    AudioClipPtr pickupSound;

    void PickUpItem(GameObject& user);
    void Awake() override;
};
