/*
 * Rasterises a mesh in software into an RGBA picture with a depth buffer. Render measures the
 * model's bounds, picks one scale that fits both width and height, then projects each triangle
 * without perspective, gives it a single flat shade and fills the pixels whose centres it covers.
 * Triangles are drawn in index order and the depth test settles overlaps. RenderSprite wraps the
 * finished texture.
 */
#include "game/menu/GunPicture.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kMargin = 0.08f;   // of each side, left free around the model
constexpr float kAmbient = 0.42f;  // light every face gets
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.5f));

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from a
// to b the point lies, and zero means on it.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

std::shared_ptr<Texture> GunPicture::Render(const Mesh& mesh, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    std::vector<float> depth(static_cast<size_t>(width) * height,
                             std::numeric_limits<float>::max());
    // With no triangle to draw the caller still gets a texture, fully transparent, rather than
    // null.
    if (mesh.vertices.empty() || mesh.indices.size() < 3)
        return std::make_shared<Texture>(width, height, std::move(rgba), "GunPicture");

    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The lower limit keeps a model with no width or height from causing a division by zero in the
    // scale.
    const glm::vec2 extent = glm::max(glm::vec2(hi - lo), glm::vec2(1e-4f));
    // The smaller ratio fits both ways and keeps the proportions. For a 256 by 128 picture and a
    // model 2 wide and 0.5 high it is min(107.52, 215.04) = 107.52, so the model covers about 215
    // by 54 pixels.
    const float scale =
        std::min(width * (1 - 2 * kMargin) / extent.x, height * (1 - 2 * kMargin) / extent.y);
    const glm::vec2 centre = glm::vec2(lo + hi) * 0.5f;
    // Model x to the right, model y up; picture rows go down.
    auto project = [&](const glm::vec3& v) {
        return glm::vec2(width * 0.5f + (v.x - centre.x) * scale,
                         height * 0.5f - (v.y - centre.y) * scale);
    };

    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // A triangle with an index past the vertices is dropped, and the rest of the model is
        // still drawn.
        if (i0 >= mesh.vertices.size() || i1 >= mesh.vertices.size() || i2 >= mesh.vertices.size())
            continue;
        const glm::vec3 &a = mesh.vertices[i0], &b = mesh.vertices[i1], &c = mesh.vertices[i2];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle with no area has no normal, and dividing by its length would spoil the shade.
        if (len < 1e-9f) continue;
        const glm::vec3 normal = n / len;
        glm::vec4 colour(0.75f, 0.75f, 0.78f, 1.0f);
        // Vertex colours are used only when there is one per vertex; otherwise the grey above
        // stays.
        if (mesh.colors.size() == mesh.vertices.size())
            colour = (mesh.colors[i0] + mesh.colors[i1] + mesh.colors[i2]) / 3.0f;
        // Either side may face the viewer once flattened; light the side that does.
        const float facing = normal.z <= 0 ? 1.0f : -1.0f;
        // Runs from 0.42 for a face turned away from the light to 1 for one facing it squarely.
        const float light =
            kAmbient + (1 - kAmbient) * std::max(0.0f, glm::dot(normal * facing, kToLight));
        const glm::vec3 shaded = glm::clamp(glm::vec3(colour) * light, 0.0f, 1.0f);

        const glm::vec2 p0 = project(a), p1 = project(b), p2 = project(c);
        const float area = Edge(p0, p1, p2);
        // A triangle seen edge-on projects to a line, and its area is the divisor of the weights
        // below.
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        const int x1 =
            std::min(width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        const int y1 =
            std::min(height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // Dividing by the signed area makes all three weights positive inside the triangle
                // for either winding. They add up to 1, so they also blend the corner depths.
                const float w0 = Edge(p1, p2, p) / area, w1 = Edge(p2, p0, p) / area,
                            w2 = Edge(p0, p1, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;  // nearer the viewer is lower
                const size_t at = static_cast<size_t>(y) * width + x;
                // At equal depth the triangle drawn first keeps the pixel.
                if (z >= depth[at]) continue;
                depth[at] = z;
                rgba[at * 4 + 0] = static_cast<uint8_t>(shaded.r * 255.0f + 0.5f);
                rgba[at * 4 + 1] = static_cast<uint8_t>(shaded.g * 255.0f + 0.5f);
                rgba[at * 4 + 2] = static_cast<uint8_t>(shaded.b * 255.0f + 0.5f);
                rgba[at * 4 + 3] = 255;
            }
        }
    }
    auto texture = std::make_shared<Texture>(width, height, std::move(rgba), "GunPicture");
    texture->repeat = false;
    return texture;
}

std::shared_ptr<Sprite> GunPicture::RenderSprite(const Mesh& mesh, int width, int height) {
    return std::make_shared<Sprite>(Render(mesh, width, height));
}
