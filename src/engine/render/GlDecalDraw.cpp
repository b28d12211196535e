#include "engine/render/GlDecalDraw.h"

#include <cstddef>

static_assert(sizeof(DecalVertex) == sizeof(GlVertex) &&
                  offsetof(DecalVertex, normal) == offsetof(GlVertex, normal) &&
                  offsetof(DecalVertex, uv) == offsetof(GlVertex, uv) &&
                  offsetof(DecalVertex, color) == offsetof(GlVertex, color),
              "merged decal vertices are uploaded as they are");

GlDecalDraw::~GlDecalDraw() {
    if (gl_.vao) glDeleteVertexArrays(1, &gl_.vao);
    if (gl_.vertexBuffer) glDeleteBuffers(1, &gl_.vertexBuffer);
    if (gl_.indexBuffer) glDeleteBuffers(1, &gl_.indexBuffer);
}

const GlMesh* GlDecalDraw::Bind(const DecalLayer& layer) {
    if (layer.indices().empty()) return nullptr;
    if (!gl_.vao) {
        glGenVertexArrays(1, &gl_.vao);
        glGenBuffers(1, &gl_.vertexBuffer);
        glGenBuffers(1, &gl_.indexBuffer);
        glBindVertexArray(gl_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_.vertexBuffer);
        GlVertex::SetLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_.indexBuffer);
    }
    glBindVertexArray(gl_.vao);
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
