/*
 * Lays out a label at the pixel size the screen scale asks for and emits its glyphs into the draw
 * context's mesh. Drawing and measuring share one cached layout, redone only when an input to it
 * changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRenderer.h"

namespace {
int PixelSize(float fontSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, 512);
}
}  // namespace

const TextLayout& Text::Layout(int pixelSize, float wrapPixels) {
    Font& font = Font::Default();
    // PixelSize returns at least 1 and an unused cache_ holds 0, so the first call always runs the
    // layout.
    if (cache_.pixelSize != pixelSize || cachedText_ != text || cachedWrap_ != wrapPixels ||
        cachedSpacing_ != lineSpacing || cachedGeneration_ != font.generation()) {
        cache_ = TextLayout::Run(font, text, pixelSize, wrapPixels, lineSpacing);
        cachedText_ = text;
        cachedWrap_ = wrapPixels;
        cachedSpacing_ = lineSpacing;
        cachedGeneration_ = font.generation();
    }
    return cache_;
}

glm::vec2 Text::PreferredSize() {
    // The scale comes from the last Populate that drew something, and is 1 before that.
    const int px = PixelSize(fontSize, lastPixelsPerUnit_);
    const float unit = static_cast<float>(px) / std::max(fontSize, 1e-3f);
    float wrapPx = 0.0f;
    if (wrap)
        if (auto* rt = GetComponent<RectTransform>()) wrapPx = rt->rect().size.x * unit;
    return Layout(px, wrapPx).size / unit;
}

void Text::Populate(UiDrawContext& ctx) {
    if (text.empty() || fontSize <= 0.0f) return;
    lastPixelsPerUnit_ = ctx.pixelsPerUnit;
    const int px = PixelSize(fontSize, ctx.pixelsPerUnit);
    // Taken from the rounded size, not from pixelsPerUnit, so layout pixels map back exactly: 28
    // units at scale 1.3 give 36 pixels and a unit of 36 / 28.
    const float unit = static_cast<float>(px) / fontSize;  // layout pixels per local unit
    const float boxW = ctx.rect.size.x * unit;
    const TextLayout& layout = Layout(px, wrap ? boxW : 0.0f);
    const glm::vec2 origin{0.0f, layout.TopOffset(ctx.rect.size.y * unit, alignment)};
    const glm::vec2 rectMin = ctx.rect.min;
    TextRenderer::Emit(
        ctx.mesh, Font::Default(), layout, boxW, alignment, origin,
        [&](glm::vec2 p) { return ctx.ToPixels(rectMin + p / unit); }, color * ctx.tint);
}
