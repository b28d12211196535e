#pragma once
// A colour laid over the whole picture after the world and before the UI: level fades, flashes.
// Alpha 0 (the default) draws nothing.
#include <glm/glm.hpp>

class ScreenFade {
  public:
    static glm::vec4 color() { return color_; }
    static void SetColor(const glm::vec4& c);  // components clamped to 0..1

  private:
    static inline glm::vec4 color_{0.0f};
};
