/*
 * Hides the object once its seconds have passed since it was enabled or since its watched text
 * last changed.
 */
#include "game/mission/TimedHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/mission/HudText.h"

void TimedHide::OnEnable() {
    shownAt_ = Time::time;
    // Text changed while hidden then counts as already seen.
    lastText_ = HudText::Get(watch);
}

void TimedHide::Update() {
    if (watch) {
        std::string now = HudText::Get(watch);
        if (now != lastText_) {
            lastText_ = std::move(now);
            shownAt_ = Time::time;
        }
    }
    if (Time::time - shownAt_ >= seconds) gameObject().SetActive(false);
}
