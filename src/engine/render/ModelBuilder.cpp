/*
 * Merges transformed copies of parts into one growing mesh. Add bakes placement and tint into the
 * vertices and shifts the part's indices past those already stored. Build applies the mesh, hands
 * it over and starts a new one under the same name, so later Adds do not touch the returned model.
 */
#include "engine/render/ModelBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

ModelBuilder& ModelBuilder::Add(const Mesh& part, const glm::vec3& position,
                                const glm::quat& rotation, const glm::vec3& scale,
                                const glm::vec4& color) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                        glm::scale(glm::mat4(1.0f), scale);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring scale turns the part inside out; flip its triangles back.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    // Read before any vertex is appended: after a 24-vertex part, the next part's index 0 becomes
    // 24.
    const uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        mesh_->vertices.push_back(glm::vec3(m * glm::vec4(part.vertices[i], 1.0f)));
        // Missing normals, uvs and colours get defaults, so the arrays stay as long as the
        // vertices.
        const glm::vec3 n = i < part.normals.size() ? part.normals[i] : glm::vec3(0, 1, 0);
        mesh_->normals.push_back(glm::normalize(nm * n));
        mesh_->uv.push_back(i < part.uv.size() ? part.uv[i] : glm::vec2(0.0f));
        mesh_->colors.push_back(i < part.colors.size() ? part.colors[i] * color : color);
    }
    // An incomplete last triangle is dropped.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        mesh_->indices.push_back(base + part.indices[t]);
        mesh_->indices.push_back(base + part.indices[t + (mirrored ? 2 : 1)]);
        mesh_->indices.push_back(base + part.indices[t + (mirrored ? 1 : 2)]);
    }
    ++parts_;
    return *this;
}

std::shared_ptr<Mesh> ModelBuilder::Build() {
    std::shared_ptr<Mesh> out = mesh_;
    out->Apply();
    mesh_ = std::make_shared<Mesh>(out->name);
    parts_ = 0;
    return out;
}
