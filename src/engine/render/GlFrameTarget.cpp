/*
 * Owns a framebuffer with a colour texture and a depth renderbuffer, remade when the asked size
 * differs from the stored one. Ensure has to succeed before Bind, since without a target the
 * stored name is 0 and Bind would pick the default framebuffer. Release puts the names and sizes
 * back to 0, which is how Ensure knows there is no target.
 */
#include "engine/render/GlFrameTarget.h"

#include "engine/core/Log.h"

GlFrameTarget::~GlFrameTarget() {
    Release();
}

void GlFrameTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlFrameTarget::Ensure(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) return true;
    // glTexStorage2D fixes a texture's size for good, so a new size needs new objects: going from
    // 640x360 to 1280x720 deletes all three first.
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound, on success too, so the caller still has to call Bind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("render target {}x{} is not supported; drawing at full resolution", width,
                   height);
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void GlFrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}
