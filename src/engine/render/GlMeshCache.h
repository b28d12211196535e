#pragma once
// GPU copies of meshes: one vertex array per mesh, re-uploaded when the mesh's version changes
// and dropped once nobody holds the mesh. Vertex layout: GlVertex.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

// One vertex as the mesh programs read it (GlShaderSources' kPosition … kColor).
struct GlVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;

    // Points the per-vertex attributes at the bound array buffer, which holds GlVertex.
    static void SetLayout();
};

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;

    // Makes the vertex array and both buffers once (GlVertex layout, index buffer attached) and
    // leaves the vertex array bound; the buffers' storage is the caller's.
    void CreateOnce();
    void Release();
};

class GlMeshCache {
  public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Bound vertex array with the per-vertex attributes set; instance attributes are the
    // caller's. Null for an empty mesh.
    const GlMesh* Bind(const std::shared_ptr<Mesh>& mesh);
    void Purge();

  private:
    struct Entry {
        GlMesh gl;
        uint64_t version = 0;
        std::weak_ptr<Mesh> source;
    };
    void Upload(Entry& e, const Mesh& mesh);

    std::unordered_map<uint64_t, Entry> entries_;  // by Mesh::id()
};
