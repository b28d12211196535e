#pragma once
// The DecalLayer's merged mesh in GL buffers, uploaded again only when the layer's vertices or
// indices have changed since (a mark placed, moved, recoloured, or a change in what is shown).
#include <GLES3/gl3.h>

#include <cstdint>

#include "engine/render/DecalLayer.h"
#include "engine/render/GlMeshCache.h"

class GlDecalDraw {
  public:
    GlDecalDraw() = default;
    ~GlDecalDraw();
    GlDecalDraw(const GlDecalDraw&) = delete;
    GlDecalDraw& operator=(const GlDecalDraw&) = delete;

    // The layer's mesh bound (per-vertex attributes only; instance attributes are the
    // caller's), or null when it has nothing to draw.
    const GlMesh* Bind(const DecalLayer& layer);

  private:
    GlMesh gl_;
    uint64_t vertices_ = 0, indices_ = 0;  // the layer's versions in the buffers
};
