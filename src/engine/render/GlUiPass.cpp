/*
 * Copies a whole UI batch into streaming buffers and replays its commands as indexed draws. Init
 * has to succeed before Draw, because it builds the shader and the vertex array whose layout and
 * index-buffer binding Draw relies on. Draw validates the indices, sets blend and scissor state,
 * looks up each command's texture in GlTextures and adds to the stats. Both error logs share one
 * flag, so a pass reports bad input once.
 */
#include "engine/render/GlUiPass.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GlShaderSources.h"

// Calls GL, so the context has to be current here. Handles still at 0 were never created.
GlUiPass::~GlUiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlUiPass::Init() {
    using namespace GlShaderSources;
    if (!shader_.Build("ui", kUiVertex, kUiFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Recorded in the bound vertex array, unlike the GL_ARRAY_BUFFER binding; Draw therefore
    // rebinds only the vertex buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    shader_.Use();
    shader_.Set("uTexture", 0);
    return true;
}

void GlUiPass::Draw(const UiBatch& batch, int width, int height, GlTextures& textures,
                    RenderStats& stats) {
    if (batch.commands.empty() || batch.indices.empty()) return;
    // Checked before GL state is touched: one bad index drops the whole batch.
    for (uint32_t i : batch.indices)
        if (i >= batch.vertices.size()) {
            if (!warned_)
                Log::Error("UI batch: index {} is past the {} vertices; the batch is skipped", i,
                           batch.vertices.size());
            warned_ = true;
            return;
        }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                 batch.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)),
                 batch.indices.data(), GL_STREAM_DRAW);
    shader_.Use();
    shader_.Set("uScreenSize", glm::vec2(width, height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCmd& cmd : batch.commands) {
        // With 9 indices, a command starting at 6 with count 6 ends at 12 and is skipped; the
        // others still draw.
        if (static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > batch.indices.size()) {
            if (!warned_)
                Log::Error("UI batch: a command draws indices {}..{} of {}; skipped",
                           cmd.firstIndex, cmd.firstIndex + cmd.indexCount, batch.indices.size());
            warned_ = true;
            continue;
        }
        if (cmd.indexCount == 0) continue;
        // Width 0 or less means no clipping, while height 0 or less under a positive width clips
        // everything. In a 720-high window, y 20 and height 100 give a GL y of 600.
        if (cmd.clip.z > 0) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor origin is the bottom-left corner.
            glScissor(cmd.clip.x, height - (cmd.clip.y + cmd.clip.w), cmd.clip.z,
                      cmd.clip.w > 0 ? cmd.clip.w : 0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures.Handle(cmd.texture));
        // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(cmd.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += cmd.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
