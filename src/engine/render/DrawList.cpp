#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace {
DrawInstance MakeInstance(const MeshRenderer& r, const glm::vec4& color) {
    const MeshRenderer::WorldPose& pose = r.worldPose();
    return {r.transform().localToWorldMatrix(), color, pose.normal0, pose.normal1, pose.normal2};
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
    decals.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
    transparentPlaces_.clear();
}

void DrawList::Build(const DrawView& view) {
    Clear();
    const Frustum frustum(view.viewProj);
    SceneManager& scenes = SceneManager::Get();
    const Scene* active = scenes.active();
    const Scene* persistent = &scenes.Persistent();
    for (const MeshRenderer* r : RenderRegistry::Get().renderers) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const GameObject& go = r->gameObject();
        if (!(view.cullingMask & (1u << go.layer()))) continue;
        // RenderRegistry::Drawn, with the scenes looked up once.
        if (&go.scene() != active && &go.scene() != persistent) continue;
        const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
        if (view.shadowCasters && (!r->castShadows || m->transparent())) continue;
        const Bounds& b = r->worldPose().bounds;
        const float radius = b.radius();
        const float distance = glm::distance(b.center, view.eye);
        if (distance - radius > view.drawDistance) continue;
        if (!frustum.Intersects(b)) continue;
        // A fully transparent mark costs a draw and shows nothing.
        if (m->transparent() && m->color().a <= 0.0f) continue;
        // Mesh identity rides in the key, so equal keys can share one instanced draw.
        const uint64_t key = m->batchKey() ^ (r->mesh->id() * 0x9E3779B97F4A7C15ull);
        if (m->transparent()) {
            // Read now, while the object is in the cache: grouping comes after sorting.
            transparentItems_.push_back({r, m, key, distance});
            transparentPlaces_.push_back({b, m->color()});
        } else {
            opaqueItems_.push_back({r, m, key, distance});
        }
    }
    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    Emit(opaqueItems_, opaque);
    GroupTransparent(view.viewProj);
    if (!view.shadowCasters) {
        DecalLayer& layer = RenderRegistry::Get().decals;
        layer.Refresh();
        layer.Cull(view, frustum, decals);
    }
    // Opaque batches front to back: near walls fill the depth buffer first and the software
    // rasteriser skips the shading of what they hide.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.nearest < b.nearest; });
}

DrawList::CellRect DrawList::ScreenCells(const Bounds& b, const glm::mat4& viewProj) {
    constexpr CellRect kWholeScreen{0, 0, kOverlapCells - 1, kOverlapCells - 1};
    // The box's corners in clip space: the centre's image plus or minus each half axis's.
    const glm::vec4 centre = viewProj * glm::vec4(b.center, 1.0f);
    const glm::vec4 ax = viewProj[0] * b.extents.x;
    const glm::vec4 ay = viewProj[1] * b.extents.y;
    const glm::vec4 az = viewProj[2] * b.extents.z;
    glm::vec2 lo(1.0f), hi(-1.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip =
            centre + (corner & 1 ? ax : -ax) + (corner & 2 ? ay : -ay) + (corner & 4 ? az : -az);
        // A corner at or behind the eye projects nowhere useful: count the whole screen.
        if (clip.w <= 1e-4f) return kWholeScreen;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    auto cell = [](float ndc) {
        const int c = static_cast<int>((ndc * 0.5f + 0.5f) * kOverlapCells);
        return std::clamp(c, 0, kOverlapCells - 1);
    };
    return {cell(lo.x), cell(lo.y), cell(hi.x), cell(hi.y)};
}

// Back to front, each object goes into the latest batch of its state if no later batch touches
// its cells (moving it earlier then changes no pixel), and into a new batch otherwise.
void DrawList::GroupTransparent(const glm::mat4& viewProj) {
    const auto n = static_cast<uint32_t>(transparentItems_.size());
    // Far to near; equal distances keep the registry's order.
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = {-transparentItems_[i].distance, i};
    std::sort(order_.begin(), order_.end());
    lastBatchInCell_.assign(static_cast<size_t>(kOverlapCells) * kOverlapCells, -1);
    lastOfKey_.clear();
    batchSizes_.clear();
    for (const auto& [negDistance, i] : order_) {
        Item& it = transparentItems_[i];
        const CellRect r = ScreenCells(transparentPlaces_[i].bounds, viewProj);
        int32_t latestOver = -1;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                latestOver = std::max(latestOver, lastBatchInCell_[y * kOverlapCells + x]);
        auto same = std::find_if(lastOfKey_.begin(), lastOfKey_.end(),
                                 [&](const auto& k) { return k.first == it.key; });
        if (same != lastOfKey_.end() && static_cast<int32_t>(same->second) >= latestOver) {
            it.batch = same->second;
        } else {
            it.batch = static_cast<uint32_t>(batchSizes_.size());
            batchSizes_.push_back(0);
            if (same != lastOfKey_.end()) {
                same->second = it.batch;
            } else {
                lastOfKey_.emplace_back(it.key, it.batch);
            }
        }
        ++batchSizes_[it.batch];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                lastBatchInCell_[y * kOverlapCells + x] = static_cast<int32_t>(it.batch);
    }
    // Each batch's instances in one run, back to front within it.
    const auto base = static_cast<uint32_t>(instances.size());
    uint32_t next = base;
    for (uint32_t size : batchSizes_) {
        transparent.push_back({nullptr, nullptr, next, 0, 0.0f});
        next += size;
    }
    instances.resize(next);
    for (const auto& [negDistance, i] : order_) {
        const Item& it = transparentItems_[i];
        DrawBatch& b = transparent[it.batch];
        if (b.instanceCount == 0) {
            b.mesh = it.renderer->mesh;
            b.material = it.material;
            b.nearest = it.distance;
        }
        const Placed& at = transparentPlaces_[i];
        instances[b.firstInstance + b.instanceCount++] = MakeInstance(*it.renderer, at.color);
    }
}

void DrawList::Emit(std::vector<Item>& items, std::vector<DrawBatch>& out) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (out.empty() || items[i - 1].key != it.key) {
            out.push_back({it.renderer->mesh, it.material, static_cast<uint32_t>(instances.size()),
                           0, it.distance});
        }
        instances.push_back(MakeInstance(*it.renderer, it.material->color()));
        ++out.back().instanceCount;
    }
}
