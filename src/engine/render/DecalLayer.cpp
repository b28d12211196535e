#include "engine/render/DecalLayer.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

namespace {
// Free slots (and vertices left behind by a mark whose mesh changed size) past which the layer
// is packed again: rare, as pooled marks keep their slot while they are reused.
constexpr size_t kSlack = 64;
}  // namespace

void DecalLayer::Add(MeshRenderer* r) {
    if (r->decalSlot_ >= 0) return;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(marks_.size());
        marks_.emplace_back();
    }
    Mark& m = marks_[slot];
    const uint32_t firstVertex = m.firstVertex, vertexCount = m.vertexCount;
    m = Mark{};
    m.renderer = r;
    m.firstVertex = firstVertex;  // a free slot's vertices, reused when the mesh fits
    m.vertexCount = vertexCount;
    m.stamp = 0;  // placed at the next Refresh
    r->decalSlot_ = static_cast<int32_t>(slot);
    ++live_;
    regroup_ = true;
}

void DecalLayer::Remove(MeshRenderer* r) {
    if (r->decalSlot_ < 0) return;
    const auto slot = static_cast<uint32_t>(r->decalSlot_);
    r->decalSlot_ = -1;
    marks_[slot].renderer = nullptr;
    marks_[slot].material = nullptr;
    free_.push_back(slot);
    --live_;
    regroup_ = true;
    if (free_.size() > kSlack && free_.size() > live_) Compact();
}

void DecalLayer::Place(Mark& m) {
    const MeshRenderer& r = *m.renderer;
    const Mesh* mesh = r.mesh.get();
    const auto count = static_cast<uint32_t>(mesh ? mesh->vertices.size() : 0);
    if (count != m.vertexCount) {
        // A mesh of another size: fresh room at the end (the old run is packed away later).
        m.firstVertex = static_cast<uint32_t>(vertices_.size());
        m.vertexCount = count;
        vertices_.resize(vertices_.size() + count);
        reindex_ = true;
    }
    const Transform& t = r.transform();
    m.stamp = t.changeStamp();
    m.mesh = mesh ? mesh->id() : 0;
    m.meshVersion = mesh ? mesh->version() : 0;
    m.color = m.material->color();
    const MeshRenderer::WorldPose& pose = r.worldPose();
    m.bounds = pose.bounds;
    m.radius = pose.bounds.radius();
    if (!mesh) return;
    const glm::mat4& model = t.localToWorldMatrix();
    const glm::mat3 normalMatrix(glm::vec3(pose.normal0), glm::vec3(pose.normal1),
                                 glm::vec3(pose.normal2));
    for (uint32_t i = 0; i < count; ++i)
        mesh->ToWorld(i, model, normalMatrix, m.color, vertices_[m.firstVertex + i]);
    ++verticesVersion_;
}

void DecalLayer::Recolor(Mark& m) {
    m.color = m.material->color();
    if (!m.renderer->mesh) return;
    const Mesh& mesh = *m.renderer->mesh;
    for (uint32_t i = 0; i < m.vertexCount; ++i)
        vertices_[m.firstVertex + i].color = mesh.ColorAt(i, m.color);
    ++verticesVersion_;
}

void DecalLayer::Refresh() {
    for (Mark& m : marks_) {
        if (!m.renderer) continue;
        const MeshRenderer& r = *m.renderer;
        const GameObject& go = r.gameObject();
        m.layerBit = 1u << go.layer();
        m.scene = &go.scene();
        m.material = r.sharedMaterial ? r.sharedMaterial.get() : &DrawList::DefaultMaterial();
        const uint64_t key = m.material->batchKey();
        if (key != m.key) {
            m.key = key;
            regroup_ = true;
        }
        const Mesh* mesh = r.mesh.get();
        if (m.stamp != r.transform().changeStamp() || m.mesh != (mesh ? mesh->id() : 0) ||
            (mesh && m.meshVersion != mesh->version())) {
            Place(m);
        } else if (m.material->color() != m.color) {
            Recolor(m);
        }
    }
}

