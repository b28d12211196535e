/*
 * Marks a demolition point and offers the ready control while the player stands in its trigger.
 * Staying inside publishes this place's id in GlobalConstant::c4pointId; leaving hides the
 * control.
 */
#include "game/mission/TargetPlace.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/mission/GamePlay.h"
#include "game/state/GlobalConstant.h"

void TargetPlace::Start() {
    if (!controller) controller = scene().FindObjectOfType<GamePlay>(true);
}

bool TargetPlace::Detonated() const {
    return controller && controller->PointDetonated(id);
}

bool TargetPlace::Offers() const {
    // During planting or a countdown no place makes an offer, so c4pointId keeps naming the point
    // in use.
    if (GlobalConstant::isInC4State || GlobalConstant::C4DestroyTime > 0) return false;
    if (controller && controller->isStarttext) return false;
    return !Detonated();
}

void TargetPlace::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Recorded before the offer test, so a place already detonated still reports the player
    // inside, as MissionCommands::Charge needs.
    playerInside_ = true;
    if (!Offers()) return;
    if (C4Button) C4Button->SetActive(true);
    GlobalConstant::c4pointId = id;
    GlobalConstant::isC4buttonPress = false;
}

void TargetPlace::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    playerInside_ = false;
    if (C4Button) C4Button->SetActive(false);
}
