/*
 * Fills in one state through setters that return the state itself for chaining and correct
 * out-of-range numbers after logging them.
 */
#include "engine/anim/AnimatorState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

AnimatorState::AnimatorState(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), length_(lengthSeconds), loop_(loop) {}

AnimatorState& AnimatorState::SetSpeed(float speed) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(speed >= 0.0f)) {
        Log::Error("Animator state '{}': speed {} is not 0 or above; using 0", name_, speed);
        speed = 0.0f;
    }
    speed_ = speed;
    return *this;
}

AnimatorState& AnimatorState::SetPose(AnimatorPose pose) {
    pose_ = std::move(pose);
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string functionName,
                                       MessageArg argument) {
    if (!(normalizedTime >= 0.0f && normalizedTime <= 1.0f)) {
        // NaN needs its own case because clamping compares and would let it through; 1.5 becomes 1
        // and -0.2 becomes 0.
        const float clamped =
            std::isnan(normalizedTime) ? 0.0f : std::clamp(normalizedTime, 0.0f, 1.0f);
        Log::Error("Animator state '{}': event '{}' at normalized time {} is outside 0-1; using {}",
                   name_, functionName, normalizedTime, clamped);
        normalizedTime = clamped;
    }
    events_.push_back({normalizedTime, std::move(functionName), std::move(argument)});
    return *this;
}
