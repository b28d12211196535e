#pragma once
// The root of a screen-space UI. Its children are laid out in canvas units: the reference
// resolution (1280×720) scaled to match the screen's height, so a phone twice as wide as it is
// tall shows a 1440×720 canvas and a 1080p monitor 1280×720 at scale 1.5.
// Canvases draw in sortOrder (lowest first); within one, children draw after their parents and
// later siblings over earlier ones; pointers hit the topmost first.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

class Canvas : public Component {
  public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // pixels the layout is written for

    float scaleFactor() const;  // screen pixels per canvas unit
    glm::vec2 size() const;     // the canvas in canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    // Canvases enabled on active objects, in order of enabling.
    static const std::vector<Canvas*>& all();
    // The screen in pixels (the window's drawable size, or the configured size headless).
    static glm::vec2 screenSize();

    void OnEnable() override;
    void OnDisable() override;
};
