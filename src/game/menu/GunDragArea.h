#pragma once
// The pointer target of the gun on display: a UI rectangle over the model that hands the
// press, the drags and the release of one pointer (mouse, finger, script) to the model's
// ObjectRotateController. The store points `target` at the model it shows.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

class ObjectRotateController;
class Store;

class GunDragArea : public Component, public PointerHandler {
  public:
    Store* store = nullptr;  // the model on display is the store's Items[index]

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(int pointerId) override;
    void OnDisable() override;

  private:
    ObjectRotateController* Target() const;
    ObjectRotateController* dragging_ = nullptr;
    int pointer_ = 0;
    bool active_ = false;
};
