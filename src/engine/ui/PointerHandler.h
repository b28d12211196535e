#pragma once
// A component that takes pointer presses (mouse, touches, the console's `press`). The event
// system sends a press to the topmost object under the pointer, or the nearest parent of it
// that handles pointers; that handler then gets every drag of the same pointer and its release,
// wherever the pointer has gone.
#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

struct PointerEvent {
    int pointerId = 0;              // -1 the mouse, 0.. touches, others scripts
    glm::vec2 position{0.0f};       // pixels, top-left origin
    glm::vec2 delta{0.0f};          // pixels since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
    bool touch = false;
};

class PointerHandler {
  public:
    virtual ~PointerHandler();

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    // over: the pointer was released above this same handler.
    virtual void OnPointerUp(const PointerEvent&, bool /*over*/) {}
    // The pointer was taken away without a release (the object went inactive, input switched
    // off, the scene ended).
    virtual void OnPointerCancel(int /*pointerId*/) {}

    // Whether a point inside this object's rectangle (local canvas units) hits it; a miss lets
    // the pointer reach what lies beneath.
    virtual bool HitTest(glm::vec2 /*local*/, const UiRect& /*rect*/) const { return true; }
};
