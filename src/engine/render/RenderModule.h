#pragma once
// The render module: owns SDL video, the window and its event pump, and the renderer (GLES 3,
// or the null renderer when headless or when no context can be made). Frame hooks:
//   PollEvents  SDL events → every Window handler; quit, F11 fullscreen, F12 screenshot,
//               F3 developer overlay
//   LateFrame   particle systems advance on game time
//   Render      the last frame is presented, then this one's cameras, fade, UI batch and
//               queued screenshots are drawn and handed to the driver
//   EndFrame    a UI batch left undrawn (no active scene) is dropped
//   BeforeWait  the frame drawn is presented (as before a scene is unloaded, and at shutdown)
// A frame is presented at the next frame's Render, not its own: a software driver rasterises on
// its own threads, and waiting for them at once would leave them idle while the next frame's
// simulation runs and the game thread idle while they draw. Frames run back to back overlap
// so; a loop that waits for its next frame presents before it waits, so no picture is late.
#include <chrono>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"

class Renderer;
class Window;

class RenderModule : public EngineModule {
  public:
    explicit RenderModule(const EngineOptions& options);
    ~RenderModule() override;

    const char* name() const override { return "render"; }
    void PollEvents() override;
    void LateFrame(Scene& scene) override;
    void Render(Scene& scene) override;
    void EndFrame() override;
    void BeforeWait() override;
    void OnSceneUnloading(Scene&) override;
    void Shutdown() override;

    Window* window() const { return window_.get(); }
    Renderer& renderer() const { return *renderer_; }

  private:
    void OnKey(int key);
    void PresentDrawn();  // the frame drawn and not yet shown, if any

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::chrono::steady_clock::time_point lastPresent_{};
    bool drawn_ = false;  // a frame is drawn (handed to the driver) and not yet presented
};

std::unique_ptr<EngineModule> CreateRenderModule(const EngineOptions& options);
