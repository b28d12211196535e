#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing sets the value under
// the pointer and dragging follows it. fillRect and handleRect (children, set in the scene) are
// re-anchored to show the value: the fill spans from the left edge, the handle sits at the value.
#include <functional>

#include "engine/ui/Selectable.h"

class RectTransform;

class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values are rounded to integers
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    std::function<void(float)> onValueChanged;  // only when the value changes

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0 at minValue, 1 at maxValue
    void SetNormalizedValue(float t);

    void OnEnable() override;

  protected:
    void Pressed(const PointerEvent& e) override { FollowPointer(e); }
    void Dragged(const PointerEvent& e) override { FollowPointer(e); }

  private:
    void FollowPointer(const PointerEvent& e);
    float Clean(float v) const;
    void ShowValue();
    float value_ = 0.0f;
};
