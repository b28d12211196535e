#pragma once
// The warm-up display of the wave game type: "WAVE COMPLETE" while waveComplete, else
// "INCOMING WAVE" while waveBegins, else "Warmup Time : " and the countdown rounded (halves to
// even). Rewritten only when a value changes, into the UI text on the same object if any.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

class WarmupText : public Component {
  public:
    float warmupGui = 0.0f;  // seconds of warm-up left
    bool waveBegins = false;
    bool waveComplete = false;
    glm::vec4 textColor{1.0f};
    std::string text;

    void Refresh();
    void Update() override { Refresh(); }

  private:
    float oldWarmupGui_ = -512.0f;
    int oldState_ = -512;
};
