/*
 * Turns a Mesh's separate position, normal, uv and colour arrays into interleaved vertices on the
 * GPU and binds the result for drawing. Bind looks the mesh up by id and calls Upload when the
 * entry is new or its version differs; otherwise it just binds the vertex array. Entries hold
 * their mesh weakly, so they don't keep it alive, and they stay until Purge or the destructor
 * frees them. GlMesh's own methods also serve the merged and decal draws, which fill the buffers
 * themselves.
 */
#include "engine/render/GlMeshCache.h"

#include <cstddef>
#include <vector>

#include "engine/render/GlShaderSources.h"

// The bound vertex array records the attributes together with the array buffer they read from, so
// both have to be bound before this call.
void GlVertex::SetLayout() {
    using namespace GlShaderSources;
    auto attrib = [](GLuint slot, GLint n, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(kPosition, 3, offsetof(GlVertex, position));
    attrib(kNormal, 3, offsetof(GlVertex, normal));
    attrib(kUv, 2, offsetof(GlVertex, uv));
    attrib(kColor, 4, offsetof(GlVertex, color));
}

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : entries_) e.gl.Release();
}

void GlMesh::CreateOnce() {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        GlVertex::SetLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
    glBindVertexArray(vao);
}

// Zeroing the names makes a second call do nothing and lets CreateOnce start again.
void GlMesh::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    *this = {};
}

void GlMeshCache::Upload(Entry& e, const Mesh& mesh) {
    std::vector<GlVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.vertices[i];
        // The other arrays may be shorter than the positions: with 4 positions and 2 normals,
        // vertices 2 and 3 get an upward normal.
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        vertices[i].uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    }
    if (!e.gl.vao) {
        glGenVertexArrays(1, &e.gl.vao);
        glGenBuffers(1, &e.gl.vertexBuffer);
        glGenBuffers(1, &e.gl.indexBuffer);
    }
    glBindVertexArray(e.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    GlVertex::SetLayout();
    e.gl.indexCount = static_cast<GLsizei>(mesh.indices.size());
    e.version = mesh.version();
}

const GlMesh* GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto [it, fresh] = entries_.try_emplace(mesh->id());
    Entry& e = it->second;
    if (fresh) e.source = mesh;
    if (fresh || e.version != mesh->version()) {
        Upload(e, *mesh);
    } else {
        glBindVertexArray(e.gl.vao);
    }
    return &e.gl;
}

void GlMeshCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            it->second.gl.Release();
            // erase hands back the next entry, so the loop steps forward by itself only when
            // nothing was removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
