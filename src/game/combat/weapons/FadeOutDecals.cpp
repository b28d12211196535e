#include "game/combat/weapons/FadeOutDecals.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Decal.h"
#include "engine/render/MeshRenderer.h"

void FadeOutDecals::Awake() {
    myTransform = &transform();
    RendererComponent = GetComponent<MeshRenderer>();
    decal_ = GetComponent<Decal>();
    if (Transform* p = transform().parent()) {
        parentObjTransform = p;
        parentObj = &p->gameObject();
    }
}

void FadeOutDecals::InitializeDecal() {
    startTime = static_cast<float>(Time::time) + static_cast<float>(markDuration);
    if (decal_) {
        // The renderer's decal does the fading: fully visible, then one second to nothing.
        decal_->visibleSeconds = static_cast<float>(markDuration);
        decal_->fadeSeconds = 1.0f;
        decal_->destroyWhenFaded = false;
        decal_->Restart();
    } else if (RendererComponent) {
        tempColor = RendererComponent->material().color();
        tempColor.a = 1.0f;
        RendererComponent->material().SetColor(tempColor);
    }
}

void FadeOutDecals::Update() {
    const float now = static_cast<float>(Time::time);
    if (now < startTime) return;
    if (!decal_ && RendererComponent) {
        tempColor = RendererComponent->material().color();
        tempColor.a = std::max(0.0f, tempColor.a - Time::deltaTime);
        RendererComponent->material().SetColor(tempColor);
    }
    if (now >= startTime + static_cast<float>(markDuration)) ReturnToPool();
}

void FadeOutDecals::ReturnToPool() {
    if (!parentObj) return;
    if (poolTransform) parentObjTransform->SetParent(poolTransform, false);
    parentObj->SetActive(false);
}

bool FadeOutDecals::live() const {
    return parentObj && parentObj->activeSelf();
}

void FadeOutDecals::OnDestroy() {
    if (auto list = pool.lock())
        list->erase(std::remove(list->begin(), list->end(), this), list->end());
}
