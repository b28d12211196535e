/*
 * Gates drawing and touch by two pairs of switches, the control's own and the kit's; a control
 * with no controller counts as having its kit on. Populate asks shown() and HitTest asks
 * delivering(), so either can be off without the other.
 */
#include "engine/ui/TouchControl.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/UiTextures.h"

void TouchControl::SetInputEnabled(bool enabled) {
    if (inputEnabled_ == enabled) return;
    inputEnabled_ = enabled;
    if (!enabled) Release();
}

bool TouchControl::shown() const {
    return !hidden_ && (!controller_ || controller_->kitShown());
}

bool TouchControl::delivering() const {
    return inputEnabled_ && (!controller_ || controller_->kitInput());
}

bool TouchControl::HitTest(glm::vec2 local, const UiRect& rect) const {
    if (!delivering()) return false;
    if (shape == TouchShape::Rect || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return true;
    // The offset is measured in half-sizes, so a circle in an oblong rect is an ellipse: in 200 by
    // 100, a point (60, 40) from the centre gives (0.6, 0.8), on its edge.
    const glm::vec2 d = (local - rect.center()) / (rect.size * 0.5f);
    return glm::dot(d, d) <= 1.0f;
}

void TouchControl::Populate(UiDrawContext& ctx) {
    if (shown()) Draw(ctx);
}

glm::vec2 TouchControl::LocalPoint(glm::vec2 pixels) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return pixels;
    const float scale = rt->canvasScale() > 0.0f ? rt->canvasScale() : 1.0f;
    return rt->CanvasToLocal(pixels / scale);
}

void TouchControl::DrawShape(UiDrawContext& ctx, const UiRect& r, float alpha, TouchShape s) const {
    glm::vec4 c = color * ctx.tint;
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    if (s == TouchShape::Rect) return ctx.Rect(r, {0, 0, 1, 1}, c, 0);
    const auto& disc = Sprite::Circle();
    ctx.Rect(r, disc->uv(), c, UiTextures::For(disc->texture()));
}
