#pragma once
// Emits the glyph quads of a laid-out text. Screen texts and world texts share it; the caller
// maps the text's own plane (pixels of the layout, origin at the block's top-left) to the screen.
#include <functional>
#include <glm/glm.hpp>

#include "engine/ui/TextLayout.h"

class Font;
class UiMesh;

class TextRenderer {
  public:
    using ToScreen = std::function<glm::vec2(glm::vec2 layoutPixels)>;
    // box: the width the lines align in (layout pixels); origin: where the block's top-left goes.
    static void Emit(UiMesh& mesh, Font& font, const TextLayout& layout, float boxWidth,
                     TextAnchor alignment, glm::vec2 origin, const ToScreen& toScreen,
                     glm::vec4 color);
};
