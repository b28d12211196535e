#pragma once
// Keeps a camera's viewport on the screen area of a UI rectangle, so a 3D view (the gun on
// display) stays inside its frame on any screen shape.
#include "engine/core/Component.h"

class Camera;
class RectTransform;

class RectViewport : public Component {
  public:
    Camera* view = nullptr;          // the camera whose rect follows
    RectTransform* frame = nullptr;  // the UI area it fills

    void LateUpdate() override;
};
