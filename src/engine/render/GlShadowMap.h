#pragma once
// The sun's depth map on the high preset: an orthographic view along the light that covers a
// sphere of shadowDistance / 2 around the point shadowDistance / 2 in front of the camera,
// snapped to whole texels so shadows do not crawl as the camera moves.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool Ensure(int size);  // texels per side
    // Light view-projection for a camera at eye looking along forward.
    glm::mat4 Fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDirection,
                  float shadowDistance) const;
    // World → texture coordinates (0..1) and depth, for the lit shader.
    static glm::mat4 TextureMatrix(const glm::mat4& lightViewProj);

    void Begin();  // binds the map's framebuffer and clears depth
    GLuint texture() const { return texture_; }

  private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int size_ = 0;
};
