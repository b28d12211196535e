/*
 * Drives the audio once per frame and exposes its state to the console. The constructor opens a
 * device if none is open; LateFrame or EndFrame, whichever comes first in a frame, calls Step;
 * Shutdown closes the device if this module opened it. Step advances the mixer before refreshing
 * the sources, so the refresh works on this frame's state.
 */
#include "engine/audio/AudioModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"

namespace {
void RegisterConsoleVars() {
    Console& c = Console::Get();
    c.RegisterVar(
        "audio.volume", [] { return fmt::format("{}", AudioListener::volume); },
        [](const std::string& text) {
            const auto v = Console::ParseFloat(text);
            if (!v) return false;
            AudioListener::volume = std::clamp(*v, 0.0f, 1.0f);
            return true;
        });
    c.RegisterVar("audio.playing", [] { return fmt::format("{}", AudioSource::playingCount()); });
    c.RegisterVar("audio.starts", [] { return fmt::format("{}", AudioSource::startCount()); });
    c.RegisterVar("audio.last", [] { return AudioSource::lastStartedClip(); });
    c.RegisterVar("audio.dspTime", [] { return fmt::format("{:.6f}", Time::dspTime); });
}
}  // namespace

AudioModule::AudioModule(const EngineOptions& options) {
    if (!AudioDevice::isOpen()) {
        ownsDevice_ = true;
        if (options.headless) {
            AudioDevice::OpenSilent();
        } else {
            AudioDevice::OpenDefault();
        }
    }
    RegisterConsoleVars();
}

void AudioModule::LateFrame(Scene&) {
    if (steppedFrame_ != Time::frameCount) Step();
}

void AudioModule::EndFrame() {
    if (steppedFrame_ != Time::frameCount) Step();
}

void AudioModule::Step() {
    // Stops a second step: after LateFrame has run in frame 7, EndFrame finds 7 here and skips.
    steppedFrame_ = Time::frameCount;
    AudioDevice::Advance(Time::unscaledDeltaTime);
    // max keeps Time::dspTime from going back if the device reports an earlier time.
    if (AudioDevice::isOpen()) Time::dspTime = std::max(Time::dspTime, AudioDevice::dspTime());
    // The field is public and can be set without the console's clamp; a NaN would pass through
    // std::clamp.
    const float master = std::isfinite(AudioListener::volume) ? AudioListener::volume : 1.0f;
    AudioDevice::SetListenerGain(std::clamp(master, 0.0f, 1.0f));
    AudioSource::UpdateAll();
}

void AudioModule::Shutdown() {
    if (ownsDevice_) AudioDevice::Close();
    ownsDevice_ = false;
}

std::unique_ptr<EngineModule> CreateAudioModule(const EngineOptions& options) {
    return std::make_unique<AudioModule>(options);
}
