/*
 * Sets the global game-over flag when a collider tagged Player enters the trigger.
 */
#include "game/mission/WaterLevelFail.h"

#include "engine/physics/Collider.h"
#include "game/state/GlobalConstant.h"

void WaterLevelFail::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) GlobalConstant::isGameOver = true;
}
