/*
 * Draws an image as a whole quad, as a cropped quad for a linear fill, or as a fan of triangles
 * for a radial one. Populate settles the rectangle, uv and colour, then branches on type and fill
 * method. Partial shapes take their uv from the full rectangle through UvAt, so a fill uncovers
 * the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTextures.h"

namespace {
constexpr float kTau = 6.28318530718f;

// An empty rectangle gives the first uv corner instead of dividing by zero.
glm::vec2 UvAt(const UiRect& r, glm::vec4 uv, glm::vec2 p) {
    const glm::vec2 t = r.size.x > 0 && r.size.y > 0 ? (p - r.min) / r.size : glm::vec2(0.0f);
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}
}  // namespace

void Image::Populate(UiDrawContext& ctx) {
    UiRect r = ctx.rect;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    TextureId texture = 0;
    if (sprite) {
        uv = sprite->uv();
        texture = UiTextures::For(sprite->texture());
        const glm::vec2 s = sprite->size();
        if (preserveAspect && s.x > 0 && s.y > 0 && r.size.x > 0 && r.size.y > 0) {
            // The smaller ratio makes both sides fit: a 100x50 sprite in a 200x200 rectangle gets
            // min(2, 4) = 2 and is drawn 200x100, centred.
            const float k = std::min(r.size.x / s.x, r.size.y / s.y);
            const glm::vec2 fitted = s * k;
            r = UiRect{r.center() - fitted * 0.5f, fitted};
        }
    }
    const glm::vec4 c = color * ctx.tint;
    if (c.a <= 0.0f) return;
    if (type == ImageType::Simple) return ctx.Rect(r, uv, c, texture);

    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) return Radial(ctx, r, uv, c, texture);
    UiRect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.size.x *= amount;
        if (fillOrigin == 1) part.min.x = r.max().x - part.size.x;
    } else {
        part.size.y *= amount;
        // y runs down, so filling from the bottom moves the top edge: a height of 100 at 0.25
        // leaves 25 units that start at 75.
        if (fillOrigin != 1) part.min.y = r.max().y - part.size.y;
    }
    const glm::vec2 a = UvAt(r, uv, part.min), b = UvAt(r, uv, part.max());
    ctx.Rect(part, {a.x, a.y, b.x, b.y}, c, texture);
}

void Image::Radial(UiDrawContext& ctx, const UiRect& r, glm::vec4 uv, glm::vec4 c,
                   TextureId texture) const {
    const glm::vec2 centre = r.center();
    const glm::vec2 half = r.size * 0.5f;
    // edge() divides by both halves, so an empty rectangle has to stop here.
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * kTau;
    const float start = static_cast<float>(std::clamp(fillOrigin, 0, 3)) * kTau * 0.25f;
    const float dir = fillClockwise ? 1.0f : -1.0f;
    // The edge point at angle a (clockwise from the top): the ray from the centre meets the
    // rectangle where its larger normalised coordinate reaches 1.
    auto edge = [&](float a) {
        const glm::vec2 d{std::sin(a), -std::cos(a)};
        const float k = 1.0f / std::max(std::fabs(d.x) / half.x, std::fabs(d.y) / half.y);
        return centre + d * k;
    };
    // Corners lie at these angles from the top; between two stops the edge is straight.
    const float corner = std::atan2(half.x, half.y);
    // For a square these are 45, 135, 225 and 315 degrees.
    const float corners[4] = {corner, kTau * 0.5f - corner, kTau * 0.5f + corner, kTau - corner};
    std::vector<float> stops{0.0f};
    for (float k : corners) {
        // How far past the start, in the sweep direction, each corner lies.
        const float off = std::fmod((dir > 0 ? k - start : start - k) + 2.0f * kTau, kTau);
        // Only corners strictly inside the sweep split it. A square filled to 0.25 clockwise from
        // the top sweeps 90 degrees, so the stops are 0, 45 and 90 and two triangles are drawn.
        if (off > 0.0f && off < sweep) stops.push_back(off);
    }
    stops.push_back(sweep);
    std::sort(stops.begin(), stops.end());
    const glm::vec2 cp = ctx.ToPixels(centre);
    const glm::vec2 cuv = UvAt(r, uv, centre);
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        if (stops[i + 1] - stops[i] <= 0.0f) continue;
        const glm::vec2 p0 = edge(start + dir * stops[i]);
        const glm::vec2 p1 = edge(start + dir * stops[i + 1]);
        ctx.mesh.Triangle({cp, cuv, c}, {ctx.ToPixels(p0), UvAt(r, uv, p0), c},
                          {ctx.ToPixels(p1), UvAt(r, uv, p1), c}, texture);
    }
}
