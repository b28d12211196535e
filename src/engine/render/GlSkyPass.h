#pragma once
// The sky gradient behind a camera: a dome of directions around the eye, drawn over the whole
// view first, with no depth test, in place of a colour clear; the world then draws over it. The
// gradient is worked out at the dome's vertices: a pixel of sky costs an interpolated colour
// and nothing more, where the rings crowd toward the horizon so the interpolation follows the
// gradient's steep part. On a rasteriser with no hierarchical depth, a pixel that fails the
// depth test costs about what a drawn one does: drawn after the world the sky would pay for
// every pixel anyway, and for the depth reads besides. Only the dome's columns that can show in
// the view are drawn: a CPU rasteriser sets up every triangle it is given on the calling thread.
#include <GLES3/gl3.h>

#include <bitset>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/RenderStats.h"

class GlSkyPass {
  public:
    GlSkyPass() = default;
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    bool Init();
    // Covers the viewport; call before the world.
    void Draw(const glm::mat4& viewProj, const glm::vec3& eye, RenderStats& stats);

    static constexpr int kSegments = 48;  // columns around the eye: 7.5° each

  private:
    using ColumnMask = std::bitset<kSegments>;
    ColumnMask ColumnsInView(const glm::mat4& viewProj) const;

    GlShader shader_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    std::vector<glm::vec3> directions_;  // the dome's vertices, ring by ring
};
