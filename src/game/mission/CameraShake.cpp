/*
 * Moves the camera in LateUpdate while a shake runs, and puts it back when the time is up or the
 * component is disabled.
 */
#include "game/mission/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CameraShake::Shake(float seconds, float amount, float decreaseFactor) {
    if (seconds <= 0.0f) return;
    // The rest position is taken only at the start of a shake; taken during one, it would be a
    // displaced point and the camera would stay there.
    if (!shaking()) {
        rest_ = transform().localPosition();
        amount_ = amount;
    } else {
        amount_ = std::max(amount_, amount);
    }
    left_ = std::max(left_, seconds);
    decrease_ = decreaseFactor;
}

void CameraShake::LateUpdate() {
    if (!shaking()) return;
    left_ -= Time::deltaTime * decrease_;
    if (left_ > 0.0f) {
        transform().SetLocalPosition(rest_ + Random::insideUnitSphere() * amount_);
    } else {
        Rest();
    }
}

void CameraShake::OnDisable() {
    if (shaking()) Rest();
}

void CameraShake::Rest() {
    left_ = 0.0f;
    transform().SetLocalPosition(rest_);
}
