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
constexpr int kSegments = 48;  // around the eye: 7.5° each
}  // namespace

GlSkyPass::~GlSkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlSkyPass::Init() {
    using namespace GlShaderSources;
    if (!shader_.Build("sky", kSkyVertex, kSkyFragment)) return false;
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
    std::vector<uint16_t> indices;
    const int row = kSegments + 1;
    for (int r = 0; r + 1 < kRingCount; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const auto a = static_cast<uint16_t>(r * row + s), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    indexCount_ = static_cast<GLsizei>(indices.size());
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
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += indexCount_ / 3;
}
