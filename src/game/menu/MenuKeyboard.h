#pragma once
// Keyboard and controller use of the menus. W, A, S, D (or the controller's d-pad) move a
// highlight between the widgets that can be pressed on screen now, Space (controller A)
// presses the highlighted one as a tap would, A and D move a highlighted slider, and Escape
// (controller Start) presses the back button of the panel on top. A mouse click or a touch
// hides the highlight until a key is used again.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class RectTransform;
class Selectable;

class MenuKeyboard : public Component {
  public:
    static constexpr int kPointer = -200;  // the pointer id of a key press on a widget

    RectTransform* highlight = nullptr;  // the frame drawn around the highlighted widget
    // Panels, topmost first, with the name of the button that leaves each.
    std::vector<std::pair<GameObject*, std::string>> backButtons;

    void Update() override;

    const Selectable* focused() const { return focus_; }

  private:
    struct Candidate {
        Selectable* widget;
        glm::vec2 centre;  // canvas units
        glm::vec2 pixels;  // centre in screen pixels
    };
    std::vector<Candidate> Candidates() const;
    void Move(glm::vec2 direction);
    void Press();
    void Back();
    void ShowHighlight();
    int Direction(const char* axis, float& previous) const;

    Selectable* focus_ = nullptr;
    float dpadX_ = 0.0f, dpadY_ = 0.0f;
};
