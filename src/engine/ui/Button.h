#pragma once
// A button: a click is a release over the button by the pointer that pressed it. A click calls,
// in order, onClick, onClickName with the button's object name (one handler serves a whole
// screen and switches on the name), and onClickInt with clickArg (a level or gun index bound
// when the scene is built). Any of them may be empty.
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"

class Button : public Selectable {
  public:
    std::function<void()> onClick;
    std::function<void(const std::string&)> onClickName;
    std::function<void(int)> onClickInt;
    int clickArg = 0;

    // Runs the handlers as a click does (ignores interactable: callers decide).
    void Click();

  protected:
    void Released(const PointerEvent& e, bool over) override;
};
