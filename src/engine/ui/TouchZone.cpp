/*
 * Keeps the fingers on the zone in order of arrival. A button is pressed when the list gains its
 * first finger and released when it loses its last; a look zone listens to the front finger alone,
 * and the next one takes over when that lifts.
 */
#include "engine/ui/TouchZone.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRenderer.h"

void TouchZone::OnPointerDown(const PointerEvent& e) {
    if (!delivering()) return;
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
    pointers_.push_back(e.pointerId);
    if (kind == TouchZoneKind::Button && pointers_.size() == 1 && !button.empty())
        Input::PressFrom(InputSource::Touch, button);
}

void TouchZone::OnDrag(const PointerEvent& e) {
    if (kind != TouchZoneKind::Look || pointers_.empty() || pointers_.front() != e.pointerId)
        return;
    const RectTransform* rt = GetComponent<RectTransform>();
    const float scale = rt && rt->canvasScale() > 0.0f ? rt->canvasScale() : 1.0f;
    // Dividing by the canvas scale makes a drag count the same at any resolution: 30 pixels at
    // scale 2 are 15 units, times 0.06 gives 0.9.
    const glm::vec2 moved = e.delta / scale * sensitivity;
    Input::AddAxisDelta(InputSource::Touch, axisX, moved.x);
    Input::AddAxisDelta(InputSource::Touch, axisY, -moved.y);
}

void TouchZone::OnPointerUp(const PointerEvent& e, bool) {
    Lift(e.pointerId);
}

// Drops just the cancelled finger, unlike the base class, which releases everything; a button
// stays held while another finger remains.
void TouchZone::OnPointerCancel(int pointerId) {
    Lift(pointerId);
}

void TouchZone::Lift(int pointerId) {
    const size_t before = pointers_.size();
    std::erase(pointers_, pointerId);
    // The count from before the erase keeps a finger that never pressed here from releasing the
    // button.
    if (before > 0 && pointers_.empty() && kind == TouchZoneKind::Button && !button.empty())
        Input::ReleaseFrom(InputSource::Touch, button);
}

void TouchZone::Release() {
    const bool wasPressed = !pointers_.empty();
    pointers_.clear();
    if (wasPressed && kind == TouchZoneKind::Button && !button.empty())
        Input::ReleaseFrom(InputSource::Touch, button);
}

void TouchZone::Draw(UiDrawContext& ctx) {
    DrawShape(ctx, ctx.rect, pressed() ? 1.0f : 0.7f, shape);
    if (label.empty() || labelSize <= 0.0f) return;
    Font& font = Font::Default();
    const int px = std::clamp(static_cast<int>(labelSize * ctx.pixelsPerUnit + 0.5f), 1, 512);
    // The text is laid out in whole pixels, and unit converts back by the rounded size: label size
    // 25 at 1.5 pixels per unit gives px 38 and unit 1.52, so the label still spans 25 units.
    const float unit = static_cast<float>(px) / labelSize;
    const TextLayout layout = TextLayout::Run(font, label, px, 0.0f);
    const glm::vec2 box = ctx.rect.size * unit;
    const glm::vec2 origin{0.0f, layout.TopOffset(box.y, TextAnchor::MiddleCenter)};
    const glm::vec2 rectMin = ctx.rect.min;
    TextRenderer::Emit(
        ctx.mesh, font, layout, box.x, TextAnchor::MiddleCenter, origin,
        [&](glm::vec2 p) { return ctx.ToPixels(rectMin + p / unit); }, labelColor * ctx.tint);
}
