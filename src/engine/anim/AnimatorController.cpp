/*
 * Builds the description by appending, and the methods here remove nothing, so an index handed out
 * for a parameter, state or transition keeps its meaning. Names are looked up by linear search at
 * the moment of the call and stored as indices. Bad input is logged and then replaced or kept
 * inert, so building can always go on.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Log.h"

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue) {
    // The first type and default stay in force, even if the second call gives others.
    if (int existing = FindParameter(name); existing >= 0) {
        Log::Error("Animator controller '{}': parameter '{}' added twice; kept the first", name_,
                   name);
        return existing;
    }
    // A NaN or infinite default would otherwise reach the rounding in Animator::Sync, where it has
    // no integer result.
    if (!std::isfinite(defaultValue)) {
        Log::Error(
            "Animator controller '{}': default {} of parameter '{}' is not a number; "
            "using 0",
            name_, defaultValue, name);
        defaultValue = 0.0f;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

AnimatorState& AnimatorController::AddState(std::string name, float lengthSeconds, bool loop) {
    if (FindState(name) >= 0)
        Log::Error("Animator controller '{}': state '{}' added twice; names find the first", name_,
                   name);
    // Catches NaN as well. Animator::Advance divides by this length, so 0 must not get through.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log::Error("Animator controller '{}': state '{}' length {} s is not above 0; using 1 s",
                   name_, name, lengthSeconds);
        lengthSeconds = 1.0f;
    }
    // A deque does not move its elements when appending at the end, which keeps earlier returned
    // references valid.
    return states_.emplace_back(std::move(name), lengthSeconds, loop);
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int fromIndex = FindState(from);
    const int toIndex = FindState(to);
    if (fromIndex < 0 || toIndex < 0)
        Log::Error(
            "Animator controller '{}': transition '{}' -> '{}' names an unknown state; it "
            "will never fire",
            name_, from, to);
    const int index = static_cast<int>(transitions_.size());
    AnimatorTransition& t = transitions_.emplace_back(*this, fromIndex, toIndex);
    // With an unknown source the transition is listed under no state, but it is still stored so
    // that the caller has an object to chain setters on.
    if (fromIndex < 0) {
        t.broken_ = true;
    } else {
        // The position in this list is also the order in which Animators test the transitions.
        states_[static_cast<size_t>(fromIndex)].transitions_.push_back(index);
    }
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int toIndex = FindState(to);
    if (toIndex < 0)
        Log::Error(
            "Animator controller '{}': transition from any state to unknown state '{}'; "
            "it will never fire",
            name_, to);
    // The size has to be read before emplace_back, while it still equals the new transition's
    // index.
    anyState_.push_back(static_cast<int>(transitions_.size()));
    return transitions_.emplace_back(*this, AnimatorTransition::kAnyState, toIndex);
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        // With no states yet, defaultState_ is 0 but has no element behind it, hence the empty
        // name.
        Log::Error(
            "Animator controller '{}': default state '{}' is unknown; kept '{}'", name_, name,
            states_.empty() ? std::string() : states_[static_cast<size_t>(defaultState_)].name());
        return false;
    }
    // Animators already playing stay where they are; the new default counts from their next
    // Rebind.
    defaultState_ = index;
    return true;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name() == name) return static_cast<int>(i);
    return -1;
}

// Fault 'p' about "Speed" is stored as "pSpeed", so the same name can be reported once per kind.
// The comparison builds no string, so repeated faults do not allocate.
bool AnimatorController::FirstReport(char kind, std::string_view name) const {
    for (const std::string& r : reported_)
        if (r.size() == name.size() + 1 && r[0] == kind && std::string_view(r).substr(1) == name)
            return false;
    std::string entry(1, kind);
    entry.append(name);
    reported_.push_back(std::move(entry));
    return true;
}
