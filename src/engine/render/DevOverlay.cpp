/*
 * Turns frame statistics into text over a dark panel, appended to a UI batch. Build formats the
 * text, has stb_easy_font lay it out as quads in a scratch buffer and pushes the panel, then
 * AddQuads converts the glyph quads to indexed triangles. Panel and text share one command, so the
 * panel's indices must go in first.
 */
#include "engine/render/DevOverlay.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace {
// Matches the 16-byte vertex stb_easy_font writes, so the fields can't be reordered or resized;
// AddQuads reads only x and y.
struct EasyFontVertex {
    float x, y, z;
    unsigned char color[4];
};

void AddQuads(const std::vector<EasyFontVertex>& v, int quads, glm::vec2 at, glm::vec4 color,
              UiBatch& batch) {
    for (int q = 0; q < quads; ++q) {
        // Indices count from the batch's start: a quad added after 8 vertices uses 8, 9, 10 and 8,
        // 10, 11.
        const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
        for (int k = 0; k < 4; ++k) {
            const EasyFontVertex& e = v[static_cast<size_t>(q) * 4 + k];
            batch.vertices.push_back(
                {at + glm::vec2(e.x, e.y) * DevOverlay::kScale, glm::vec2(0.5f), color});
        }
        batch.indices.insert(batch.indices.end(),
                             {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}
}  // namespace

void DevOverlay::Build(const RenderStats& s, UiBatch& batch) {
    std::string text = fmt::format(
        "frame {:.2f} ms ({:.0f} fps)\nrender cpu {:.2f} ms\ndraw calls {}\ntriangles {}\n"
        "instances {}  particles {}",
        s.frameMilliseconds, s.frameMilliseconds > 0.0f ? 1000.0f / s.frameMilliseconds : 0.0f,
        s.cpuMilliseconds, s.drawCalls, s.triangles, s.instances, s.particles);
    // Room for 20 quads per character; the byte size passed below stops the font at the buffer's
    // end.
    std::vector<EasyFontVertex> v(text.size() * 80);
    const int quads = stb_easy_font_print(0, 0, text.data(), nullptr, v.data(),
                                          static_cast<int>(v.size() * sizeof(EasyFontVertex)));
    const uint32_t first = static_cast<uint32_t>(batch.indices.size());
    // A dark backing first so the text reads over any scene.
    const float w = stb_easy_font_width(text.data()) * kScale + 12.0f;
    // The extra 12 leaves a margin of 6 on each side, as the panel starts at 4 and the text at 10.
    const float h = stb_easy_font_height(text.data()) * kScale + 12.0f;
    const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
    const glm::vec4 shade(0.0f, 0.0f, 0.0f, 0.6f);
    batch.vertices.push_back({{4, 4}, {0.5f, 0.5f}, shade});
    batch.vertices.push_back({{4 + w, 4}, {0.5f, 0.5f}, shade});
    batch.vertices.push_back({{4 + w, 4 + h}, {0.5f, 0.5f}, shade});
    batch.vertices.push_back({{4, 4 + h}, {0.5f, 0.5f}, shade});
    batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    AddQuads(v, quads, {10.0f, 10.0f}, glm::vec4(1.0f, 1.0f, 0.6f, 1.0f), batch);
    batch.commands.push_back(
        {0, first, static_cast<uint32_t>(batch.indices.size()) - first, glm::ivec4(0)});
}
