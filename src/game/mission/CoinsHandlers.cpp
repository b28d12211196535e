/*
 * Turns the player's first touch into the coinsBoxTrigger signal, which GamePlay::Update clears as
 * it adds the chest's coins.
 */
#include "game/mission/CoinsHandlers.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalConstant.h"

void CoinsHandlers::OnTriggerEnter(Collider& other) {
    if (taken_ || !other.gameObject().CompareTag("Player")) return;
    taken_ = true;
    GlobalConstant::coinsBoxTrigger = true;
    if (Chest) scene().Destroy(*Chest);
}
