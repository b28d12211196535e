/*
 * Turns the camera by a sine of unscaled time, applied to the rotation saved in Start, so the sway
 * never accumulates.
 */
#include "game/menu/BackdropCamera.h"

#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BackdropCamera::Start() {
    rest_ = transform().rotation();
    startTime_ = Time::unscaledTime;
}

void BackdropCamera::Update() {
    if (period <= 0.0f) return;
    // Ten seconds into a period of 40 the phase is a quarter circle, so the yaw peaks at
    // swayDegrees.
    const double phase = (Time::unscaledTime - startTime_) / period * 2.0 * Mathf::PI;
    const float yaw = swayDegrees * static_cast<float>(std::sin(phase));
    transform().SetRotation(Quat::AngleAxis(yaw, Vec3::up) * rest_);
}
