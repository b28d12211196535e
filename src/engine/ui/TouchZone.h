#pragma once
// A touch zone of the kit. A button zone holds its named button while any finger is on it (a
// fire button, jump, reload ...). A look zone turns finger drags into pointer movement on its
// axes: each frame's movement in canvas units times `sensitivity`, right and up positive. The
// axes are per-frame movements (like the mouse's), not stick levels, so a drag turns the view
// by its length alone, at any frame rate.
#include <string>
#include <vector>

#include "engine/ui/TouchControl.h"

enum class TouchZoneKind { Button, Look };

class TouchZone : public TouchControl {
  public:
    TouchZoneKind kind = TouchZoneKind::Button;
    std::string button;  // Button: the named button it holds
    std::string axisX = "Mouse X";
    std::string axisY = "Mouse Y";
    float sensitivity = 0.06f;  // Look: axis units per canvas unit dragged
    std::string label;          // drawn in the middle of a button
    glm::vec4 labelColor{1.0f, 1.0f, 1.0f, 0.9f};
    float labelSize = 24.0f;  // canvas units

    bool pressed() const { return !pointers_.empty(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(int pointerId) override;
    void Release() override;

  protected:
    void Draw(UiDrawContext& ctx) override;

  private:
    void Lift(int pointerId);
    std::vector<int> pointers_;
};
