#pragma once
// An offscreen colour and depth target: the world is drawn here at the preset's resolution
// scale, then stretched onto the window before the UI (which stays sharp at full size). The
// colour is a texture, stretched by a textured triangle: a scaling blit is a slow path on
// software GL.
#include <GLES3/gl3.h>

class GlFrameTarget {
  public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    bool Ensure(int width, int height);
    void Bind() const;
    GLuint texture() const { return color_; }  // the colour, linearly filtered
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};
