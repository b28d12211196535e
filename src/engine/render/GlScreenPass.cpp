/*
 * Lays a single colour over the whole viewport, blended by its alpha. DrawColor sets the state and
 * DrawTriangle issues the one triangle that Init stored.
 */
#include "engine/render/GlScreenPass.h"

#include "engine/render/GlShaderSources.h"

GlScreenPass::~GlScreenPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool GlScreenPass::Init() {
    using namespace GlShaderSources;
    color_.Define("fade", kScreenVertex, kColorFragment);  // only while a fade shows
    // One triangle that covers the whole viewport.
    const float corners[6] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void GlScreenPass::DrawTriangle(RenderStats& stats) {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

void GlScreenPass::DrawColor(const glm::vec4& color, RenderStats& stats) {
    // A clear colour costs nothing: the program is not even asked for.
    if (color.a <= 0.0f || !color_.Ready()) return;
    color_.Use();
    color_.Set("uColor", color);
    // Depth test and culling are left off on return; a later pass that needs them must enable them
    // itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTriangle(stats);
    glDisable(GL_BLEND);
}
