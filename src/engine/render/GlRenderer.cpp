#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenFade.h"

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init()) return nullptr;
    return r;
}

bool GlRenderer::Init() {
    return meshPass_.Init() && particles_.Init() && screen_.Init() && ui_.Init();
}

TextureId GlRenderer::CreateTexture(int w, int h, const uint8_t* rgba) {
    const TextureId id = textures_.Create(w, h, rgba, GlTextures::Filter::Linear, false);
    if (!id) Log::Error("CreateTexture: a {}x{} image is not valid; using white", w, h);
    return id;
}

void GlRenderer::UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) {
    if (!textures_.Update(id, w, h, rgba))
        Log::Error("UpdateTexture: texture {} ({}x{}) cannot be updated", id, w, h);
}

void GlRenderer::DestroyTexture(TextureId id) {
    textures_.Destroy(id);
}

void GlRenderer::SetDrawableSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

LitView GlRenderer::ShadowPass(const std::vector<Camera*>& cameras) {
    LitView lit;
    const Light* sun = Light::sun();
    if (sun) {
        lit.sunDirection = sun->direction();
        lit.sunColor = sun->color * sun->intensity;
    }
    const QualityPreset& q = QualitySettings::current();
    Camera* viewer = Camera::main();
    if (!viewer && !cameras.empty()) viewer = cameras.front();
    if (!sun || !sun->shadows || !q.shadows || !viewer || !shadowMap_.Ensure(q.shadowMapSize))
        return lit;
    const glm::mat4 lightViewProj =
        shadowMap_.Fit(viewer->transform().position(), viewer->transform().forward(),
                       lit.sunDirection, q.shadowDistance);
    DrawView view;
    view.viewProj = lightViewProj;
    view.eye = viewer->transform().position();
    view.cullingMask = viewer->cullingMask;
    view.shadowCasters = true;
    drawList_.Build(view);
    shadowMap_.Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // thin walls and planes must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    meshPass_.DrawDepth(drawList_, lightViewProj, meshes_, stats_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    lit.shadows = true;
    lit.shadowMatrix = GlShadowMap::TextureMatrix(lightViewProj);
    lit.shadowTexture = shadowMap_.texture();
    return lit;
}

void GlRenderer::DrawCamera(Camera& camera, const LitView& lighting, int tw, int th) {
    const glm::vec4 r = camera.rect;
    const int x = static_cast<int>(std::lround(r.x * tw));
    const int y = static_cast<int>(std::lround(r.y * th));
    const int w = std::max(1, static_cast<int>(std::lround(r.z * tw)));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * th)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky follows the opaque world
            break;
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    LitView lit = lighting;
    lit.perPixel = QualitySettings::current().perPixelLighting;
    lit.viewProj = viewProj;
    lit.eye = camera.transform().position();
    DrawView view;
    view.viewProj = viewProj;
    view.eye = lit.eye;
    view.cullingMask = camera.cullingMask;
    view.drawDistance = QualitySettings::current().drawDistance;
    drawList_.Build(view);
    meshPass_.DrawOpaque(drawList_, lit, meshes_, textures_, stats_);
    if (camera.clearFlags == CameraClearFlags::Skybox) screen_.DrawSky(viewProj, stats_);
    meshPass_.DrawTransparent(drawList_, lit, meshes_, textures_, stats_);

    ParticleView pv;
    pv.viewProj = viewProj;
    pv.eye = lit.eye;
    pv.right = camera.transform().right();
    pv.up = camera.transform().up();
    pv.cullingMask = camera.cullingMask;
    pv.budget = QualitySettings::current().particleBudget;
    particles_.Draw(pv, textures_, stats_);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::RenderFrame(Scene&) {
    const auto started = std::chrono::steady_clock::now();
    stats_ = {};
    stats_.frameMilliseconds = frameMs_;
    meshes_.Purge();
    textures_.Purge();

    std::vector<Camera*> cameras;
    for (Camera* c : RenderRegistry::Get().cameras)
        if (RenderRegistry::Drawn(c->scene())) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const LitView lighting = ShadowPass(cameras);

    const float scale = std::clamp(QualitySettings::current().resolutionScale, 0.1f, 1.0f);
    const int tw = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    const bool scaled = (tw != width_ || th != height_) && target_.Ensure(tw, th);
    if (scaled) {
        target_.Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const int drawW = scaled ? tw : width_;
    const int drawH = scaled ? th : height_;
    glViewport(0, 0, drawW, drawH);
    // Meshes wind clockwise seen from the front in the left-handed world; the view matrix's
    // mirror keeps them clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) DrawCamera(*c, lighting, drawW, drawH);
    glViewport(0, 0, width_, height_);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        screen_.DrawTexture(target_.texture(), stats_);
    }
    screen_.DrawColor(ScreenFade::color(), stats_);
    UiBatch batch = TakeUi();
    if (overlayVisible) DevOverlay::Build(stats_, batch);
    ui_.Draw(batch, width_, height_, textures_, stats_);
    stats_.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

bool GlRenderer::ReadPixels(RgbaImage& out) {
    out.width = width_;
    out.height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom-up; images top-down.
    out.pixels.resize(raw.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(raw.data() + (height_ - 1 - y) * row, row, out.pixels.data() + y * row);
    return true;
}
