/*
 * Runs one mark through its cycle: InitializeDecal makes it opaque and sets the clock, Update
 * fades it and at the end ReturnToPool deactivates its container. Awake must have found the parent
 * first, since without a container the mark is never live or returned.
 */
#include "game/combat/weapons/FadeOutDecals.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Decal.h"
#include "engine/render/MeshRenderer.h"

void FadeOutDecals::Awake() {
    myTransform = &transform();
    RendererComponent = GetComponent<MeshRenderer>();
    // The fade is done here, copy-on-fade; the decal that laid the quad has no more to do.
    if (auto* decal = GetComponent<Decal>()) decal->SetEnabled(false);
    if (Transform* p = transform().parent()) {
        parentObjTransform = p;
        parentObj = &p->gameObject();
    }
}

void FadeOutDecals::InitializeDecal() {
    startTime = static_cast<float>(Time::time) + static_cast<float>(markDuration);
    if (!RendererComponent) return;
    if (look) {
        // Swapping the material also drops the faded copy left from the last use, so no alpha
        // needs resetting.
        RendererComponent->sharedMaterial = look;  // fully visible, drawn with its kind
    } else {
        tempColor = RendererComponent->material().color();
        tempColor.a = 1.0f;
        RendererComponent->material().SetColor(tempColor);
    }
}

void FadeOutDecals::Update() {
    const float now = static_cast<float>(Time::time);
    if (now < startTime) return;
    // Once alpha reaches 0 the colour is left alone, while the mark waits out the rest of its
    // time.
    if (RendererComponent && RendererComponent->sharedMaterial &&
        RendererComponent->sharedMaterial->color().a > 0.0f) {
        tempColor = RendererComponent->material().color();  // its own copy from here on
        // Alpha falls by 1 per second: from 1.0, a frame of 0.02 s leaves 0.98.
        tempColor.a = std::max(0.0f, tempColor.a - Time::deltaTime);
        RendererComponent->material().SetColor(tempColor);
    }
    if (now >= startTime + static_cast<float>(markDuration)) ReturnToPool();
}

void FadeOutDecals::ReturnToPool() {
    if (!parentObj) return;
    // Awake sets parentObjTransform together with parentObj, so the test above covers both.
    if (poolTransform) parentObjTransform->SetParent(poolTransform, false);
    parentObj->SetActive(false);
}

bool FadeOutDecals::live() const {
    return parentObj && parentObj->activeSelf();
}

void FadeOutDecals::OnDestroy() {
    // Removes the mark from the list, which holds raw pointers and would otherwise keep a dangling
    // one.
    if (auto list = pool.lock())
        list->erase(std::remove(list->begin(), list->end(), this), list->end());
}
