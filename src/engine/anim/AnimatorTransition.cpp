/*
 * Builds one transition through chained calls that each return the transition itself. When checks
 * a condition against the controller's parameter list and stores it by index; a rejected condition
 * is logged and sets broken_, which makes usable() false however many good calls follow. Bad
 * timing values are treated more mildly: they are logged and replaced by 0, and broken_ stays as
 * it was. The lookup happens during the call, so a parameter has to be in the controller before
 * When names it.
 */
#include "engine/anim/AnimatorTransition.h"

#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace {
// Equals and NotEqual take ints alone, so a float parameter has to be tested with Greater or Less.
// True also fits a trigger, which When then stores as Trigger, while False on a trigger is
// refused.
bool Accepts(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
        case M::True:
            return type == T::Bool || type == T::Trigger;
        case M::False:
            return type == T::Bool;
        case M::Trigger:
            return type == T::Trigger;
    }
    // Reached only by a value outside the enum; it fits no type, so When rejects the condition.
    return false;
}

const char* ModeName(AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (mode) {
        case M::Greater:
            return "greater";
        case M::Less:
            return "less";
        case M::Equals:
            return "equals";
        case M::NotEqual:
            return "not-equal";
        case M::True:
            return "true";
        case M::False:
            return "false";
        case M::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

AnimatorTransition::AnimatorTransition(AnimatorController& owner, int from, int to)
    : owner_(&owner), from_(from), to_(to) {}

AnimatorTransition& AnimatorTransition::When(std::string_view parameter, AnimatorConditionMode mode,
                                             float threshold) {
    const int index = owner_->FindParameter(parameter);
    if (index < 0) {
        Log::Error(
            "Animator controller '{}': condition on unknown parameter '{}'; the transition "
            "will never fire",
            owner_->name(), parameter);
        broken_ = true;
        return *this;
    }
    const AnimatorParameterType type = owner_->parameters()[static_cast<size_t>(index)].type;
    if (!Accepts(mode, type)) {
        Log::Error(
            "Animator controller '{}': a '{}' condition does not apply to {} parameter "
            "'{}'; the transition will never fire",
            owner_->name(), ModeName(mode), ToString(type), parameter);
        broken_ = true;
        return *this;
    }
    // Applies to bool and trigger conditions too, where the default of 0 passes. NaN and infinity
    // must stop here because lround has no meaningful result for them.
    if (!std::isfinite(threshold)) {
        Log::Error(
            "Animator controller '{}': threshold {} of the condition on '{}' is not a "
            "number; the transition will never fire",
            owner_->name(), threshold, parameter);
        broken_ = true;
        return *this;
    }
    // After this, a stored condition on a trigger has mode Trigger, so its mode alone tells a
    // reader of conditions() that the parameter is a trigger.
    if (mode == AnimatorConditionMode::True && type == AnimatorParameterType::Trigger)
        mode = AnimatorConditionMode::Trigger;
    // lround rounds halves away from zero: a threshold of 2.5 is kept as 2.5 and as 3.
    conditions_.push_back({mode, index, threshold, static_cast<int>(std::lround(threshold))});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(normalizedTime >= 0.0f)) {
        Log::Error("Animator controller '{}': exit time {} is below 0; using 0", owner_->name(),
                   normalizedTime);
        normalizedTime = 0.0f;
    }
    hasExitTime_ = true;
    exitTime_ = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::Blend(float seconds) {
    // The negated test catches NaN as well as negative seconds.
    if (!(seconds >= 0.0f)) {
        Log::Error("Animator controller '{}': blend of {} s is below 0; using 0", owner_->name(),
                   seconds);
        seconds = 0.0f;
    }
    duration_ = seconds;
    return *this;
}

AnimatorTransition& AnimatorTransition::Offset(float normalizedTime) {
    if (!(normalizedTime >= 0.0f)) {
        Log::Error("Animator controller '{}': start offset {} is below 0; using 0", owner_->name(),
                   normalizedTime);
        normalizedTime = 0.0f;
    }
    offset_ = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf_ = allowed;
    return *this;
}
