/*
 * Remembers which pointers went down on a widget and turns their events into the Pressed, Dragged
 * and Released hooks. Drags and releases of ids that were never recorded are dropped, so a gesture
 * begun elsewhere does nothing here.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // A gesture held at this moment stays ignored to its end, even if the widget becomes
    // interactable again before the release.
    if (!interactable) pressedBy_.clear();
}

glm::vec4 Selectable::tint() const {
    if (!interactable_) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

bool Selectable::Holds(int id) const {
    return std::find(pressedBy_.begin(), pressedBy_.end(), id) != pressedBy_.end();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (!interactable_) return;
    if (!Holds(e.pointerId)) pressedBy_.push_back(e.pointerId);
    Pressed(e);
}

void Selectable::OnDrag(const PointerEvent& e) {
    if (interactable_ && Holds(e.pointerId)) Dragged(e);
}

void Selectable::OnPointerUp(const PointerEvent& e, bool over) {
    if (!Holds(e.pointerId)) return;
    // Erased before the hook, so isPressed() is already false inside Released when this was the
    // last pointer.
    std::erase(pressedBy_, e.pointerId);
    if (interactable_) Released(e, over);
}

void Selectable::OnPointerCancel(int pointerId) {
    std::erase(pressedBy_, pointerId);
}

void Selectable::OnDisable() {
    pressedBy_.clear();
}

glm::vec2 Selectable::LocalPoint(glm::vec2 pixels) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return pixels;
    const float scale = rt->canvasScale() > 0.0f ? rt->canvasScale() : 1.0f;
    return rt->CanvasToLocal(pixels / scale);
}
