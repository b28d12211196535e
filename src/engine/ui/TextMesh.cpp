/*
 * Keeps a list of the enabled world texts and draws each one through a camera. Emit projects the
 * text's height to choose a pixel size, lays the text out at that size, then scales layout pixels
 * back to the object's plane and projects every glyph corner.
 */
#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UiMesh.h"

namespace {
// A function-local static is built on first use, so the list exists however early a text is
// enabled.
std::vector<TextMesh*>& Registry() {
    static std::vector<TextMesh*> texts;
    return texts;
}

// Camera screen points have their origin at the bottom-left; the UI's is the top-left.
glm::vec3 ToUiPixels(const Camera& camera, const glm::vec3& world) {
    const glm::vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, static_cast<float>(Screen::height()) - p.y, p.z};
}
}  // namespace

const std::vector<TextMesh*>& TextMesh::all() {
    return Registry();
}
void TextMesh::OnEnable() {
    Registry().push_back(this);
}
void TextMesh::OnDisable() {
    std::erase(Registry(), this);
}

void TextMesh::Emit(UiMesh& mesh, const Camera& camera) const {
    if (text.empty() || characterSize <= 0.0f || color.a <= 0.0f) return;
    const Transform& t = transform();
    const float near = std::max(camera.nearClipPlane, 1e-3f);
    // Rasterise at about the size the text covers on screen, so it stays sharp near and far.
    const glm::vec3 o = ToUiPixels(camera, t.position());
    // Checked before measuring, since a projected height means nothing for an origin at or behind
    // the near plane.
    if (o.z <= near) return;
    const glm::vec3 top = ToUiPixels(camera, t.TransformPoint({0.0f, characterSize, 0.0f}));
    const float onScreen = glm::length(glm::vec2(top) - glm::vec2(o));
    // Outside 6 to 160 the layout size stops following the screen size, and metresPerPixel makes
    // up the difference.
    const int px = std::clamp(static_cast<int>(std::lround(onScreen)), 6, 160);

    Font& font = Font::Default();
    const TextLayout layout = TextLayout::Run(font, text, px, 0.0f, lineSpacing);
    const float metresPerPixel = characterSize / static_cast<float>(px);
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const glm::vec2 block = layout.size;
    // Moves the anchor point to the object's origin: a centred block of 80 by 20 starts at (-40,
    // -10).
    const glm::vec2 offset{-block.x * 0.5f * static_cast<float>(column),
                           -block.y * 0.5f * static_cast<float>(row)};
    bool behind = false;
    auto toScreen = [&](glm::vec2 p) {
        // Layout y grows downwards and the object's y upwards, hence the minus sign.
        const glm::vec3 local{p.x * metresPerPixel, -p.y * metresPerPixel, 0.0f};
        const glm::vec3 s = ToUiPixels(camera, t.TransformPoint(local));
        if (s.z <= near) behind = true;
        return glm::vec2(s);
    };
    const UiMesh::Mark mark = mesh.GetMark();
    TextRenderer::Emit(mesh, font, layout, block.x, anchor, offset, toScreen, color);
    // Partly behind the camera: projecting it would smear it across the view.
    if (behind) mesh.Rollback(mark);
}
