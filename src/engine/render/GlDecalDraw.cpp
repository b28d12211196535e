/*
 * Keeps one vertex array and its two buffers in step with the decal layer by comparing version
 * numbers, vertices and indices apart, so a change to one leaves the other's storage alone.
 */
#include "engine/render/GlDecalDraw.h"

#include <cstddef>

static_assert(sizeof(DecalVertex) == sizeof(GlVertex) &&
                  offsetof(DecalVertex, normal) == offsetof(GlVertex, normal) &&
                  offsetof(DecalVertex, uv) == offsetof(GlVertex, uv) &&
                  offsetof(DecalVertex, color) == offsetof(GlVertex, color),
              "merged decal vertices are uploaded as they are");

GlDecalDraw::~GlDecalDraw() {
    gl_.Release();
}

const GlMesh* GlDecalDraw::Bind(const DecalLayer& layer) {
    // Returns before any GL call: nothing is bound, and the stored versions stay as they were.
    if (layer.indices().empty()) return nullptr;
    // The vertex array must be bound before the index upload below, since the index buffer binding
    // belongs to it; the array buffer has to be bound by hand.
    gl_.CreateOnce();
    // Fresh storage for each change, so no draw still in flight is waited on.
    if (vertices_ != layer.verticesVersion()) {
        vertices_ = layer.verticesVersion();
        glBindBuffer(GL_ARRAY_BUFFER, gl_.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(layer.vertices().size() * sizeof(DecalVertex)),
                     layer.vertices().data(), GL_DYNAMIC_DRAW);
    }
    if (indices_ != layer.indicesVersion()) {
        indices_ = layer.indicesVersion();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(layer.indices().size() * sizeof(uint32_t)),
                     layer.indices().data(), GL_DYNAMIC_DRAW);
    }
    gl_.indexCount = static_cast<GLsizei>(layer.indices().size());
    return &gl_;
}
