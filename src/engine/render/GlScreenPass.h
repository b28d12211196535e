#pragma once
// The fade colour over everything, as one triangle over the viewport.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "engine/render/GlShader.h"
#include "engine/render/RenderStats.h"

class GlScreenPass {
  public:
    GlScreenPass() = default;
    ~GlScreenPass();
    GlScreenPass(const GlScreenPass&) = delete;
    GlScreenPass& operator=(const GlScreenPass&) = delete;

    bool Init();
    // Blends color over the current viewport by its alpha.
    void DrawColor(const glm::vec4& color, RenderStats& stats);

  private:
    void DrawTriangle(RenderStats& stats);
    GlShader color_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};
