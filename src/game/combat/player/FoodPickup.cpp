/*
 * Registers for the shared use message, then feeds a living player and consumes the item.
 */
#include "game/combat/player/FoodPickup.h"

#include "engine/core/GameObject.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PickupMessage.h"

void FoodPickup::Awake() {
    PickupMessage::Listen(*this, [this](GameObject& user) { PickUpItem(user); });
}

void FoodPickup::PickUpItem(GameObject& user) {
    FPSPlayer* player = user.GetComponent<FPSPlayer>();
    if (!player || player->dead()) return;
    // Hunger drops by passing a negative amount: 25 to remove becomes -25.
    player->UpdateHunger(-hungerToRemove);
    player->HealPlayer(healthToRestore, false);
    PickupMessage::Consume(*this, pickupSound, removeOnUse);
}
