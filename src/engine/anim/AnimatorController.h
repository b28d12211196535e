#pragma once
// The description an Animator plays: parameters, states and transitions, built in code and
// shared by every Animator that plays it (one controller for all the instances of a template).
// Build it completely, then hand it out as shared_ptr<const AnimatorController>.
//
//   auto c = std::make_shared<AnimatorController>("Walker");
//   c->AddParameter("AnimState", AnimatorParameterType::Int);
//   c->AddState("Idle", 1.2f, true).SetPose(IdlePose);
//   c->AddState("Walk", 0.8f, true).SetPose(WalkPose);
//   c->AddTransition("Idle", "Walk").When("AnimState", AnimatorConditionMode::Equals, 1)
//       .Blend(0.15f);
//
// States and parameters are found by name when a transition or condition is added, so add them
// first. The first state added is the default one. References returned by the Add functions
// stay valid for the controller's life.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

class AnimatorController {
  public:
    explicit AnimatorController(std::string name);
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    // A second parameter of the same name is logged and ignored; returns its index either way.
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // A length that is not above 0 is logged and taken as 1 s; a repeated name is logged and
    // the new state is unreachable by name.
    AnimatorState& AddState(std::string name, float lengthSeconds, bool loop = true);
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);
    // Returns false (and logs) for an unknown state.
    bool SetDefaultState(std::string_view name);

    int FindParameter(std::string_view name) const;  // -1 when unknown
    int FindState(std::string_view name) const;      // -1 when unknown
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    size_t stateCount() const { return states_.size(); }
    const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    const AnimatorTransition& transition(int index) const {
        return transitions_[static_cast<size_t>(index)];
    }
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }

    // True the first time a fault of this kind about this name is reported for the controller,
    // so a hundred animators sharing it log a mistake once rather than every frame.
    bool FirstReport(char kind, std::string_view name) const;

  private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::vector<int> anyState_;
    int defaultState_ = 0;
    mutable std::vector<std::string> reported_;  // kind character followed by the name
};
