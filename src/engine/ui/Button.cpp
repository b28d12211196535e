#include "engine/ui/Button.h"

void Button::Click() {
    // Copies: a handler may replace the handlers of the button it was called from.
    auto plain = onClick;
    auto byName = onClickName;
    auto byInt = onClickInt;
    const std::string buttonName = gameObject().name();
    const int arg = clickArg;
    if (plain) plain();
    if (byName) byName(buttonName);
    if (byInt) byInt(arg);
}

void Button::Released(const PointerEvent&, bool over) {
    if (over) Click();
}
