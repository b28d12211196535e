#pragma once
// One on-screen control of the touch kit: a stick or a touch zone. Each has two switches:
//   hidden        — not drawn (a hidden control with input on still works, invisibly);
//   inputEnabled  — delivers input; off, it lets touches through and lets go of what it held.
// The kit as a whole (TouchController) can also be hidden or muted: the desktop layout keeps the
// controls (so the game's switches still find them) but neither draws nor feeds them.
#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

class TouchController;

enum class TouchShape { Circle, Rect };

class TouchControl : public Graphic, public PointerHandler {
  public:
    TouchShape shape = TouchShape::Circle;

    bool hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool inputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool enabled);

    TouchController* controller() const { return controller_; }
    void SetController(TouchController* c) { controller_ = c; }
    bool shown() const;       // drawn now: not hidden, and the kit is shown
    bool delivering() const;  // takes touches now: input on, and the kit takes input

    bool HitTest(glm::vec2 local, const UiRect& rect) const override;
    void Populate(UiDrawContext& context) override;
    bool takesWidgetTint() const override { return false; }
    void OnPointerCancel(int) override { Release(); }
    void OnDisable() override { Release(); }

    // Lets go of everything delivered (the named button, the stick's axes).
    virtual void Release() = 0;

  protected:
    virtual void Draw(UiDrawContext& context) = 0;
    // The pointer's position in this control's local canvas units.
    glm::vec2 LocalPoint(glm::vec2 pixels) const;
    // A disc (or the rectangle, for rect shapes) of the control's colour scaled by alpha.
    void DrawShape(UiDrawContext& ctx, const UiRect& r, float alpha, TouchShape s) const;

  private:
    TouchController* controller_ = nullptr;
    bool hidden_ = false;
    bool inputEnabled_ = true;
};
