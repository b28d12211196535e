/*
 * Scales the splash from 0.6 to full size on each enable and schedules the end event.
 */
#include "game/mission/CoinsSplash.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/mission/GamePlay.h"

void CoinsSplash::OnEnable() {
    if (auto* rect = GetComponent<RectTransform>()) rect->scale = glm::vec2(0.6f);
    Tween::ScaleTo(gameObject(), glm::vec3(1.0f), popSeconds).SetEase(Ease::OutBack);
    // A splash shown again restarts its time; the earlier call would hide it too soon.
    CancelInvoke("End");
    Invoke("End", showSeconds, [this] {
        if (controller) controller->AnimEventCoinsSplash();
    });
}
