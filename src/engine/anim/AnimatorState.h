#pragma once
// One state of an animator controller: a named motion of a given length that plays once or
// loops, an optional pose function that drives transforms procedurally, and timed events.
// States are built by AnimatorController::AddState and tuned by chaining the setters below.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Animator;

// Called once per animated frame with the state's time within one play (0..1; a looping state
// wraps, a finished one holds 1) and the weight to mix its pose in with. During a blend the
// source state's pose runs first at weight 1, then the destination's at the blend weight (0→1),
// so a pose writes lerp(current, itsTarget, weight) into the transforms it drives.
using AnimatorPose = std::function<void(Animator&, float normalizedTime, float weight)>;

// Sent with SendMessage to the animator's object when the state's time passes normalizedTime:
// once per loop for a looping state, once per play otherwise.
struct AnimationEvent {
    float normalizedTime = 0.0f;  // 0..1 of one play
    std::string functionName;     // the receiver's message name
    MessageArg argument;
};

class AnimatorState {
  public:
    AnimatorState(std::string name, float lengthSeconds, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds of one play at speed 1
    bool loop() const { return loop_; }
    float speed() const { return speed_; }
    const AnimatorPose& pose() const { return pose_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    const std::vector<int>& transitions() const { return transitions_; }  // outgoing, in order

    // A negative speed is logged and taken as 0 (the state holds still).
    AnimatorState& SetSpeed(float speed);
    AnimatorState& SetPose(AnimatorPose pose);
    // A time outside 0..1 is logged and clamped.
    AnimatorState& AddEvent(float normalizedTime, std::string functionName,
                            MessageArg argument = {});

  private:
    friend class AnimatorController;
    std::string name_;
    float length_;
    bool loop_;
    float speed_ = 1.0f;
    AnimatorPose pose_;
    std::vector<AnimationEvent> events_;
    std::vector<int> transitions_;  // indices into the controller's transitions
};
