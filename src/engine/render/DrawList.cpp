#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace {
DrawInstance MakeInstance(const MeshRenderer& r, const Material& m) {
    DrawInstance d;
    d.model = r.transform().localToWorldMatrix();
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
    d.normal0 = glm::vec4(n[0], 0.0f);
    d.normal1 = glm::vec4(n[1], 0.0f);
    d.normal2 = glm::vec4(n[2], 0.0f);
    d.color = m.color();
    return d;
}
}  // namespace

const Material& DrawList::DefaultMaterial() {
    static const Material white("Default");
    return white;
}

void DrawList::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
}

void DrawList::Build(const DrawView& view) {
    Clear();
    const Frustum frustum(view.viewProj);
    for (const MeshRenderer* r : RenderRegistry::Get().renderers) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const GameObject& go = r->gameObject();
        if (!(view.cullingMask & (1u << go.layer()))) continue;
        if (!RenderRegistry::Drawn(go.scene())) continue;
        const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
        if (view.shadowCasters && (!r->castShadows || m->transparent())) continue;
        const Bounds b = r->worldBounds();
        const float radius = b.radius();
        const float distance = glm::distance(b.center, view.eye);
        if (distance - radius > view.drawDistance) continue;
        if (!frustum.Intersects(b.center, radius)) continue;
        // A fully transparent mark costs a draw and shows nothing.
        if (m->transparent() && m->color().a <= 0.0f) continue;
        // Mesh identity rides in the key, so equal keys can share one instanced draw.
        const uint64_t key = m->batchKey() ^ (r->mesh->id() * 0x9E3779B97F4A7C15ull);
        (m->transparent() ? transparentItems_ : opaqueItems_).push_back({r, m, key, distance});
    }
    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    Emit(opaqueItems_, opaque);
    Emit(transparentItems_, transparent);
    // Opaque batches front to back: near walls fill the depth buffer first and the software
    // rasteriser skips the shading of what they hide.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.nearest < b.nearest; });
}

void DrawList::Emit(std::vector<Item>& items, std::vector<DrawBatch>& out) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (out.empty() || items[i - 1].key != it.key) {
            out.push_back({it.renderer->mesh, it.material, static_cast<uint32_t>(instances.size()),
                           0, it.distance});
        }
        instances.push_back(MakeInstance(*it.renderer, *it.material));
        ++out.back().instanceCount;
    }
}
