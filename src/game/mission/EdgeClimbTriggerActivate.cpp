/*
 * Enables the assigned box collider on any entry, whoever enters.
 */
#include "game/mission/EdgeClimbTriggerActivate.h"

#include "engine/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider&) {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
}
