/*
 * Sets up the anchor fields and converts points and bounds with rect_, toCanvas_ and canvasScale_,
 * which hold the last layout's results; new anchors do not show in them until the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // With the pivot centred, the loss is shared by both sides: inset 10 in a parent 400 wide
    // leaves 380.
    sizeDelta = glm::vec2(-2.0f * inset);
}

glm::vec2 RectTransform::LocalToCanvas(glm::vec2 local) const {
    return glm::vec2(toCanvas_ * glm::vec3(local, 1.0f));
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvasPoint) const {
    return glm::vec2(glm::inverse(toCanvas_) * glm::vec3(canvasPoint, 1.0f));
}

UiRect RectTransform::canvasBounds() const {
    const glm::vec2 corners[4] = {
        rect_.min, {rect_.max().x, rect_.min.y}, rect_.max(), {rect_.min.x, rect_.max().y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    // Under rotation any corner can be the outermost, so all four are converted.
    for (glm::vec2 c : corners) {
        const glm::vec2 p = LocalToCanvas(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect{lo, hi - lo};
}

glm::vec2 RectTransform::screenCenter() const {
    const glm::vec2 c = LocalToCanvas(rect_.center());
    return c * canvasScale_;
}
