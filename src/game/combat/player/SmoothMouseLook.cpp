#include "game/combat/player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/InputControl.h"
#include "game/state/GlobalConstant.h"

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::Start() {
    myTransform = &transform();
    if (!playerObj)
        if (GameObject* cam = scene().FindWithTag("MainCamera"))
            if (auto* control = cam->GetComponent<CameraControl>()) playerObj = control->playerObj;
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    }
    // A body on the pivot must not tumble: the view turns it.
    if (auto* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
    sensitivity = GlobalConstant::senstivity;
    sensitivityAmt = sensitivity;
    // Pitch and yaw of the pivot as placed, with the roll dropped.
    const glm::vec3 e = myTransform->localEulerAngles();
    originalRotation = Quat::Euler(e.x, e.y, 0.0f);
}

void SmoothMouseLook::SetView(float yaw, float pitch) {
    rotationX = yaw;
    rotationY = pitch;
    recoilX = recoilY = 0.0f;
    UpdateAngles(0.0f, 0.0f);
    if (myTransform) myTransform->SetLocalRotation(goalRotation());
    playerMovedTime = static_cast<float>(Time::time);
}

void SmoothMouseLook::UpdateAngles(float lookX, float lookY) {
    const float oldYaw = rotationX;
    const float stepX = lookX * sensitivityAmt * Time::timeScale;
    const float stepY = lookY * sensitivityAmt * Time::timeScale;
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // A kick that would carry the view past its limit is folded into the angle at once, so
    // the clamp below holds it; otherwise it stays pending on top of the angles.
    if (maximumY - stepY < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stepX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = Quat::AngleAxis(rotationX + recoilX, Vec3::up);
    yQuaternion = Quat::AngleAxis(rotationY + recoilY, Vec3::left);
    horizontalDelta = Mathf::DeltaAngle(oldYaw, rotationX);
}

void SmoothMouseLook::Update() {
    if (Time::timeScale <= 0.0f || Time::smoothDeltaTime <= 0.0f) return;
    UpdateAngles(InputComponent ? InputComponent->lookX : 0.0f,
                 InputComponent ? InputComponent->lookY : 0.0f);
    if (thirdPerson || !myTransform) return;
    glm::quat goal = goalRotation();
    glm::quat next = goal;
    if (static_cast<float>(Time::time) - playerMovedTime > 0.1f) {
        // smoothSpeed is the share of the way covered per 1/60 s. Raised to the number of such
        // steps in this frame it covers the same share per second at any frame rate; dividing
        // by the time scale cancels the slowed frame time, so slow motion does not make the
        // view lag.
        const float steps = Time::smoothDeltaTime * 60.0f / Time::timeScale;
        const float t = 1.0f - std::pow(1.0f - std::clamp(smoothSpeed, 0.0f, 1.0f), steps);
        next = Quat::Slerp(myTransform->localRotation(), goal, t);
    }
    const glm::vec3 e = Quat::ToEuler(next);
    myTransform->SetLocalRotation(Quat::Euler(e.x, e.y, 0.0f));
}
