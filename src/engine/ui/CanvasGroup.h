#pragma once
// Fades and locks a whole panel: alpha multiplies every graphic under this object; with
// interactable off its widgets ignore pointers; with blocksRaycasts off pointers pass through it
// to whatever lies beneath.
#include "engine/core/Component.h"

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;  // 0 transparent .. 1 opaque
    bool interactable = true;
    bool blocksRaycasts = true;
};