// Looks keep the order they first came in (a new one goes last, an unused one is dropped), so
// where marks of two looks overlap, placing or removing another mark never swaps them.
void DecalLayer::Regroup() {
    for (Group& g : groups_) g.marks = 0;
    for (Mark& m : marks_) {
        if (!m.renderer) continue;
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return x.key == m.key; });
        if (g == groups_.end()) g = groups_.insert(groups_.end(), Group{m.key, 0, 0, 0, 0});
        ++g->marks;
    }
    std::erase_if(groups_, [](const Group& g) { return g.marks == 0; });
    for (Mark& m : marks_) {
        if (!m.renderer) continue;
        const auto g = std::find_if(groups_.begin(), groups_.end(),
                                    [&](const Group& x) { return x.key == m.key; });
        m.group = static_cast<uint32_t>(g - groups_.begin());
    }
    regroup_ = false;
    reindex_ = true;
}

void DecalLayer::Cull(const DrawView& view, const Frustum& frustum, std::vector<DecalRun>& runs) {
    runs.clear();
    if (live_ == 0) return;
    if (regroup_) Regroup();
    SceneManager& scenes = SceneManager::Get();
    const Scene* active = scenes.active();
    const Scene* persistent = &scenes.Persistent();
    showing_.resize(marks_.size());
    size_t shown = 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        const Mark& m = marks_[i];
        const bool show =
            m.renderer && m.vertexCount > 0 && !m.renderer->mesh->indices.empty() &&
            (view.cullingMask & m.layerBit) && (m.scene == active || m.scene == persistent) &&
            m.color.a > 0.0f &&
            glm::distance(m.bounds.center, view.eye) - m.radius <= view.drawDistance &&
            frustum.Intersects(m.bounds);
        showing_[i] = show;
        shown += show;
    }
    // A view that shows none (a weapon camera's) leaves the main view's indices as they are.
    if (shown == 0) return;
    if (reindex_ || showing_ != shown_) {
        shown_.swap(showing_);
        BuildIndices();
    }
    for (size_t r = 0; r < runs_.size(); ++r) {
        // The first mark's material of now: a mark that took a copy of its own to fade has let
        // go of the one it drew with before.
        runs_[r].material = marks_[runFirst_[r]].material;
        runs.push_back(runs_[r]);
    }
}

void DecalLayer::BuildIndices() {
    reindex_ = false;
    ++indicesVersion_;
    for (Group& g : groups_) g = {g.key, 0, 0, 0, UINT32_MAX};
    for (uint32_t i = 0; i < marks_.size(); ++i) {
        if (!shown_[i]) continue;
        const Mark& m = marks_[i];
        Group& g = groups_[m.group];
        g.count += static_cast<uint32_t>(m.renderer->mesh->indices.size());
        ++g.marks;
        g.first = std::min(g.first, i);
    }
    runs_.clear();
    runFirst_.clear();
    uint32_t next = 0;
    for (Group& g : groups_) {
        g.next = next;
        if (g.count == 0) continue;
        runs_.push_back({nullptr, next, g.count, g.marks});
        runFirst_.push_back(g.first);
        next += g.count;
    }
    indices_.resize(next);
    for (uint32_t i = 0; i < marks_.size(); ++i) {
        if (!shown_[i]) continue;
        const Mark& m = marks_[i];
        Group& g = groups_[m.group];
        for (uint32_t k : m.renderer->mesh->indices) indices_[g.next++] = m.firstVertex + k;
    }
}

void DecalLayer::Compact() {
    std::vector<Mark> packed;
    std::vector<DecalVertex> vertices;
    packed.reserve(live_);
    for (Mark& m : marks_) {
        if (!m.renderer) continue;
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), vertices_.begin() + m.firstVertex,
                        vertices_.begin() + m.firstVertex + m.vertexCount);
        m.firstVertex = first;
        m.renderer->decalSlot_ = static_cast<int32_t>(packed.size());
        packed.push_back(m);
    }
    marks_ = std::move(packed);
    vertices_ = std::move(vertices);
    free_.clear();
    shown_.assign(marks_.size(), 0);
    regroup_ = true;
    ++verticesVersion_;
}
