#pragma once
// Full-screen passes: the sky gradient behind a camera and the fade colour over everything.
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
    void DrawSky(const glm::mat4& viewProj, RenderStats& stats);
    // Blends color over the current viewport by its alpha.
    void DrawColor(const glm::vec4& color, RenderStats& stats);

  private:
    void DrawTriangle(RenderStats& stats);
    GlShader sky_;
    GlShader color_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};
