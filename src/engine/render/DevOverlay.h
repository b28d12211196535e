#pragma once
// The developer overlay (F3): frame time, draw calls and triangles in the top-left corner,
// as UI triangles drawn with the built-in white texture.
#include "engine/render/RenderStats.h"
#include "engine/render/UiBatch.h"

class DevOverlay {
  public:
    static constexpr float kScale = 2.0f;  // the bitmap font is 7 px high; doubled to read

    // Appends the overlay for stats to batch.
    static void Build(const RenderStats& stats, UiBatch& batch);
};
