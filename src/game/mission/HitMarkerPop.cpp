/*
 * Scale and alpha are computed afresh each frame from t, the fraction of life used, while the
 * drift is added step by step to wherever the marker was placed.
 */
#include "game/mission/HitMarkerPop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/HitPointShowController.h"

int HitMarkerPop::LiveCount() {
    return static_cast<int>(SceneManager::Get().FindObjectsOfType<HitMarkerPop>().size());
}

void HitMarkerPop::Update() {
    const float dt = Time::deltaTime;
    age_ += dt;
    // A life of zero or less gives t = 1 at once, which avoids the division and removes the marker
    // on its first update.
    const float t = lifeSeconds > 0.0f ? std::min(1.0f, age_ / lifeSeconds) : 1.0f;
    if (auto* rect = GetComponent<RectTransform>()) {
        // A frame of 0.03 s in a life of 0.6 s moves 2 of 40 units.
        rect->anchoredPosition.y -= lifeSeconds > 0.0f ? rise * dt / lifeSeconds : 0.0f;
        const float s = 1.0f + growth * t;
        transform().SetLocalScale({s, s, 1.0f});
    }
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true)) g->color.a = 1.0f - t;
    if (t < 1.0f) return;
    if (auto* owner = GetComponent<HitPointShowController>())
        owner->DestroyObj();
    else
        Destroy(gameObject());
}
