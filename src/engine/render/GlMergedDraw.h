#pragma once
// Many copies of one small mesh drawn as a single mesh: the copies' vertices carried into world
// space on the CPU (coloured by each copy's "_Color") and drawn once with an identity instance.
// A CPU rasteriser runs its whole vertex pipeline once per instance of an instanced draw, so a
// few hundred bullet marks of four vertices each cost far more in that overhead than in their
// vertices; merged they cost one pass. What is drawn is the same: the same triangles in
// instance order, with the same world positions, normals, uvs and colours.
#include <GLES3/gl3.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlMeshCache.h"

class GlMergedDraw {
  public:
    static constexpr size_t kMaxMeshVertices = 24;  // bigger meshes stay instanced
    static constexpr uint32_t kMinInstances = 4;    // fewer copies are not worth the copying

    GlMergedDraw() = default;
    ~GlMergedDraw();
    GlMergedDraw(const GlMergedDraw&) = delete;
    GlMergedDraw& operator=(const GlMergedDraw&) = delete;

    // Whether a batch is drawn merged: many copies of a small mesh, and a material whose
    // shader leaves the mesh's own shape alone (a swaying one bends by mesh-space height).
    static bool Suits(const DrawBatch& batch);
    // Merges every suitable batch of the list and uploads them at once, into fresh storage so
    // no draw still in flight is waited on. When the merged batches are what the last Build
    // had (the same meshes with the same copies where they were), the merged mesh in the
    // buffers is drawn again: marks on a wall in view cost nothing to merge frame after frame.
    void Build(const std::vector<DrawBatch>& batches, const std::vector<DrawInstance>& instances);

    // For batch i of the last Build: its merged mesh bound (per-vertex attributes only), or
    // null when it is drawn instanced. firstIndex is where its indices start.
    const GlMesh* Bind(size_t i, const void*& firstIndex);

  private:
    // What a batch of the last Build was merged from (all zero when it was not merged).
    struct Source {
        uint64_t mesh = 0, version = 0;
        uint32_t instances = 0;
        bool operator==(const Source&) const = default;
    };
    static Source SourceOf(const DrawBatch& batch);
    bool SameAsLast(const std::vector<DrawBatch>& batches,
                    const std::vector<DrawInstance>& instances) const;

    struct Span {
        size_t firstIndex = 0;
        GLsizei indexCount = 0;  // 0: not merged
    };
    GlMesh gl_;
    std::vector<Span> spans_;           // per batch of the last Build
    std::vector<Source> sources_;       // per batch of the last Build
    std::vector<DrawInstance> merged_;  // the copies merged by the last Build, batch by batch
    std::vector<GlVertex> vertices_;    // scratch, kept between frames
    std::vector<uint32_t> indices_;
};
