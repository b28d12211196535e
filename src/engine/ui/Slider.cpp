/*
 * Keeps a value within its limits and shows it by moving anchors. A pointer's place along the
 * width becomes a fraction, which SetNormalizedValue turns into a value and SetValue then cleans,
 * stores, shows and reports.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

float Slider::Clean(float v) const {
    if (!std::isfinite(v)) v = minValue;
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    // Calls a copy, so the handler may replace or clear onValueChanged while it runs.
    if (auto handler = onValueChanged) handler(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    ShowValue();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    value_ = Clean(value_);
    ShowValue();
}

void Slider::FollowPointer(const PointerEvent& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || rt->rect().size.x <= 0.0f) return;
    const glm::vec2 local = LocalPoint(e.position);
    // With min.x -100 and width 200, a local x of 50 gives 0.75.
    SetNormalizedValue((local.x - rt->rect().min.x) / rt->rect().size.x);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = t;
    }
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}
