#include "game/combat/player/CameraControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "game/combat/player/FPSRigidBodyWalker.h"

void CameraControl::Start() {
    if (!FPSWalkerComponent && playerObj)
        FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
    if (FPSWalkerComponent) currentHeight = FPSWalkerComponent->midPos;
}

void CameraControl::PlayJump() {
    dipVel_ = 0.6f;
}
void CameraControl::PlayLand() {
    dipVel_ = -1.2f;
}

void CameraControl::LateUpdate() {
    const float dt = Time::deltaTime;
    // The kick of a hit fades back towards looking straight along the pivot.
    if (dt > 0.0f) {
        const float t = 1.0f - std::exp(-kickRecoverySpeed * dt);
        transform().SetLocalRotation(Quat::Slerp(transform().localRotation(), Quat::identity, t));
        // A critically damped spring brings the jump and land offset back to rest.
        dip_ = Mathf::SmoothDamp(dip_, 0.0f, dipVel_, 0.08f, dt);
    }
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    Transform* pivot = transform().parent();
    if (!walker || !pivot) return;
    const glm::vec3 body = walker->transform().position();
    if (dt > 0.0f)
        currentHeight = Mathf::SmoothDamp(currentHeight, walker->midPos, heightVel_,
                                          std::max(walker->camDampSpeed, 0.001f), dt);
    if (!placed_ || camSmoothSpeed <= 0.0f || dt <= 0.0f) {
        followY_ = body.y;
        followVel_ = 0.0f;
        placed_ = true;
    } else {
        followY_ = Mathf::SmoothDamp(followY_, body.y, followVel_, camSmoothSpeed, dt);
        // Never trail by more than a step, whatever the frame rate.
        followY_ = std::clamp(followY_, body.y - 0.5f, body.y + 0.5f);
    }
    const glm::vec3 side = walker->transform().right() * walker->leanPos;
    pivot->SetPosition(glm::vec3(body.x, followY_ + currentHeight + dip_, body.z) + side);
}

PlayerStance* CameraControl::stance() const {
    return FPSWalkerComponent;
}
