#pragma once
// Full-screen passes: the sky gradient behind a camera, the world drawn at reduced resolution
// stretched onto the window, and the fade colour over everything.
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
    // On the far plane with the depth test: call after the opaque world.
    void DrawSky(const glm::mat4& viewProj, RenderStats& stats);
    // Fills the current viewport with a texture, linearly filtered.
    void DrawTexture(GLuint texture, RenderStats& stats);
    // Blends color over the current viewport by its alpha.
    void DrawColor(const glm::vec4& color, RenderStats& stats);

  private:
    void DrawTriangle(RenderStats& stats);
    GlShader sky_;
    GlShader color_;
    GlShader stretch_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};
