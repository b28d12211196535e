#pragma once
// The level fade: fades the whole picture from a colour (fade-in) or to it (fade-out, which
// then reloads the level). Runs on real time, so a fade finishes even while the game is paused.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class LevelLoadFade : public Component {
  public:
    float alpha = 0.0f;  // current opacity of the fade colour, 0..1

    // seconds of real time; fadeIn true: colour → clear, false: clear → colour, then reload.
    void FadeAndLoadLevel(const glm::vec4& color, float seconds, bool fadeIn);

    void OnDisable() override;

  private:
    Sequence Fade(glm::vec4 color, float seconds, bool fadeIn);
};
