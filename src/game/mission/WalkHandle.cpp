/*
 * Moves an object round its waypoints with a two-state machine: it walks until close enough, draws
 * a random pause, counts that down and turns to the next point. Update does nothing while one of
 * the global pause, success or game-over flags is set, so a pause resumes where it stopped.
 */
#include "game/mission/WalkHandle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/mission/SceneryRandom.h"
#include "game/state/GlobalConstant.h"

void WalkHandle::Awake() {
    GlobalConstant::isGameOver = false;
    GlobalConstant::isPause = false;
    GlobalConstant::isSuccess = false;
    timeToWaitBeforeNextMove = -1.0f;
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    patrolPointIndex = 0;
}

void WalkHandle::Update() {
    if (GlobalConstant::isPause || GlobalConstant::isSuccess || GlobalConstant::isGameOver) return;
    if (patrolPoints.empty()) return;
    const float dt = Time::deltaTime;
    switch (patrolBehaviorState) {
        case PatrolBehaviorState::MovingToNextPatrolPoint: {
            const Transform* point = patrolPoints[static_cast<size_t>(patrolPointIndex)];
            // A null waypoint holds the patroller here, because the index only advances after an
            // arrival.
            if (!point) return;
            Transform& me = transform();
            glm::vec3 facing = point->position() - me.position();
            // A zero vector has no direction, so on the exact spot the old heading stays.
            if (Vec3::SqrMagnitude(facing) > 0.0f) me.SetRotation(Quat::LookRotation(facing));
            me.SetPosition(me.position() + me.forward() * patrolWalkSpeed * dt);
            // Measured after the step: at 2 m/s a 0.1 s frame moves 0.2 m, far less than the 5 m
            // radius, so the point is not stepped over.
            if (Vec3::Distance(me.position(), point->position()) < kArrival) {
                patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
                timeToWaitBeforeNextMove =
                    SceneryRandom::Range(delayAtPatrolPointMin, delayAtPatrolPointMax);
            }
            break;
        }
        case PatrolBehaviorState::WaitingForNextMove:
            timeToWaitBeforeNextMove -= dt;
            if (timeToWaitBeforeNextMove < 0.0f) {
                // The modulo closes the loop: with three points, index 2 is followed by 0.
                patrolPointIndex = (patrolPointIndex + 1) % static_cast<int>(patrolPoints.size());
                patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
            }
            break;
    }
}

void WalkHandle::UseGravity() {
    if (auto* body = GetComponent<Rigidbody>()) {
        // Gravity does not move a kinematic body, so that mode has to end too.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
}

void WalkHandle::PlayAudioClipAnimalHit(const AudioClipPtr& clip, const glm::vec3& position,
                                        float volume) {
    if (!clip) return;
    GameObject& go = scene().CreateGameObject("Animal Hit");
    go.transform().SetPosition(position);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = 1.0f;
    source.minDistance = 150.0f;
    source.Play();
    Destroy(go, clip->length());
}
