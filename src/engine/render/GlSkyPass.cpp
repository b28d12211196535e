#include "engine/render/GlSkyPass.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/GlShaderSources.h"
#include "engine/render/RenderSettings.h"

namespace {
// Elevations of the dome's rings, degrees. Above the horizon the gradient goes with the square
// root of the height of the view direction, steepest at the horizon, so the rings double in
// spacing from there; below it, it is linear down to a height of -0.25 (asin 0.25 = 14.4775°)
// and flat beyond. Between rings a colour is interpolated; these keep it within about one
// level of 255 of the exact gradient.
constexpr float kRings[] = {-90.0f, -40.0f, -20.0f, -14.4775f, -10.0f, -6.0f, -3.0f, -1.5f, -0.5f,
                            0.0f,   0.25f,  0.5f,   1.0f,      2.0f,   3.5f,  6.0f,  10.0f, 15.0f,
                            22.0f,  30.0f,  40.0f,  52.0f,     65.0f,  77.0f, 90.0f};
constexpr int kRingCount = sizeof kRings / sizeof kRings[0];
constexpr int kSegments = GlSkyPass::kSegments;
}  // namespace

GlSkyPass::~GlSkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlSkyPass::Init() {
    using namespace GlShaderSources;
    shader_.Define("sky", kSkyVertex, kSkyFragment);  // the low preset never draws it
    std::vector<glm::vec3> directions;
    for (float elevation : kRings) {
        const float e = glm::radians(elevation);
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 6.28318531f * static_cast<float>(s) / kSegments;
            directions.push_back(
                {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)});
        }
    }
    // Both windings: the pass draws without face culling, so the eye may sit anywhere inside.
    // One segment's column from the bottom to the top after another, so the columns in view
    // are one or two runs of indices.
    std::vector<uint16_t> indices;
    const int row = kSegments + 1;
    for (int s = 0; s < kSegments; ++s)
        for (int r = 0; r + 1 < kRingCount; ++r) {
            const auto a = static_cast<uint16_t>(r * row + s), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    indexCount_ = static_cast<GLsizei>(indices.size());
    directions_ = directions;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(glm::vec3)),
                 directions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void GlSkyPass::Draw(const glm::mat4& viewProj, const glm::vec3& eye, RenderStats& stats) {
    if (!shader_.Ready()) return;
    shader_.Use();
    shader_.Set("uViewProj", viewProj);
    shader_.Set("uEye", eye);
    shader_.Set("uTop", RenderSettings::skyTopColor);
    shader_.Set("uHorizon", RenderSettings::skyHorizonColor);
    shader_.Set("uGround", RenderSettings::skyGroundColor);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    // Each run of neighbouring columns in view is one draw (a run through the first column is
    // two).
    const ColumnMask shown = ColumnsInView(viewProj);
    constexpr GLsizei kColumnIndices = 6 * (kRingCount - 1);
    for (int first = 0; first < kSegments;) {
        if (!shown[first]) {
            ++first;
            continue;
        }
        int end = first;
        while (end < kSegments && shown[end]) ++end;
        glDrawElements(GL_TRIANGLES, (end - first) * kColumnIndices, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<size_t>(first) * kColumnIndices *
                                                     sizeof(uint16_t)));
        ++stats.drawCalls;
        stats.triangles += (end - first) * kColumnIndices / 3;
        first = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

GlSkyPass::ColumnMask GlSkyPass::ColumnsInView(const glm::mat4& viewProj) const {
    // The dome is drawn at the eye, so a direction's clip position is linear in it: the view's
    // four side planes through the eye cut the dome into what shows and what cannot. A column
    // whose every corner lies outside one plane lies wholly outside it.
    const glm::mat4& m = viewProj;  // columns
    const glm::vec3 row0(m[0][0], m[1][0], m[2][0]), row1(m[0][1], m[1][1], m[2][1]);
    const glm::vec3 row3(m[0][3], m[1][3], m[2][3]);
    const glm::vec3 planes[4] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1};
    const int row = kSegments + 1;
    ColumnMask shown;
    for (int s = 0; s < kSegments; ++s) {
        bool outside = false;
        for (const glm::vec3& plane : planes) {
            bool allOut = true;
            for (int r = 0; r < kRingCount && allOut; ++r)
                for (int edge = 0; edge < 2 && allOut; ++edge)
                    // A margin for the rounding of the vertex program's own product.
                    allOut = glm::dot(plane, directions_[r * row + s + edge]) < -1e-3f;
            if (allOut) {
                outside = true;
                break;
            }
        }
        shown[s] = !outside;
    }
    return shown;
}
