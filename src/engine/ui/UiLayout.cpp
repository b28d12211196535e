/*
 * Turns the canvas hierarchy into a flat list of UiNodes in draw order. Build takes the sorted
 * outermost canvases from DrawnCanvases and calls Append for each, which makes a root node and
 * lets Visit go down the children depth first. Each node starts from its parent's, so alpha,
 * raycast and interactable state flow downwards along with the transform. Store copies the results
 * into the RectTransforms on the way, so these hold values from the latest pass that reached them.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
// glm matrices are column-major, so the offset goes in the third column.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 RotateScale(float degrees, glm::vec2 s) {
    // +y points down, so the usual rotation matrix turns clockwise on screen.
    const float r = glm::radians(degrees);
    const float c = std::cos(r), n = std::sin(r);
    glm::mat3 m(1.0f);
    // Each column is a rotated axis times its own scale, so points are scaled first and rotated
    // after.
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    return m;
}

void Visit(GameObject& go, const UiRect& parentRect, const glm::mat3& parentToCanvas,
           const UiNode& parent, Canvas& canvas, std::vector<UiNode>& out) {
    // Returning here drops the whole subtree, so children of an inactive object get no node and
    // their RectTransforms aren't written.
    if (!go.activeSelf() || go.destroyed()) return;
    UiNode node = parent;
    node.object = &go;
    node.depth = parent.depth + 1;
    node.rect = go.GetComponent<RectTransform>();
    if (RectTransform* rt = node.rect) {
        const glm::vec2 a0 = parentRect.min + rt->anchorMin * parentRect.size;
        const glm::vec2 a1 = parentRect.min + rt->anchorMax * parentRect.size;
        const glm::vec2 size = glm::max(glm::vec2(0.0f), (a1 - a0) + rt->sizeDelta);
        // With a parent 200 wide, anchors 0.25 and 0.75, sizeDelta -20 and a centred pivot, the
        // anchors fall at 50 and 150, the size is 80 and the pivot lands at 100. The local
        // rectangle then runs from -40 to 40, because a node's origin is its pivot.
        const glm::vec2 pivotAt = a0 + rt->pivot * (a1 - a0) + rt->anchoredPosition;
        node.local = UiRect{-rt->pivot * size, size};
        // Applied right to left: scale and rotation act around the pivot, which then moves to its
        // place in the parent.
        node.toCanvas = parentToCanvas * Translate(pivotAt) * RotateScale(rt->rotation, rt->scale);
        UiLayout::Store(node, canvas.scaleFactor());
    } else {
        // An object without a RectTransform is transparent to layout, and its children are placed
        // as if directly in the parent's rectangle.
        node.local = parentRect;
        node.toCanvas = parentToCanvas;
    }
    if (auto* group = go.GetComponent<CanvasGroup>()) {
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. The two flags combine with "and":
        // a group can switch them off for its subtree but not back on.
        node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
        node.interactable = node.interactable && group->interactable;
    }
    out.push_back(node);
    const UiRect ownRect = node.local;
    const glm::mat3 ownToCanvas = node.toCanvas;
    // Index loop: a handler may not add children mid-layout, but keep the copy cheap and safe.
    const std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children)
        Visit(child->gameObject(), ownRect, ownToCanvas, node, canvas, out);
}
}  // namespace

std::vector<Canvas*> UiLayout::DrawnCanvases() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::all()) {
        if (c->gameObject().destroyed() || !RenderRegistry::Drawn(c->scene())) continue;
        // A canvas inside another canvas is laid out as part of its parent.
        Transform* p = c->transform().parent();
        bool nested = false;
        for (; p && !nested; p = p->parent())
            if (auto* outer = p->gameObject().GetComponent<Canvas>(); outer && outer->enabled())
                nested = true;
        if (!nested) canvases.push_back(c);
    }
    // Stable, so canvases with equal sortOrder keep their order from Canvas::all.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void UiLayout::Append(Canvas& canvas, std::vector<UiNode>& out) {
    GameObject& go = canvas.gameObject();
    UiNode root;
    root.object = &go;
    root.canvas = &canvas;
    root.depth = 0;
    root.local = UiRect{glm::vec2(0.0f), canvas.size()};
    root.rect = go.GetComponent<RectTransform>();
    if (root.rect) Store(root, canvas.scaleFactor());
    if (auto* group = go.GetComponent<CanvasGroup>()) {
        root.alpha = std::clamp(group->alpha, 0.0f, 1.0f);
        root.blocksRaycasts = group->blocksRaycasts;
        root.interactable = group->interactable;
    }
    out.push_back(root);
    const std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children)
        Visit(child->gameObject(), root.local, root.toCanvas, root, canvas, out);
}

void UiLayout::Store(const UiNode& node, float canvasScale) {
    // Needs a node whose rect is set; both callers check or ensure that first.
    node.rect->rect_ = node.local;
    node.rect->toCanvas_ = node.toCanvas;
    node.rect->canvasScale_ = canvasScale;
}

std::vector<UiNode> UiLayout::Build() {
    std::vector<UiNode> nodes;
    for (Canvas* c : DrawnCanvases()) Append(*c, nodes);
    return nodes;
}
