/*
 * Build walks the batches, turns each suitable one into a stretch of one shared vertex and index
 * array, and notes that stretch in a span; Bind later hands out the spans by batch index. So Build
 * has to run on the same batch list before Bind is called. Build also keeps a Source per batch and
 * the merged copies, which the next Build compares with to skip both the merging and the upload.
 */
#include "engine/render/GlMergedDraw.h"

#include <cstring>

#include "engine/render/Mesh.h"

GlMergedDraw::~GlMergedDraw() {
    gl_.Release();
}

// Four copies of a 24-vertex mesh pass; three copies, or 25 vertices, do not. The material is read
// last and must not be null when the rest holds.
bool GlMergedDraw::Suits(const DrawBatch& batch) {
    return batch.mesh && !batch.mesh->indices.empty() &&
           batch.mesh->vertices.size() <= kMaxMeshVertices &&
           batch.instanceCount >= kMinInstances &&
           batch.material->GetVector("_WaveAndDistance").z == 0.0f;
}

GlMergedDraw::Source GlMergedDraw::SourceOf(const DrawBatch& batch) {
    if (!Suits(batch)) return {};
    return {batch.mesh->id(), batch.mesh->version(), batch.instanceCount};
}

// Every copy is compared whole (matrix, colour, normal rows): all floats, no padding.
bool GlMergedDraw::SameAsLast(const std::vector<DrawBatch>& batches,
                              const std::vector<DrawInstance>& instances) const {
    if (batches.size() != sources_.size()) return false;
    size_t at = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        const Source s = SourceOf(batches[b]);
        if (!(s == sources_[b])) return false;
        if (s.instances == 0) continue;
        if (std::memcmp(&instances[batches[b].firstInstance], &merged_[at],
                        s.instances * sizeof(DrawInstance)) != 0)
            return false;
        // The kept copies lie back to back: after merged batches of 5 and 8, the third starts at
        // 13.
        at += s.instances;
    }
    return true;
}

void GlMergedDraw::Build(const std::vector<DrawBatch>& batches,
                         const std::vector<DrawInstance>& instances) {
    if (SameAsLast(batches, instances)) return;
    spans_.assign(batches.size(), Span{});
    sources_.assign(batches.size(), Source{});
    merged_.clear();
    vertices_.clear();
    indices_.clear();
    for (size_t b = 0; b < batches.size(); ++b) {
        const DrawBatch& batch = batches[b];
        sources_[b] = SourceOf(batch);
        if (sources_[b].instances == 0) continue;
        const Mesh& mesh = *batch.mesh;
        spans_[b].firstIndex = indices_.size();
        merged_.insert(merged_.end(), instances.begin() + batch.firstInstance,
                       instances.begin() + batch.firstInstance + batch.instanceCount);
        for (uint32_t c = 0; c < batch.instanceCount; ++c) {
            const DrawInstance& copy = instances[batch.firstInstance + c];
            const glm::mat3 normalMatrix(glm::vec3(copy.normal0), glm::vec3(copy.normal1),
                                         glm::vec3(copy.normal2));
            // Indices are local to the mesh, so each copy shifts them past the vertices already
            // there: in a first batch of a 4-vertex mesh, copy 2 (counting from 0) adds 8, and
            // index 3 becomes 11.
            const auto base = static_cast<uint32_t>(vertices_.size());
            for (size_t i = 0; i < mesh.vertices.size(); ++i)
                mesh.ToWorld(i, copy.model, normalMatrix, copy.color, vertices_.emplace_back());
            for (uint32_t k : mesh.indices) indices_.push_back(base + k);
        }
        spans_[b].indexCount = static_cast<GLsizei>(indices_.size() - spans_[b].firstIndex);
    }
    if (indices_.empty()) return;
    gl_.CreateOnce();
    glBindBuffer(GL_ARRAY_BUFFER, gl_.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

const GlMesh* GlMergedDraw::Bind(size_t i, const void*& firstIndex) {
    if (i >= spans_.size() || spans_[i].indexCount == 0) return nullptr;
    glBindVertexArray(gl_.vao);
    // GL takes a byte offset here: a span starting at index 30 gives 120. All spans share gl_, so
    // its indexCount holds only until the next Bind.
    firstIndex = reinterpret_cast<const void*>(spans_[i].firstIndex * sizeof(uint32_t));
    gl_.indexCount = spans_[i].indexCount;
    return &gl_;
}
