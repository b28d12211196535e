#pragma once
// Where a UI object sits inside its parent's rectangle. Units are canvas units (the 1280×720
// reference scaled to the screen, see Canvas), origin top-left, +y down; rotation is in degrees,
// clockwise on screen, about the pivot, and carries to children like scale.
//
// The rectangle: the anchors mark a box inside the parent (fractions, (0,0) its top-left);
// sizeDelta is added to that box's size; the pivot (a fraction of this rectangle) sits at the
// anchors' reference point plus anchoredPosition. Equal anchors give a fixed-size rectangle at a
// point of the parent; anchors (0,0)-(1,1) with sizeDelta 0 fill it.
//
// An object under a canvas without a RectTransform fills its parent (a plain panel).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Anchor {
inline constexpr glm::vec2 TopLeft{0.0f, 0.0f};
inline constexpr glm::vec2 Top{0.5f, 0.0f};
inline constexpr glm::vec2 TopRight{1.0f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f};
inline constexpr glm::vec2 Center{0.5f, 0.5f};
inline constexpr glm::vec2 Right{1.0f, 0.5f};
inline constexpr glm::vec2 BottomLeft{0.0f, 1.0f};
inline constexpr glm::vec2 Bottom{0.5f, 1.0f};
inline constexpr glm::vec2 BottomRight{1.0f, 1.0f};
}  // namespace Anchor

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // canvas units from the anchors' point to the pivot
    glm::vec2 sizeDelta{100.0f};       // canvas units added to the anchors' box
    glm::vec2 scale{1.0f};
    float rotation = 0.0f;  // degrees, clockwise

    // A fixed-size rectangle whose pivot and anchors are both `anchor`, `position` from there.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Fills the parent, `inset` canvas units in from each edge.
    void Stretch(float inset = 0.0f);

    // Results of the last layout (the UI lays out before every hit test and every frame's draw).
    UiRect rect() const { return rect_; }  // in this object's own space, around the pivot
    const glm::mat3& localToCanvas() const { return toCanvas_; }
    glm::vec2 LocalToCanvas(glm::vec2 local) const;
    glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
    UiRect canvasBounds() const;     // axis-aligned bounds of the four corners, canvas units
    glm::vec2 screenCenter() const;  // pixels, top-left origin
    float canvasScale() const { return canvasScale_; }  // pixels per canvas unit

  private:
    friend class UiLayout;
    UiRect rect_;
    glm::mat3 toCanvas_{1.0f};
    float canvasScale_ = 1.0f;
};
