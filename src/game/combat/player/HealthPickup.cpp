/*
 * Answers the shared use message by healing a living player and consuming the kit.
 */
#include "game/combat/player/HealthPickup.h"

#include "engine/core/GameObject.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PickupMessage.h"

void HealthPickup::Awake() {
    PickupMessage::Listen(*this, [this](GameObject& user) { PickUpItem(user); });
}

void HealthPickup::PickUpItem(GameObject& user) {
    FPSPlayer* player = user.GetComponent<FPSPlayer>();
    if (!player || player->dead()) return;
    // Only healing kits are refused at full health; a negative amount still hurts.
    if (healthToAdd > 0.0f && player->hitPoints >= player->maximumHitPoints) return;
    player->HealPlayer(healthToAdd, false);
    PickupMessage::Consume(*this, pickupSound, removeOnUse);
}
