#pragma once
// The wave counter of the wave game type: "Wave N - Remaining : M" in textColor, rewritten only
// when a value changes, into the UI text on the same object when there is one.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

class WaveText : public Component {
  public:
    int waveGui = 0;   // wave number
    int waveGui2 = 0;  // NPCs of the wave still to kill
    glm::vec4 textColor{1.0f};
    std::string text;  // what the display shows

    void Refresh();  // rewrites the text if a value changed
    void Update() override { Refresh(); }

  private:
    int oldWaveGui_ = -512;
    int oldWaveGui2_ = -512;
};
