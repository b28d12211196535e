/*
 * Raises the walker's climbing flag on every stay call and drops it on exit, for the body capsule
 * only.
 */
#include "game/combat/player/Ladder.h"

#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/PlayerContact.h"

void Ladder::OnTriggerStay(Collider& other) {
    if (FPSRigidBodyWalker* walker = PlayerContact::Walker(other)) walker->climbing = true;
}

void Ladder::OnTriggerExit(Collider& other) {
    if (FPSRigidBodyWalker* walker = PlayerContact::Walker(other)) walker->climbing = false;
}
