#include "game/mission/HitPointShowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/state/GlobalConstant.h"

void HitPointShowController::DestroyObj() {
    Destroy(gameObject());
}

void HitPointShowController::Update() {
    // A marker's own copy has no templates: it must leave the flag to the HUD's controller.
    if (hitPointPrefeb.empty() || !GlobalConstant::isHited) return;
    GlobalConstant::isHited = false;
    const auto pick =
        static_cast<size_t>(Random::Range(0, static_cast<int>(hitPointPrefeb.size())));
    Transform* at = genPos ? genPos : &transform();
    tempObj =
        Templates::Instantiate(scene(), hitPointPrefeb[pick], at->position(), Quat::identity, at);
    if (tempObj && parent) tempObj->transform().SetParent(parent, true);
}
