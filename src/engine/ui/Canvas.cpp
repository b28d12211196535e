/*
 * Converts between screen pixels and canvas units by one factor taken from the height alone, and
 * keeps the list of enabled canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

float Canvas::scaleFactor() const {
    // A reference height of 0 or less falls back to 720, keeping the factor above zero for the
    // divisions below. A 2400x1080 screen gives 1.5 and a 1600x720 canvas.
    const float reference = referenceResolution.y > 0.0f ? referenceResolution.y : 720.0f;
    return screenSize().y / reference;
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const {
    return pixels / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return canvasPoint * scaleFactor();
}

const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

glm::vec2 Canvas::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}
