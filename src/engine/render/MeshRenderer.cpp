/*
 * Gives each renderer its own material on demand, a cached world pose, and a place in one of two
 * RenderRegistry lists while it is enabled. The decal flag picks the list, so it may change only
 * while the renderer is in neither. worldPose() compares stored stamps with the transform and mesh
 * and recomputes on a mismatch.
 */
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

const MeshRenderer::WorldPose& MeshRenderer::worldPose() const {
    const Transform& t = transform();
    const uint64_t version = t.changeStamp();
    const Mesh* m = mesh.get();
    const uint64_t meshId = m ? m->id() : 0;
    // The mesh id is checked beside its version, since two meshes may share a version number.
    if (version == poseTransform_ && meshId == poseMesh_ &&
        (!m || m->version() == poseMeshVersion_))
        return pose_;
    poseTransform_ = version;
    poseMesh_ = meshId;
    const glm::mat4& world = t.localToWorldMatrix();
    if (m) {
        poseMeshVersion_ = m->version();
        const Bounds& b = m->bounds();
        const glm::vec3 c(world * glm::vec4(b.center, 1.0f));
        // Extents of a rotated box: each world axis gathers |row| · extents.
        glm::vec3 e(0.0f);
        // A quarter turn about Z carries extents (2, 1, 0) to (1, 2, 0).
        for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(world[col])) * b.extents[col];
        pose_.bounds = {c, e};
    } else {
        pose_.bounds = {t.position(), glm::vec3(0.0f)};
    }
    // Keeps normals perpendicular to surfaces under uneven scale: scaling x by 2 scales a normal's
    // x by 0.5.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(world)));
    pose_.normal0 = glm::vec4(n[0], 0.0f);
    pose_.normal1 = glm::vec4(n[1], 0.0f);
    pose_.normal2 = glm::vec4(n[2], 0.0f);
    return pose_;
}

void MeshRenderer::SetDecal(bool decal) {
    if (decal == decal_) return;
    const bool registered = isActiveAndEnabled();
    // OnDisable picks the list by decal_, so it must run before the flag changes.
    if (registered) OnDisable();
    decal_ = decal;
    if (registered) OnEnable();
}

void MeshRenderer::OnEnable() {
    RenderRegistry& r = RenderRegistry::Get();
    if (decal_) {
        r.decals.Add(this);
    } else {
        r.Add(r.renderers, this);
    }
}

void MeshRenderer::OnDisable() {
    RenderRegistry& r = RenderRegistry::Get();
    if (decal_) {
        r.decals.Remove(this);
    } else {
        r.Remove(r.renderers, this);
    }
}
