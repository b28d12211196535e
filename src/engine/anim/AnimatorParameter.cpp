/*
 * Gives the lower-case word for a parameter type, as used in log messages; a value outside the
 * enum gives "?".
 */
#include "engine/anim/AnimatorParameter.h"

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
