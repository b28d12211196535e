/*
 * Flips on a release over the toggle and passes each change on in order: state, graphic, group,
 * then handler.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    if (on && group) group->NotifyOn(*this);
    // The handler is called through a copy, so it may replace onValueChanged while running.
    if (auto handler = onValueChanged) handler(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::Released(const PointerEvent&, bool over) {
    if (!over) return;
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}
