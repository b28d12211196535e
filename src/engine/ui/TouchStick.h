#pragma once
// A virtual stick. One finger at a time: pressing inside the stick's area (floating: the base
// jumps to the finger; fixed: it stays at its rest point) and dragging gives a 2-vector of length
// at most 1 — right and up positive — fed to the axes axisX and axisY while held, 0 after.
// The stick gives raw deflection; dead zones belong to whoever reads the axes.
#include <string>

#include "engine/ui/TouchControl.h"

class TouchStick : public TouchControl {
  public:
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    float radius = 90.0f;  // canvas units of full deflection
    bool floating = true;
    glm::vec2 rest{0.5f};    // where the idle base is drawn, fractions of the area
    float idleAlpha = 0.6f;  // idle look relative to the held look

    glm::vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNone; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void Release() override;

  protected:
    void Draw(UiDrawContext& ctx) override;

  private:
    static constexpr int kNone = -1000;
    void Follow(glm::vec2 pixels);
    glm::vec2 RestCentre() const;

    int pointer_ = kNone;
    glm::vec2 centre_{0.0f};  // local units
    glm::vec2 value_{0.0f};
};
