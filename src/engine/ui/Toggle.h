#pragma once
// An on/off switch: a click flips it; `graphic` (a check mark) is shown while it is on. In a
// ToggleGroup at most one toggle is on, and clicking the one that is on keeps it on.
#include <functional>

#include "engine/ui/Selectable.h"

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
  public:
    Graphic* graphic = nullptr;  // the check mark, set in the scene
    ToggleGroup* group = nullptr;
    std::function<void(bool)> onValueChanged;  // only when isOn changes

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;

  protected:
    void Released(const PointerEvent& e, bool over) override;

  private:
    void ShowState();
    bool isOn_ = false;
};
