/*
 * Sets up the window and renderer and drives them through the engine's frame hooks. Render first
 * shows the previous frame, then draws the new one and marks it in drawn_. PresentDrawn shows a
 * marked frame once, whichever hook reaches it first. Without a window or a GL renderer a
 * NullRenderer stands in, so the hooks can use renderer_ unchecked until Shutdown.
 */
#include "engine/render/RenderModule.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <ctime>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

std::unique_ptr<EngineModule> CreateRenderModule(const EngineOptions& options) {
    return std::make_unique<RenderModule>(options);
}

RenderModule::RenderModule(const EngineOptions& options) {
    // Set before the headless check, so a run without a window has a screen size too.
    Screen::SetSize(options.width, options.height);
    if (!options.headless) {
        window_ = Window::Create(options);
        if (window_) {
            std::unique_ptr<GlRenderer> gl = GlRenderer::Create();
            if (gl) {
                gl->SetDrawableSize(window_->width(), window_->height());
                renderer_ = std::move(gl);
            } else {
                Log::Error("renderer: the GL programs do not build here; drawing nothing");
            }
        }
    }
    // Covers a headless run, a failed window and a failed GL renderer alike.
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
    Renderer::SetCurrent(renderer_.get());
    Screenshot::RegisterCommand();
    // What the last frame drew, for measuring a scene's cost from a script.
    Console::Get().RegisterVar("render.stats", [] {
        const RenderStats& s = Renderer::Get().stats();
        return fmt::format("draws {} triangles {} instances {} particles {} shadowCasters {}",
                           s.drawCalls, s.triangles, s.instances, s.particles, s.shadowCasters);
    });
}

RenderModule::~RenderModule() {
    Shutdown();
}

// May run twice, as the destructor calls it again: by then drawn_ is false and both pointers are
// null.
void RenderModule::Shutdown() {
    // Must come first, since presenting needs both the window and the renderer.
    PresentDrawn();
    if (renderer_) Renderer::SetCurrent(nullptr);
    renderer_.reset();  // GL objects go while the context still exists
    window_.reset();
}

// Uses window_ unchecked; PollEvents, its caller, returns early when there is none.
void RenderModule::OnKey(int key) {
    switch (key) {
        case SDLK_F11:
            window_->ToggleFullscreen();
            break;
        case SDLK_F12: {
            const std::string path =
                fmt::format("screenshot-{}-{}.png", static_cast<long long>(std::time(nullptr)),
                            static_cast<long long>(Time::frameCount));
            Screenshot::Capture(path);
            break;
        }
        case SDLK_F3:
            renderer_->overlayVisible = !renderer_->overlayVisible;
            break;
        default:
            break;
    }
}

void RenderModule::PollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Engine::Get().RequestQuit(0);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_->RefreshSize();
        }
        // Repeats are skipped, so holding F11 or F3 toggles once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) OnKey(e.key.keysym.sym);
        // Comes after RefreshSize, so handlers of a resize event find the window's size already
        // refreshed.
        window_->Dispatch(e);
    }
}

void RenderModule::LateFrame(Scene& scene) {
    // Copy: a system's effects may enable or disable other systems.
    const std::vector<ParticleSystem*> systems = RenderRegistry::Get().particleSystems;
    // Whether a system is enabled is asked at its own turn, because an earlier one may have
    // switched it off.
    for (ParticleSystem* ps : systems)
        if (&ps->scene() == &scene && ps->isActiveAndEnabled()) ps->Simulate(Time::deltaTime);
}

void RenderModule::Render(Scene& scene) {
    // The previous frame has to be shown before drawing starts on the next.
    PresentDrawn();
    auto* gl = dynamic_cast<GlRenderer*>(renderer_.get());
    if (window_ && gl) gl->SetDrawableSize(window_->width(), window_->height());
    renderer_->RenderFrame(scene);
    // Runs after drawing and before the frame is presented, so a queued capture gets the picture
    // just drawn.
    Screenshot::WritePending(*renderer_);
    if (window_ && gl) {
        // Hands the work to the driver now, while presenting waits for a later hook.
        gl->Flush();
        drawn_ = true;
    }
}

void RenderModule::PresentDrawn() {
    if (!drawn_) return;
    drawn_ = false;
    auto* gl = dynamic_cast<GlRenderer*>(renderer_.get());
    if (!window_ || !gl) return;
    window_->Present();
    gl->EndFrame();
    const auto now = std::chrono::steady_clock::now();
    // A zero time point means nothing has been presented yet, so the first frame has no interval
    // to report. Later ones report the time between presents, not the time spent drawing.
    if (lastPresent_.time_since_epoch().count() != 0)
        gl->SetFrameMilliseconds(
            std::chrono::duration<float, std::milli>(now - lastPresent_).count());
    lastPresent_ = now;
}

void RenderModule::EndFrame() {
    // Runs even when Render did not, so an undrawn batch cannot spill into the next frame.
    renderer_->DiscardUi();
}

void RenderModule::BeforeWait() {
    PresentDrawn();
}

void RenderModule::OnSceneUnloading(Scene&) {
    // What follows may take a while (a level is built): the last frame shows meanwhile.
    PresentDrawn();
}
