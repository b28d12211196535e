#pragma once
// Draws a UiBatch in window pixels (origin top-left), one call per command, each with its
// texture and clip rectangle.
#include <GLES3/gl3.h>

#include "engine/render/GlShader.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderStats.h"
#include "engine/render/UiBatch.h"

class GlUiPass {
  public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init();
    // Commands whose ranges fall outside the batch are skipped with a log line.
    void Draw(const UiBatch& batch, int width, int height, GlTextures& textures,
              RenderStats& stats);

  private:
    GlShader shader_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    bool warned_ = false;
};
