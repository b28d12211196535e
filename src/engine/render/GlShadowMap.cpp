/*
 * Renders and fits a depth-only view along the sunlight for the lit shader to compare against.
 * Ensure must succeed before the rest is used: it makes the texture and framebuffer that Begin
 * binds, and sets the size that Fit snaps to. Fit gives the matrix to draw casters with, and
 * TextureMatrix turns that same matrix into the one for lookups.
 */
#include "engine/render/GlShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"

GlShadowMap::~GlShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Ensure(int size) {
    if (size == size_ && texture_) return true;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glGenFramebuffers(1, &framebuffer_);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what lets the shader read this through a sampler2DShadow: a lookup gives
    // 1 where the reference depth is at most the stored one, and linear filtering blends
    // neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing to and reading from colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("shadow map: a {}x{} depth target is not supported; shadows are off", size,
                   size);
        return false;
    }
    size_ = size;
    return true;
}

glm::mat4 GlShadowMap::Fit(const glm::vec3& eye, const glm::vec3& forward,
                           const glm::vec3& lightDirection, float shadowDistance) const {
    // forward must have unit length. For a shadowDistance of 64 the radius is 32, the light's eye
    // sits 96 back and the depth range is 0..128, with the sphere filling 64..128.
    const float radius = shadowDistance * 0.5f;
    const glm::vec3 centre = eye + forward * radius;
    const glm::vec3 dir = glm::normalize(lightDirection);
    // lookAt breaks down when up is parallel to the view, so a nearly vertical sun uses z instead.
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters up to 2 radii behind the covered sphere (toward the sun) still throw shadows.
    glm::mat4 view = glm::lookAt(centre - dir * radius * 3.0f, centre, up);
    // Snap the centre to the texel grid of the map.
    const float texel = 2.0f * radius / static_cast<float>(size_ > 0 ? size_ : 1);
    // The world origin serves as a fixed mark, moved to a whole texel. With a texel of 0.0625, an
    // x of 1.10 becomes 1.0625 and the whole view shifts by -0.0375.
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    return proj * view;
}

glm::mat4 GlShadowMap::TextureMatrix(const glm::mat4& lightViewProj) {
    // Scales first, then shifts, so -1..1 becomes 0..1 on all three axes, depth included.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * lightViewProj;
}

void GlShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys both the scissor and the depth mask, so either left over from earlier drawing
    // could keep old depth in the map. The viewport and framebuffer stay set for the caller to
    // change back.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}
