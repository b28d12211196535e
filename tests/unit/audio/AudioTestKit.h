#pragma once
// A loopback device the tests mix themselves, a scene with a listener at the origin facing +Z,
// clips made in code, and measures of the mixed stereo signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace audiotest {
constexpr int kRate = 44100;      // loopback output, frames per second
constexpr int kClipRate = 22050;  // the game's sound files

inline AudioClipPtr Tone(float hz, float seconds, float amplitude = 0.5f, int rate = kClipRate) {
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(32767.0 * amplitude *
                                      std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return AudioClip::Create("tone" + std::to_string(static_cast<int>(hz)), std::move(pcm), 1,
                             rate);
}

// A stereo slice of a render: frames [from, to).
struct Mix {
    std::vector<float> s;  // interleaved L R
    size_t frames() const { return s.size() / 2; }
    Mix Slice(float fromSeconds, float toSeconds) const {
        const size_t a = std::min(frames(), static_cast<size_t>(fromSeconds * kRate));
        const size_t b = std::min(frames(), static_cast<size_t>(toSeconds * kRate));
        return {std::vector<float>(s.begin() + 2 * a, s.begin() + 2 * b)};
    }
    double Rms(int channel) const {
        double sum = 0;
        for (size_t i = 0; i < frames(); ++i) sum += s[2 * i + channel] * s[2 * i + channel];
        return frames() ? std::sqrt(sum / frames()) : 0.0;
    }
    double Rms() const { return std::sqrt((Rms(0) * Rms(0) + Rms(1) * Rms(1)) / 2.0); }
    // Frequency of the dominant tone from zero crossings of L+R, Hz.
    double ZeroCrossingHz() const {
        int crossings = 0;
        for (size_t i = 1; i < frames(); ++i) {
            const float a = s[2 * i - 2] + s[2 * i - 1], b = s[2 * i] + s[2 * i + 1];
            if ((a < 0.0f) != (b < 0.0f)) ++crossings;
        }
        return crossings / 2.0 / (static_cast<double>(frames()) / kRate);
    }
    // Amplitude of one frequency in L+R (Goertzel), comparable between slices of equal length.
    double Level(double hz) const {
        const double w = 2.0 * M_PI * hz / kRate, c = 2.0 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < frames(); ++i) {
            const double s0 = (s[2 * i] + s[2 * i + 1]) + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        return std::sqrt(std::max(power, 0.0)) * 2.0 / static_cast<double>(frames());
    }
    size_t FirstSound(float threshold = 1e-4f) const {
        for (size_t i = 0; i < frames(); ++i)
            if (std::fabs(s[2 * i]) > threshold || std::fabs(s[2 * i + 1]) > threshold) return i;
        return frames();
    }
};

inline Mix Render(float seconds) {
    return {AudioDevice::RenderSamples(static_cast<int>(seconds * kRate))};
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        if (openLoopback_) {
            ASSERT_TRUE(AudioDevice::OpenLoopback(kRate));
        }
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        AudioDevice::Close();
        AudioClip::ClearCache();
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        Time::Reset();
    }
    // Builds the scene "Test" with the audio module in the frame; `listener` sits at the origin.
    Scene& Load(
        std::function<void(Scene&)> build = [](Scene&) {}, bool headless = true) {
        EngineOptions options;
        options.headless = headless;
        Engine::Get().AddModule(CreateAudioModule(options));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, [this, build](Scene& s) {
            listener = &s.CreateGameObject("listener").AddComponent<AudioListener>();
            build(s);
        });
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        return *sm.active();
    }
    AudioSource& AddSource(const glm::vec3& at = {0, 0, 0}) {
        GameObject& go = SceneManager::Get().active()->CreateGameObject("speaker");
        go.transform().SetPosition(at);
        AudioSource& source = go.AddComponent<AudioSource>();
        source.playOnAwake = false;
        return source;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }

    bool openLoopback_ = true;
    AudioListener* listener = nullptr;
};

// A RIFF/WAVE file image: a "fmt " chunk of the given fields, then a "data" chunk.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    uint32_t declaredDataBytes = UINT32_MAX;  // UINT32_MAX: the real size
    bool extensible = false;
    bool withFormat = true;
    bool withData = true;
};

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

inline std::vector<uint8_t> MakeWav(const WavSpec& w) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    // An unknown chunk first: readers must skip what they do not know, pad byte included.
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    if (w.withFormat) {
        PutTag(b, "fmt ");
        Put32(b, w.extensible ? 40 : 16);
        Put16(b, w.extensible ? 0xFFFE : w.format);
        Put16(b, w.channels);
        Put32(b, w.rate);
        Put32(b, w.rate * w.channels * w.bits / 8);
        Put16(b, static_cast<uint16_t>(w.channels * w.bits / 8));
        Put16(b, w.bits);
        if (w.extensible) {
            Put16(b, 22);
            Put16(b, w.bits);
            Put32(b, w.channels == 2 ? 3 : 4);
            Put16(b, w.format);  // sub-format GUID, first two bytes
            b.insert(b.end(), 14, 0);
        }
    }
    if (w.withData) {
        PutTag(b, "data");
        Put32(b, w.declaredDataBytes == UINT32_MAX ? static_cast<uint32_t>(w.data.size())
                                                   : w.declaredDataBytes);
        b.insert(b.end(), w.data.begin(), w.data.end());
    }
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}
}  // namespace audiotest
