#pragma once
// Scenery that walks on its own (a cart on the village road, goats on a field): it travels a
// closed loop of waypoints at patrolWalkSpeed, pausing a random while at each, and stands
// still while the mission is paused or over. Creating one starts the mission's end and pause
// flags afresh.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class Transform;

enum class PatrolBehaviorState { MovingToNextPatrolPoint = 0, WaitingForNextMove = 1 };

class WalkHandle : public Component {
  public:
    static constexpr float kArrival = 5.0f;  // m: within this the waypoint counts as reached

    std::vector<Transform*> patrolPoints;
    float patrolWalkSpeed = 2.0f;                                      // m/s
    float delayAtPatrolPointMin = 2.0f, delayAtPatrolPointMax = 5.0f;  // s
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;
    float timeToWaitBeforeNextMove = -1.0f;  // s of pause left

    // Lets the patroller fall (for an animation or event, e.g. when it is brought down).
    void UseGravity();
    // A one-shot sound at a point, on a temporary object "Animal Hit" removed after the clip.
    void PlayAudioClipAnimalHit(const AudioClipPtr& clip, const glm::vec3& position, float volume);

    void Awake() override;
    void Update() override;
};
