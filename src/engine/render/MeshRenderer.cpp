#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

Material& MeshRenderer::material() {
    // A material assigned after the copy was made is shared again: copy that one too.
    if (!sharedMaterial || sharedMaterial != own_.lock()) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        own_ = sharedMaterial;
    }
    return *sharedMaterial;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), glm::vec3(0.0f)};
    const glm::mat4& m = transform().localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const glm::vec3 c(m * glm::vec4(b.center, 1.0f));
    // Extents of a rotated box: each world axis gathers |row| · extents.
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * b.extents[col];
    return {c, e};
}

void MeshRenderer::OnEnable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Add(r.renderers, this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Remove(r.renderers, this);
}
