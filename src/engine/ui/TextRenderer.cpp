/*
 * Turns a laid-out text into textured quads, one for each glyph that has a bitmap. The layout
 * supplies pen positions, the font supplies the glyph's box and its place in the atlas, and
 * toScreen maps each corner before it enters the mesh.
 */
#include "engine/ui/TextRenderer.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/UiMesh.h"

void TextRenderer::Emit(UiMesh& mesh, Font& font, const TextLayout& layout, float boxWidth,
                        TextAnchor alignment, glm::vec2 origin, const ToScreen& toScreen,
                        glm::vec4 color) {
    if (color.a <= 0.0f) return;
    const TextureId texture = font.texture();
    const float aw = static_cast<float>(font.atlasWidth());
    const float ah = static_cast<float>(font.atlasHeight());
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        const float lineX = origin.x + layout.LineOffset(line, boxWidth, alignment);
        // With line height 20 and ascent 15, the second line's baseline is 35 below the origin.
        const float baseline =
            origin.y + layout.lineHeight * static_cast<float>(li) + layout.ascent;
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const Glyph& g = font.GetGlyph(layout.chars[k], layout.pixelSize);
            // Skipping leaves the gap intact, because the advance is already in the x of the
            // characters that follow.
            if (g.w <= 0 || g.h <= 0) continue;
            // Whole pixels keep small text sharp.
            const float x0 = std::round(lineX + layout.x[k] + g.xoff);
            const float y0 = std::round(baseline + g.yoff);
            // Measured from the rounded corner, so the quad keeps the bitmap's exact size.
            const float x1 = x0 + static_cast<float>(g.w), y1 = y0 + static_cast<float>(g.h);
            const glm::vec2 pos[4] = {toScreen({x0, y0}), toScreen({x1, y0}), toScreen({x1, y1}),
                                      toScreen({x0, y1})};
            const float u0 = g.x / aw, v0 = g.y / ah;
            const float u1 = (g.x + g.w) / aw, v1 = (g.y + g.h) / ah;
            const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            mesh.Quad(pos, uv, color, texture);
        }
    }
}
