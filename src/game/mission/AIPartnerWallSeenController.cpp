/*
 * Sets followPlayer on the AI found at or above an entering collider, provided one of the two
 * objects is tagged "NPC".
 */
#include "game/mission/AIPartnerWallSeenController.h"

#include "engine/physics/Collider.h"
#include "game/combat/npc/AI.h"

void AIPartnerWallSeenController::OnTriggerEnter(Collider& other) {
    AI* ai = other.gameObject().GetComponentInParent<AI>(true);
    if (!ai) return;
    if (other.gameObject().CompareTag("NPC") || ai->gameObject().CompareTag("NPC"))
        ai->followPlayer = true;
}
