#pragma once
// One laid-out object under a canvas, as the layout pass leaves it for drawing and hit testing.
#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

class Canvas;
class GameObject;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for a plain object that fills its parent
    Canvas* canvas = nullptr;
    glm::mat3 toCanvas{1.0f};  // local canvas units → canvas units
    UiRect local;              // the rectangle in local units
    float alpha = 1.0f;        // product of the canvas groups above
    bool blocksRaycasts = true;
    bool interactable = true;
    int depth = 0;  // 0 for the canvas object itself
};
