#pragma once
// Base of the widgets a pointer presses: buttons, toggles, sliders, dropdowns. A widget that is
// not interactable ignores pointers (it still blocks them) and shows disabledColor. The tint
// multiplies the images on the widget's own object (not its label).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

class Selectable : public Component, public PointerHandler {
  public:
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool isPressed() const { return !pressedBy_.empty(); }
    glm::vec4 tint() const;

    void OnPointerDown(const PointerEvent& e) final;
    void OnDrag(const PointerEvent& e) final;
    void OnPointerUp(const PointerEvent& e, bool over) final;
    void OnPointerCancel(int pointerId) final;
    void OnDisable() override;

  protected:
    // Called only while interactable, for pointers that went down on this widget.
    virtual void Pressed(const PointerEvent&) {}
    virtual void Dragged(const PointerEvent&) {}
    virtual void Released(const PointerEvent&, bool /*over*/) {}
    // The pointer's position in this object's local canvas units (its RectTransform's space).
    glm::vec2 LocalPoint(glm::vec2 pixels) const;

  private:
    bool Holds(int pointerId) const;
    bool interactable_ = true;
    std::vector<int> pressedBy_;
};
