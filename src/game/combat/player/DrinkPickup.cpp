/*
 * Registers for the pick-up message on waking, then applies thirst, health and removal in that
 * order to a living player.
 */
#include "game/combat/player/DrinkPickup.h"

#include "engine/core/GameObject.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PickupMessage.h"

void DrinkPickup::Awake() {
    PickupMessage::Listen(*this, [this](GameObject& user) { PickUpItem(user); });
}

void DrinkPickup::PickUpItem(GameObject& user) {
    FPSPlayer* player = user.GetComponent<FPSPlayer>();
    // A dead player or a non-player user leaves the item unconsumed.
    if (!player || player->dead()) return;
    player->UpdateThirst(-thirstToRemove);
    player->HealPlayer(healthToRestore, false);
    PickupMessage::Consume(*this, pickupSound, removeOnUse);
}
