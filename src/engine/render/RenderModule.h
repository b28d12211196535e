#pragma once
// The render module: owns SDL video, the window and its event pump, and the renderer (GLES 3,
// or the null renderer when headless or when no context can be made). Frame hooks:
//   PollEvents  SDL events → every Window handler; quit, F11 fullscreen, F12 screenshot,
//               F3 developer overlay
//   LateFrame   particle systems advance on game time
//   Render      cameras, fade, UI batch, queued screenshots, present
//   EndFrame    a UI batch left undrawn (no active scene) is dropped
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
    void Shutdown() override;

    Window* window() const { return window_.get(); }
    Renderer& renderer() const { return *renderer_; }

  private:
    void OnKey(int key);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::chrono::steady_clock::time_point lastPresent_{};
};

std::unique_ptr<EngineModule> CreateRenderModule(const EngineOptions& options);
