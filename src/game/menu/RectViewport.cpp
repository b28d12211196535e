/*
 * Converts the frame's canvas rectangle into screen fractions for the camera after each frame's
 * updates.
 */
#include "game/menu/RectViewport.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void RectViewport::LateUpdate() {
    if (!view || !frame) return;
    const glm::vec2 screen = Canvas::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const UiRect r = frame->canvasBounds();
    const float scale = frame->canvasScale();
    // At scale 2 on a 1920 by 1080 screen, min (96, 54) and size (480, 270) become 0.1 and 0.5,
    // giving a camera bottom of 0.4.
    const glm::vec2 min = r.min * scale / screen, size = r.size * scale / screen;
    // Camera rects count from the bottom-left; the UI's from the top-left.
    view->rect = {std::clamp(min.x, 0.0f, 1.0f), std::clamp(1.0f - min.y - size.y, 0.0f, 1.0f),
                  std::clamp(size.x, 0.01f, 1.0f), std::clamp(size.y, 0.01f, 1.0f)};
}
