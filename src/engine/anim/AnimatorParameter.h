#pragma once
// A named value of an animator controller. Every Animator playing the controller holds its own
// copy, starting at the default; transitions test it through conditions.
#include <string>

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // Int: rounded; Bool: set when not 0; a Trigger starts clear
};
