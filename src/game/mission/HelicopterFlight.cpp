/*
 * Moves the object by distance per frame rather than by time per leg. Start puts it on the first
 * point; Update waits out the delay, then advances leg_ as points are reached, until none is left
 * and the object switches itself off.
 */
#include "game/mission/HelicopterFlight.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"

void HelicopterFlight::Start() {
    if (route.size() < 2) {
        Log::Error("HelicopterFlight on '{}': a route needs 2 points, it has {}; no flight",
                   gameObject().name(), route.size());
        gameObject().SetActive(false);
        return;
    }
    transform().SetPosition(route[0]);
    // The heading is flattened, so the nose stays level even when the first leg climbs.
    transform().SetRotation(
        Quat::LookRotation(Vec3::ProjectOnPlane(route[1] - route[0], Vec3::up)));
    if (model) model->SetActive(false);
}

void HelicopterFlight::Update() {
    if (route.size() < 2) return;
    const float dt = Time::deltaTime;
    if (!flying_) {
        waited_ += dt;
        if (waited_ < startDelay) return;
        flying_ = true;
        if (model) model->SetActive(true);
        if (engineSound) engineSound->Play();
    }
    if (rotor)
        rotor->SetLocalRotation(rotor->localRotation() *
                                Quat::AngleAxis(kRotorTurn * dt, Vec3::up));

    float step = speed * dt;
    glm::vec3 at = transform().position();
    // One frame may pass several points: with 5 m left on a leg and a step of 8 m, the point is
    // reached and the other 3 m go into the next leg, so corners cost no speed.
    while (step > 0.0f && leg_ + 1 < route.size()) {
        const glm::vec3 target = route[leg_ + 1];
        const float left = Vec3::Distance(at, target);
        if (left > step) {
            at = Vec3::MoveTowards(at, target, step);
            break;
        }
        at = target;
        step -= left;
        ++leg_;
    }
    transform().SetPosition(at);
    if (leg_ + 1 >= route.size()) {
        gameObject().SetActive(false);
        return;
    }
    const glm::vec3 heading = Vec3::ProjectOnPlane(route[leg_ + 1] - at, Vec3::up);
    // On a vertical leg the flattened heading is nearly zero and gives no direction, so the last
    // rotation is kept.
    if (Vec3::SqrMagnitude(heading) > 1e-4f) transform().SetRotation(Quat::LookRotation(heading));
}
