#pragma once
// A move from one state (or from any state) to another. It fires when every condition holds
// and, with an exit time, once the source state has played to that point; the destination then
// blends in over the blend duration. Triggers among its conditions are consumed when it fires.
// A transition naming an unknown state or parameter is logged when built and never fires.
#include <string>
#include <string_view>
#include <vector>

class AnimatorController;

enum class AnimatorConditionMode {
    Greater,   // float or int parameter above the threshold
    Less,      // float or int parameter below the threshold
    Equals,    // int parameter equal to the threshold
    NotEqual,  // int parameter other than the threshold
    True,      // bool parameter set (on a trigger: the same as Trigger)
    False,     // bool parameter clear
    Trigger,   // trigger parameter set; consumed when the transition fires
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0.0f;
    int intThreshold = 0;  // threshold rounded, for int parameters
};

class AnimatorTransition {
  public:
    static constexpr int kAnyState = -1;

    AnimatorTransition(AnimatorController& owner, int from, int to);

    int from() const { return from_; }  // state index, or kAnyState
    int to() const { return to_; }      // state index; -1 when it named an unknown state
    const std::vector<AnimatorCondition>& conditions() const { return conditions_; }
    bool hasExitTime() const { return hasExitTime_; }
    float exitTime() const { return exitTime_; }
    float duration() const { return duration_; }
    float offset() const { return offset_; }
    bool canTransitionToSelf() const { return canTransitionToSelf_; }
    // False when built with a fault, or with neither a condition nor an exit time.
    bool usable() const { return !broken_ && to_ >= 0 && (hasExitTime_ || !conditions_.empty()); }

    AnimatorTransition& When(std::string_view parameter, AnimatorConditionMode mode,
                             float threshold = 0.0f);
    // Normalized time of the source state from which the transition may fire. On a looping
    // state an exit time below 1 is reached again in every loop.
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Blend(float seconds);
    AnimatorTransition& Offset(float normalizedTime);  // where the destination starts
    // Any-state transitions leave the destination alone while it plays unless this is set.
    AnimatorTransition& ToSelf(bool allowed);

  private:
    friend class AnimatorController;
    AnimatorController* owner_;
    int from_;
    int to_;
    std::vector<AnimatorCondition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1.0f;
    float duration_ = 0.0f;  // blend seconds
    float offset_ = 0.0f;
    bool canTransitionToSelf_ = false;
    bool broken_ = false;
};
