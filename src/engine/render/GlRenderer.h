#pragma once
// The forward renderer on OpenGL ES 3.0. Needs a current context (made by Window) for its whole
// life. Per frame: the sun's shadow map on presets that have shadows, then every drawn camera
// by depth — clear, sky, opaque batches, transparent objects, particles — then the fade colour,
// the UI batch and the overlay, all at the window's size.
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlFrameFence.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlMeshPass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlScreenPass.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/Renderer.h"

class Camera;

class GlRenderer : public Renderer {
  public:
    // Null when the programs do not build on this driver (logged).
    static std::unique_ptr<GlRenderer> Create();

    bool isNull() const override { return false; }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
    void UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    void RenderFrame(Scene& scene) override;
    bool ReadPixels(RgbaImage& out) override;

    // The default framebuffer's size in pixels; the window keeps it current.
    void SetDrawableSize(int width, int height);
    void SetFrameMilliseconds(float ms) { frameMs_ = ms; }
    // Hands the frame's commands to the driver's rasteriser threads now, so they draw it while
    // the game runs on; the swap would otherwise start them only when it is called.
    void Flush();
    // After the frame is shown: waits until the frame before it is drawn (see GlFrameFence).
    void EndFrame() { fence_.EndFrame(); }

  private:
    GlRenderer() = default;
    bool Init();
    LitView ShadowPass(const std::vector<Camera*>& cameras);
    void DrawCamera(Camera& camera, const LitView& lighting);

    GlTextures textures_;
    GlMeshCache meshes_;
    GlMeshPass meshPass_;
    GlParticlePass particles_;
    GlScreenPass screen_;
    GlSkyPass sky_;
    GlUiPass ui_;
    GlShadowMap shadowMap_;
    DrawList drawList_;
    GlFrameFence fence_;
    int width_ = 1;
    int height_ = 1;
    float frameMs_ = 0.0f;
};
