#pragma once
// The layout pass: every canvas that is drawn (active and in the active or persistent scene),
// laid out from its current screen size into a flat list in draw order: canvases by sortOrder,
// then each parent before its children, earlier siblings before later ones. Writes each
// RectTransform's results as it goes.
#include <vector>

#include "engine/ui/UiNode.h"

class Canvas;

class UiLayout {
  public:
    static std::vector<UiNode> Build();
    static void Append(Canvas& canvas, std::vector<UiNode>& out);
    // Canvases in draw order.
    static std::vector<Canvas*> DrawnCanvases();
    // Writes a node's results into its RectTransform.
    static void Store(const UiNode& node, float canvasScale);
};
