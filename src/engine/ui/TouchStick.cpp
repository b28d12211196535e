/*
 * Follows one finger from press to release and feeds its offset from a centre to two axes. The
 * press fixes that centre for the whole drag, and other fingers are ignored until Release clears
 * the pointer id.
 */
#include "engine/ui/TouchStick.h"

#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

glm::vec2 TouchStick::RestCentre() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return glm::vec2(0.0f);
    return rt->rect().min + rest * rt->rect().size;
}

void TouchStick::OnPointerDown(const PointerEvent& e) {
    if (held() || !delivering()) return;
    pointer_ = e.pointerId;
    centre_ = floating ? LocalPoint(e.position) : RestCentre();
    Follow(e.position);
}

void TouchStick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void TouchStick::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) Release();
}

void TouchStick::Follow(glm::vec2 pixels) {
    // With radius 90, a finger (108, -144) from the centre gives (1.2, -1.6), of length 2; it is
    // cut to (0.6, -0.8), and value_ becomes (0.6, 0.8).
    glm::vec2 v = (LocalPoint(pixels) - centre_) / (radius > 0.0f ? radius : 1.0f);
    const float length = glm::length(v);
    if (length > 1.0f) v /= length;
    value_ = {v.x, -v.y};  // screen y grows downward; the stick's up is +1
    Input::SetAxisFrom(InputSource::Touch, axisX, value_.x);
    Input::SetAxisFrom(InputSource::Touch, axisY, value_.y);
}

void TouchStick::Release() {
    // An idle stick sends nothing, so releasing it does not write zeros over an axis that another
    // touch control may be feeding.
    const bool wasHeld = held() || value_ != glm::vec2(0.0f);
    pointer_ = kNone;
    value_ = glm::vec2(0.0f);
    if (!wasHeld) return;
    Input::SetAxisFrom(InputSource::Touch, axisX, 0.0f);
    Input::SetAxisFrom(InputSource::Touch, axisY, 0.0f);
}

void TouchStick::Draw(UiDrawContext& ctx) {
    const glm::vec2 c = held() ? centre_ : RestCentre();
    const float alpha = held() ? 1.0f : idleAlpha;
    const glm::vec2 base(radius);
    DrawShape(ctx, UiRect{c - base, base * 2.0f}, alpha * 0.5f, TouchShape::Circle);
    const glm::vec2 knob(radius * 0.45f);
    const glm::vec2 at = c + glm::vec2(value_.x, -value_.y) * radius;
    DrawShape(ctx, UiRect{at - knob, knob * 2.0f}, alpha, TouchShape::Circle);
}
