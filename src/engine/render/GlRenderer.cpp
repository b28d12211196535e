/*
 * Turns the registered cameras, lights and systems into one frame in the default framebuffer.
 * RenderFrame sorts the cameras, has ShadowPass fill the lighting they share, lets DrawCamera draw
 * each over the last, and finishes with the fade and UI across the whole window. The passes share
 * GL state and the members drawList_ and stats_: the draw list holds one view at a time and is
 * rebuilt for the shadow map and again for each camera, so it must be drawn before the next Build.
 * Sizes come from SetDrawableSize, which has to be right before a frame starts.
 */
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
    // The constructor is private, which rules out make_unique. If Init fails, destroying the
    // object releases what the passes had already made.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init()) return nullptr;
    return r;
}

bool GlRenderer::Init() {
    // Stops at the first pass that fails; the later ones are then not initialised.
    return meshPass_.Init() && particles_.Init() && screen_.Init() && sky_.Init() && ui_.Init();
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
    // A minimised window can report zero; at least one pixel keeps the viewports and the pixel
    // buffer from being empty.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

LitView GlRenderer::ShadowPass(const std::vector<Camera*>& cameras) {
    LitView lit;
    const Light* sun = Light::sun();
    // Filled in before the shadow checks, so a frame without shadows still gets its sunlight.
    if (sun) {
        lit.sunDirection = sun->direction();
        lit.sunColor = sun->color * sun->intensity;
    }
    const QualityPreset& q = QualitySettings::current();
    Camera* viewer = Camera::main();
    // The cameras arrive sorted by depth, so the fallback is the one drawn first.
    if (!viewer && !cameras.empty()) viewer = cameras.front();
    // Ensure stands last so that the map is asked for only when a shadow will be drawn into it.
    if (!sun || !sun->shadows || !q.shadows || !viewer || !shadowMap_.Ensure(q.shadowMapSize))
        return lit;
    // There is one map a frame, fitted around this viewer and used by every camera; a second
    // camera looking elsewhere gets shadows only where the fit happens to reach.
    const glm::mat4 lightViewProj =
        shadowMap_.Fit(viewer->transform().position(), viewer->transform().forward(),
                       lit.sunDirection, q.shadowDistance);
    DrawView view;
    view.viewProj = lightViewProj;
    view.eye = viewer->transform().position();
    // What the viewer's mask hides casts no shadow either, for any camera.
    view.cullingMask = viewer->cullingMask;
    view.shadowCasters = true;
    drawList_.Build(view);
    shadowMap_.Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // thin walls and planes must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself in stripes.
    glPolygonOffset(2.0f, 4.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    meshPass_.DrawDepth(drawList_, lightViewProj, meshes_, stats_);
    // The mask is global state: left off, the cameras would draw no colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    lit.shadows = true;
    lit.shadowMatrix = GlShadowMap::TextureMatrix(lightViewProj);
    lit.shadowTexture = shadowMap_.texture();
    return lit;
}

namespace {
// Where the sky's gradient is not drawn, the camera clears to this: the colour far surfaces fade
// into, so the world meets its sky without a seam.
glm::vec3 FlatSkyColor() {
    return RenderSettings::fog ? RenderSettings::fogColor : RenderSettings::skyHorizonColor;
}

// The rect is x, y, width and height as fractions of the window: (0, 0, 1, 1) covers it, (0, 0,
// 0.5, 1) does not.
bool CoversTarget(const Camera& camera) {
    const glm::vec4 r = camera.rect;
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.z >= 1.0f && r.y + r.w >= 1.0f;
}
}  // namespace

void GlRenderer::DrawCamera(Camera& camera, const LitView& lighting) {
    const glm::vec4 r = camera.rect;
    // At 1280 pixels wide, a rect with x 0.5 and width 0.5 gives x 640 and w 640. The size is kept
    // at one pixel or more.
    const int x = static_cast<int>(std::lround(r.x * width_));
    const int y = static_cast<int>(std::lround(r.y * height_));
    const int w = std::max(1, static_cast<int>(std::lround(r.z * width_)));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * height_)));
    glViewport(x, y, w, h);
    // A clear ignores the viewport, so without the scissor a camera on part of the window would
    // wipe the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // Clearing depth obeys the depth mask, so it must be on here.
    glDepthMask(GL_TRUE);

    const QualityPreset& q = QualitySettings::current();
    const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox && q.skyGradient;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (sky) {
                glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel the world leaves
            } else {
                const glm::vec3 c = FlatSkyColor();
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            break;
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // The colour of earlier cameras stays while their depth goes, so this camera's objects
            // are drawn over theirs whatever the distance.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // A copy for this camera: the fog and eye set below must not leak into the next one.
    LitView lit = lighting;
    lit.perPixel = q.perPixelLighting;
    lit.viewProj = viewProj;
    lit.eye = camera.transform().position();
    lit.fog = RenderSettings::fog;
    lit.fogStart = RenderSettings::fogStartDistance;
    lit.fogEnd = RenderSettings::fogEndDistance;
    // With a draw distance of 300, a fog from 200 to 500 becomes 150 to 300, while a start of 100
    // is kept.
    if (!q.skyGradient && lit.fog && lit.fogEnd > q.drawDistance) {
        // Nothing past the draw distance is drawn: the fog closes in to end there (starting by
        // half of it at the latest), so what the distance cuts has already faded into the flat
        // sky, and soldiers within their attack range still show through.
        lit.fogStart = std::min(lit.fogStart, 0.5f * q.drawDistance);
        lit.fogEnd = q.drawDistance;
        lit.fogPerPixel = true;
    }
    DrawView view;
    view.viewProj = viewProj;
    view.eye = lit.eye;
    view.cullingMask = camera.cullingMask;
    view.drawDistance = q.drawDistance;
    drawList_.Build(view);
    if (sky) sky_.Draw(viewProj, lit.eye, stats_);
    meshPass_.DrawOpaque(drawList_, lit, meshes_, textures_, stats_);
    meshPass_.DrawTransparent(drawList_, lit, meshes_, textures_, stats_);

    ParticleView pv;
    pv.viewProj = viewProj;
    pv.eye = lit.eye;
    pv.right = camera.transform().right();
    pv.up = camera.transform().up();
    pv.cullingMask = camera.cullingMask;
    // The budget is granted anew to each camera, so two cameras may together draw twice as many.
    pv.budget = q.particleBudget;
    // Last, because particles blend over what is already there and need the world's depth to be
    // hidden by it.
    particles_.Draw(pv, textures_, stats_);
    // The fade and UI that follow cover the whole window and must not be clipped to this camera.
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
    // Cameras of equal depth keep their order in the registry, so their overlap does not flicker
    // between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const LitView lighting = ShadowPass(cameras);

    // The shadow pass draws into its own map, so the window has to be made the target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // Meshes wind clockwise seen from the front in the left-handed world; the view matrix's
    // mirror keeps them clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A first camera over the whole window that fills its colour and depth itself leaves
    // nothing of a clear to show: a software rasteriser would still spend a pass writing it.
    const bool filled = !cameras.empty() && CoversTarget(*cameras.front()) &&
                        (cameras.front()->clearFlags == CameraClearFlags::Skybox ||
                         cameras.front()->clearFlags == CameraClearFlags::SolidColor);
    if (!filled) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) DrawCamera(*c, lighting);
    glViewport(0, 0, width_, height_);
    screen_.DrawColor(ScreenFade::color(), stats_);
    UiBatch batch = TakeUi();
    // Built from the counts so far, before the UI's own draw is added to them. Its commands join
    // the UI batch and go out in the same draw.
    if (overlayVisible) DevOverlay::Build(stats_, batch);
    ui_.Draw(batch, width_, height_, textures_, stats_);
    // Time spent in this call only; the driver may still be drawing when it ends.
    stats_.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

void GlRenderer::Flush() {
    glFlush();
}

bool GlRenderer::ReadPixels(RgbaImage& out) {
    out.width = width_;
    out.height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Empties errors left by earlier calls, so that the check after the read speaks for the read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom-up; images top-down.
    out.pixels.resize(raw.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // At a height of 720, image row 0 is taken from GL row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(raw.data() + (height_ - 1 - y) * row, row, out.pixels.data() + y * row);
    return true;
}
