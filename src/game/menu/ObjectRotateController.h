#pragma once
// Turns a displayed model about the world's vertical axis while the pointer that pressed on it
// is held, and eases it back to its resting orientation once let go. The press and the drag
// reach it through a GunDragArea over the model (the model's pointer target).
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class ObjectRotateController : public Component {
  public:
    float rotatSpeed = 200.0f;    // turning speed factor
    bool isMouseDraging = false;  // the model is being dragged
    glm::quat idleRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Horizontal pointer movement is counted in the units of the pointer's horizontal axis
    // ("Mouse X"): this many per pixel.
    static constexpr float kAxisPerPixel = 0.1f;

    void Start() override;
    void Update() override;

    // The drag as the pointer target reports it: pressed, moved by dx pixels, released.
    void PointerPressed();
    void PointerMoved(float dxPixels);
    void PointerReleased();

  private:
    bool held_ = false;
    float frameAxis_ = 0.0f;  // horizontal axis movement gathered since the last Update
};
