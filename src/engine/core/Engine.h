#pragma once
// The frame function and the modules plugged into it. One Engine per process.
//   1 events → input   2 completions   3 Start   4 fixed steps (≤ 8): FixedUpdate, physics
//   5 Update, scheduler   6 LateUpdate   7 animation, audio, particles   8 render
//   9 destruction, then a pending scene switch
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/FrameProfiler.h"

class Scene;

class Engine {
  public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static Engine& Get();

    template <typename T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <typename T>
    T* GetModule() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Wires the scene manager's hooks to the modules; call once after adding modules.
    void Connect();

    // Advances one frame by unscaledSeconds of real (or fixed) time.
    void Frame(float unscaledSeconds);
    // The loop is about to wait for the next frame's time (its pacing, or a host's next display
    // frame): modules finish what the last frame left pending, so waiting never holds back a
    // picture already drawn.
    void BeforeWait();

    void RequestQuit(int status) {
        quitRequested_ = true;
        exitStatus_ = status;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitStatus() const { return exitStatus_; }
    void SetExitStatusAtLeast(int status) {
        if (status > exitStatus_) exitStatus_ = status;
    }

    FrameProfiler& profiler() { return profiler_; }

    // Unloads every scene, shuts modules down and forgets them (tests, process end).
    void Shutdown();

  private:
    Engine() = default;
    void RunFixedSteps(const std::vector<Scene*>& scenes);

    std::vector<std::unique_ptr<EngineModule>> modules_;
    FrameProfiler profiler_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
};
