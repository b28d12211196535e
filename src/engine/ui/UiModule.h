#pragma once
// The UI, input and touch-kit module. Frame hooks:
//   PollEvents  the window's events since the last frame → pointers (UI, touch kit) and named
//               input; controllers polled; the frame's pressed/released edges and per-frame
//               motion settled (Input)
//   LateFrame   every drawn canvas laid out and drawn into one UI batch, world texts projected
//               through the main camera; the batch goes to the renderer, which draws it after the
//               world
// Headless, everything but the drawing works: layout, hit testing, widgets pressed by pointer
// events fed through EventSystem or the console.
// Console: `press NAME`, `input NAME down|up|tap` (or `input AXIS VALUE`), `ui tree`.
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"
#include "engine/render/UiBatch.h"

class SdlInput;

class UiModule : public EngineModule {
  public:
    static constexpr const char* kBindingsFile = "input/bindings.json";

    explicit UiModule(const EngineOptions& options);
    ~UiModule() override;

    const char* name() const override { return "ui"; }
    void OnSceneUnloading(Scene& scene) override;
    void PollEvents() override;
    void AfterEvents() override;  // a recording or replay takes the settled input
    void LateFrame(Scene& scene) override;
    void EndFrame() override;
    void Shutdown() override;

    // The UI as it would be drawn now (canvases, then world texts).
    UiBatch BuildBatch();

  private:
    void Attach();
    void Detach();
    void Populate(UiBatch& batch);

    EngineOptions options_;
    std::unique_ptr<SdlInput> sdl_;
    int handler_ = 0;
    int64_t drawnFrame_ = -1;
};

std::unique_ptr<EngineModule> CreateUiModule(const EngineOptions& options);
