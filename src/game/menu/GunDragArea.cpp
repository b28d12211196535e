/*
 * Passes one pointer's press, moves and release to the rotate controller of the model the store
 * shows. A press captures the controller and the pointer id, and drags are forwarded for that id
 * alone. Release, cancel, disabling and a change of model all end in OnPointerCancel, which clears
 * the capture.
 */
#include "game/menu/GunDragArea.h"

#include "engine/core/GameObject.h"
#include "game/menu/ObjectRotateController.h"
#include "game/menu/Store.h"

// Null when the index is out of range, the slot is empty or the model is inactive; a press then
// captures nothing.
ObjectRotateController* GunDragArea::Target() const {
    if (!store || store->index < 0 || store->index >= store->gunCount()) return nullptr;
    GameObject* model = store->Items[static_cast<size_t>(store->index)];
    return model && model->activeInHierarchy() ? model->GetComponent<ObjectRotateController>()
                                               : nullptr;
}

void GunDragArea::OnPointerDown(const PointerEvent& e) {
    if (active_) return;  // one finger turns the gun at a time
    dragging_ = Target();
    if (!dragging_) return;
    active_ = true;
    pointer_ = e.pointerId;
    dragging_->PointerPressed();
}

void GunDragArea::OnDrag(const PointerEvent& e) {
    if (!active_ || e.pointerId != pointer_) return;
    // The gun shown may have changed under the finger (a selector pressed with another one).
    if (dragging_ != Target()) return OnPointerCancel(pointer_);
    dragging_->PointerMoved(e.delta.x);
}

void GunDragArea::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) OnPointerCancel(pointer_);
}

void GunDragArea::OnPointerCancel(int pointerId) {
    if (!active_ || pointerId != pointer_) return;
    // A destroyed controller gets no release, but the capture is cleared either way, or no later
    // press would be accepted.
    if (dragging_ && !dragging_->destroyed()) dragging_->PointerReleased();
    dragging_ = nullptr;
    active_ = false;
}

void GunDragArea::OnDisable() {
    OnPointerCancel(pointer_);
}
