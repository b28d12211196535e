/*
 * Turns a local rectangle into one textured quad in window pixels, transforming each corner by
 * itself so that rotation carries through.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiMesh.h"

void UiDrawContext::Rect(const UiRect& r, glm::vec4 uv, glm::vec4 c, TextureId texture) const {
    const glm::vec2 mx = r.max();
    const glm::vec2 pos[4] = {ToPixels(r.min), ToPixels({mx.x, r.min.y}), ToPixels(mx),
                              ToPixels({r.min.x, mx.y})};
    const glm::vec2 tex[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    mesh.Quad(pos, tex, c, texture);
}
