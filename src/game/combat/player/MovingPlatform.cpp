/*
 * Tracks the position as a fraction of the travel path and turns round at either end after a wait.
 */
#include "game/combat/player/MovingPlatform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void MovingPlatform::Start() {
    start_ = transform().position();
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void MovingPlatform::FixedUpdate() {
    const float length = glm::length(travel);
    if (!active || length <= 0.0f || speed <= 0.0f) return;
    const float dt = Time::deltaTime;
    if (waited_ > 0.0f) {
        waited_ -= dt;
        return;
    }
    // Dividing by the path length turns metres into a fraction: 1.5 m/s for 0.02 s on a 4 m path
    // adds 0.0075.
    along_ += dir_ * speed * dt / length;
    if (along_ >= 1.0f || along_ <= 0.0f) {
        // Clamping removes the overshoot, so the platform stops exactly on its end point.
        along_ = std::clamp(along_, 0.0f, 1.0f);
        dir_ = -dir_;
        waited_ = waitTime;
    }
    const glm::vec3 target = start_ + travel * along_;
    if (Rigidbody* body = GetComponent<Rigidbody>())
        body->MovePosition(target);
    else
        transform().SetPosition(target);
}
