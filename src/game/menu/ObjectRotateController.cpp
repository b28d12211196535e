/*
 * Gathers pointer movement between frames and applies it in Update, which either turns the held
 * model or eases it towards idleRotation.
 */
#include "game/menu/ObjectRotateController.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kDegreesFactor = 0.017453292f;  // the turn is speed × axis × this, in degrees
constexpr float kEaseRate = 2.0f;               // per second: the share of the way back per frame
}  // namespace

void ObjectRotateController::Start() {
    Time::timeScale = 1.0f;
    // Whatever orientation the model has at this point becomes its resting one, replacing any
    // earlier value.
    idleRotation = transform().rotation();
}

void ObjectRotateController::Update() {
    if (held_) {
        isMouseDraging = true;
        // A drag of 10 pixels adds 1.0 to the axis, which at speed 200 turns the model about -3.49
        // degrees.
        const float degrees = -frameAxis_ * rotatSpeed * kDegreesFactor;
        frameAxis_ = 0.0f;
        if (degrees != 0.0f)
            transform().SetRotation(Quat::AngleAxis(degrees, Vec3::up) * transform().rotation());
        return;
    }
    frameAxis_ = 0.0f;
    // Capped at 1 so a frame longer than half a second lands on the resting orientation instead of
    // overshooting.
    const float t = std::min(kEaseRate * Time::deltaTime, 1.0f);
    transform().SetRotation(Quat::Lerp(transform().rotation(), idleRotation, t));
}

void ObjectRotateController::PointerPressed() {
    held_ = true;
    frameAxis_ = 0.0f;
}

void ObjectRotateController::PointerMoved(float dxPixels) {
    if (held_) frameAxis_ += dxPixels * kAxisPerPixel;
}

void ObjectRotateController::PointerReleased() {
    held_ = false;
    isMouseDraging = false;
}
