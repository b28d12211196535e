#pragma once
// The audio role of the frame. At start-up it opens the output: the default device in a
// windowed run (the silent mixer when there is none), the silent mixer headless; a device a
// test opened first is used as it is. In the audio phase (7) of each frame it advances the
// mixer clock (and Time::dspTime with it), starts scheduled sounds that are due, applies the
// listener's volume and pause, moves every source relative to the listener, applies pitch and
// the time scale, and ends finished one-shots and short-lived sources.
#include <cstdint>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"

class AudioModule : public EngineModule {
  public:
    explicit AudioModule(const EngineOptions& options);
    const char* name() const override { return "audio"; }
    void LateFrame(Scene& scene) override;
    void EndFrame() override;
    void Shutdown() override;

    // The whole audio step; runs once per frame from LateFrame (or EndFrame when no scene is
    // loaded).
    void Step();

  private:
    int64_t steppedFrame_ = -1;
    bool ownsDevice_ = false;
};

std::unique_ptr<EngineModule> CreateAudioModule(const EngineOptions& options);
