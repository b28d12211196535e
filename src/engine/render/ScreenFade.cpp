/*
 * Clamps each component, so a colour of 1.5 is stored as 1.
 */
#include "engine/render/ScreenFade.h"

void ScreenFade::SetColor(const glm::vec4& c) {
    color_ = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
}
