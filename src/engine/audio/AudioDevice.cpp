/*
 * Opens an OpenAL device, hands out its voices and clip buffers, and starts scheduled voices when
 * their time comes. One DeviceState behind S() holds everything, without a lock. The output picked
 * at opening decides how time moves: speakers read the device clock or add up frame seconds, while
 * the loopback outputs count the frames Mix has rendered. Opening closes the previous device
 * first, and closing deletes the sources and buffers and raises the generation, so ids kept from
 * before no longer count. On speakers, scheduled voices start only inside Advance.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
constexpr int kChunkFrames = 4096;      // silent mixer renders in slices of this many frames
constexpr double kMaxPacedSeconds = 1;  // a longer frame skips the rest of its mix
constexpr float kMaxSourceGain = 4.0f;  // one-shot volume scales may lift a source above 1

// A voice waiting to start; replaces is 0 when no other voice has to stop for it.
struct Scheduled {
    ALuint source;
    ALuint replaces;
    double at;  // dsp seconds
};

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput output = AudioOutput::None;
    int rate = 0;
    bool floatOutput = true;
    // The one value that outlives Close, which carries it over raised by 1.
    uint32_t generation = 1;
    uint64_t rendered = 0;    // loopback frames mixed since open
    double base = 0.0;        // dsp seconds at open, plus any mix skipped by a long frame
    double carry = 0.0;       // silent mixer: fraction of a frame owed to the next Advance
    double unclocked = 0.0;   // speakers without a device clock: frame seconds since open
    int64_t clockAtOpen = 0;  // speakers: device clock at open, nanoseconds
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // Stays null when the device offers no clock extension; dspTime() then falls back on
    // unclocked.
    LPALCGETINTEGER64VSOFT getInteger64 = nullptr;
    // Every source made on this context, busy or idle; freeSources holds the idle ones, and the
    // difference in size is the number in use.
    std::vector<ALuint> allSources;
    std::vector<ALuint> freeSources;
    std::unordered_map<uint64_t, ALuint> buffers;  // by clip id
    std::vector<Scheduled> scheduled;
    std::vector<float> scratch;
    std::vector<int16_t> scratch16;
    bool warnedVoices = false;
};

// Never destroyed: clips may forget their buffers during static destruction.
DeviceState& S() {
    static auto* state = new DeviceState();
    return *state;
}

// Kept outside DeviceState because Close resets that, and the message should appear once per
// process.
bool warnedNoSpeakers = false;

// The game plays no effects (no reverb or echo slots), so every voice is made without the
// per-voice send mixers; with the default two sends the 256 voices of a context take about
// 0.75 MB more.
constexpr ALCint kNoAuxiliarySends[] = {ALC_MAX_AUXILIARY_SENDS, 0};

// Headless runs and tests never need a real backend; naming the null one keeps OpenAL Soft from
// probing sound servers when it initialises. A value already set by the user wins.
void PreferNullBackend() {
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// These settings belong to the current context, so this has to run after alcMakeContextCurrent.
void SetUpContext() {
    alDistanceModel(AL_NONE);  // distance and panning are computed by the sources themselves
    alDopplerFactor(0.0f);
    alListenerf(AL_GAIN, 1.0f);
}

// On failure the device stays open and is not stored, so the caller has to close it.
bool MakeContext(ALCdevice* device, const ALCint* attributes) {
    DeviceState& s = S();
    s.context = alcCreateContext(device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        return false;
    }
    s.device = device;
    SetUpContext();
    return true;
}

// Divides a whole frame count instead of summing seconds, so rounding errors do not pile up: 12000
// frames at 8000 Hz are 1.5 s.
double LoopbackSeconds() {
    const DeviceState& s = S();
    return s.rate > 0 ? static_cast<double>(s.rendered) / s.rate : 0.0;
}

void StartDueAt(double now) {
    DeviceState& s = S();
    // Half an output frame, 0.0000625 s at 8000 Hz, so a rounding error in the clock cannot push a
    // start to the next frame.
    const double tolerance = s.rate > 0 ? 0.5 / s.rate : 0.0;
    for (size_t i = 0; i < s.scheduled.size();) {
        const Scheduled e = s.scheduled[i];
        if (e.at <= now + tolerance) {
            if (e.replaces) alSourceStop(e.replaces);
            alSourcePlay(e.source);
            // The next entry slides into slot i, so i must not move on here.
            s.scheduled.erase(s.scheduled.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Mixes frames into out (interleaved stereo floats; null discards them), starting scheduled
// sources on their sample.
void Mix(int frames, float* out) {
    DeviceState& s = S();
    while (frames > 0) {
        const double now = s.base + LoopbackSeconds();
        StartDueAt(now);
        int chunk = std::min(frames, kChunkFrames);
        for (const Scheduled& e : s.scheduled) {
            // Ends the slice where the next voice is due: 0.01 s ahead at 8000 Hz gives 80 frames,
            // and the loop then starts it before rendering on. The small subtraction keeps
            // 80.0000001 from being rounded up to 81.
            const double until = std::ceil((e.at - now) * s.rate - 1e-6);
            if (until >= 1.0 && until < chunk) chunk = static_cast<int>(until);
        }
        const size_t values = static_cast<size_t>(chunk) * 2;
        if (s.floatOutput) {
            if (out) {
                s.render(s.device, out, chunk);
            } else {
                // The samples are thrown away, but rendering them is what moves the voices
                // forward.
                s.scratch.resize(values);
                s.render(s.device, s.scratch.data(), chunk);
            }
        } else {
            s.scratch16.resize(values);
            s.render(s.device, s.scratch16.data(), chunk);
            // Scales 16-bit samples to floats, so -32768 becomes -1.0.
            if (out)
                for (size_t i = 0; i < values; ++i) out[i] = s.scratch16[i] / 32768.0f;
        }
        if (out) out += values;
        s.rendered += static_cast<uint64_t>(chunk);
        frames -= chunk;
    }
    // A voice due exactly at the end of this mix starts now, not at the next call.
    StartDueAt(s.base + LoopbackSeconds());
}

bool OpenLoopbackDevice(int rate, AudioOutput output) {
    PreferNullBackend();
    AudioDevice::Close();
    DeviceState& s = S();
    if (rate <= 0) {
        Log::Error("audio: loopback rate {} Hz is not positive; no audio device", rate);
        return false;
    }
    // Asked of the library with a null device, since no device exists yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("audio: the OpenAL library has no loopback device; no audio device");
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !isSupported || !s.render) {
        Log::Error("audio: cannot open the loopback device; no audio device");
        if (device) alcCloseDevice(device);
        return false;
    }
    s.floatOutput = isSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    // HRTF off: the tests measure plain stereo panning.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 s.floatOutput ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 kNoAuxiliarySends[0],
                                 kNoAuxiliarySends[1],
                                 0};
    if (!MakeContext(device, attributes)) {
        Log::Error("audio: loopback device refused {} Hz stereo; no audio device", rate);
        alcCloseDevice(device);
        return false;
    }
    s.output = output;
    s.rate = rate;
    s.rendered = 0;
    s.carry = 0.0;
    // The mixer clock carries on from the game's clock, with rendered set to 0 as the matching
    // start.
    s.base = Time::dspTime;
    return true;
}
}  // namespace

bool AudioDevice::OpenDefault() {
    Close();
    DeviceState& s = S();
    ALCdevice* device = alcOpenDevice(nullptr);
    const ALCint attributes[] = {kNoAuxiliarySends[0], kNoAuxiliarySends[1], 0};
    // If the context fails, the device is still open and is closed below before falling back. The
    // result is then that of OpenSilent, so true does not mean speakers; output() tells which it
    // is.
    if (device && MakeContext(device, attributes)) {
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        s.output = AudioOutput::Speakers;
        // Keeps the rate positive, because StartDueAt derives its tolerance from it.
        s.rate = rate > 0 ? rate : 44100;
        s.base = Time::dspTime;
        s.unclocked = 0.0;
        s.getInteger64 = nullptr;
        if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
            s.getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        // The device clock need not start at 0, so its value at opening is kept and subtracted in
        // dspTime().
        s.clockAtOpen = 0;
        if (s.getInteger64) s.getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &s.clockAtOpen);
        Log::Debug("audio: playing on '{}' at {} Hz",
                   alcGetString(device, ALC_DEVICE_SPECIFIER)
                       ? alcGetString(device, ALC_DEVICE_SPECIFIER)
                       : "default",
                   s.rate);
        return true;
    }
    if (device) alcCloseDevice(device);
    if (!warnedNoSpeakers) {
        warnedNoSpeakers = true;
        Log::Error("audio: no output device could be opened; the game runs without sound");
    }
    return OpenSilent();
}

bool AudioDevice::OpenSilent(int rate) {
    return OpenLoopbackDevice(rate, AudioOutput::SilentMixer);
}

bool AudioDevice::OpenLoopback(int rate) {
    return OpenLoopbackDevice(rate, AudioOutput::Loopback);
}

void AudioDevice::Close() {
    DeviceState& s = S();
    if (!s.context) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. The context must then be released and destroyed before its device can be closed.
    for (ALuint id : s.allSources) alSourceStop(id);
    if (!s.allSources.empty())
        alDeleteSources(static_cast<ALsizei>(s.allSources.size()), s.allSources.data());
    for (auto& [clip, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    const uint32_t next = s.generation + 1;
    // Assigns into the same object, so references to S() held by the opening functions stay valid.
    s = DeviceState{};
    s.generation = next;
}

bool AudioDevice::isOpen() {
    return S().context != nullptr;
}

AudioOutput AudioDevice::output() {
    return S().output;
}

int AudioDevice::rate() {
    return S().rate;
}

std::vector<float> AudioDevice::RenderSamples(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    const DeviceState& s = S();
    if (frames > 0 && s.context &&
        (s.output == AudioOutput::Loopback || s.output == AudioOutput::SilentMixer))
        Mix(frames, out.data());
    return out;
}

double AudioDevice::dspTime() {
    const DeviceState& s = S();
    switch (s.output) {
        case AudioOutput::None:
            return Time::dspTime;
        case AudioOutput::Speakers:
            if (s.getInteger64) {
                ALCint64SOFT now = 0;
                s.getInteger64(s.device, ALC_DEVICE_CLOCK_SOFT, 1, &now);
                // The clock counts nanoseconds: 1,500,000,000 since opening add 1.5 s to base.
                return s.base + static_cast<double>(now - s.clockAtOpen) * 1e-9;
            }
            return s.base + s.unclocked;
        case AudioOutput::SilentMixer:
        case AudioOutput::Loopback:
            return s.base + LoopbackSeconds();
    }
    return Time::dspTime;
}

// Does nothing for the Loopback output, whose time moves only through RenderSamples. Zero,
// negative and NaN times are ignored.
void AudioDevice::Advance(float unscaledSeconds) {
    DeviceState& s = S();
    if (!s.context || !(unscaledSeconds > 0.0f)) return;
    if (s.output == AudioOutput::Speakers) {
        if (!s.getInteger64) s.unclocked += unscaledSeconds;
        // Speakers play on their own between frames, so a scheduled voice starts at the first
        // Advance at or after its time, not on its exact sample.
        StartDueAt(dspTime());
    } else if (s.output == AudioOutput::SilentMixer) {
        // At 8000 Hz a frame of 1/60 s owes 133.33 samples: 133 are mixed and the fraction is
        // carried, so about every third call mixes 134 and the clock does not fall behind.
        double owed = s.carry + static_cast<double>(unscaledSeconds) * s.rate;
        const double cap = kMaxPacedSeconds * s.rate;
        if (owed > cap) {
            // A frame of 2.5 s adds 1.5 s to base and mixes 1 s. The clock still moves the full
            // 2.5 s, while playing voices advance by only 1 s. base changes before Mix, so voices
            // due in the skipped stretch start at once.
            s.base += (owed - cap) / s.rate;
            owed = cap;
        }
        const double whole = std::floor(owed);
        s.carry = owed - whole;
        Mix(static_cast<int>(whole), nullptr);
    }
}

uint32_t AudioDevice::generation() {
    return S().generation;
}

// Prefers a released voice and makes a new one only when none is idle, so the pool grows to the
// largest number held at once.
uint32_t AudioDevice::AcquireSource() {
    DeviceState& s = S();
    if (!s.context) return 0;
    ALuint id = 0;
    if (!s.freeSources.empty()) {
        id = s.freeSources.back();
        s.freeSources.pop_back();
    } else {
        // Clears an older error, which would otherwise be taken for a failure of alGenSources.
        alGetError();
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR || id == 0) {
            if (!s.warnedVoices) {
                s.warnedVoices = true;
                Log::Error(
                    "audio: all {} voices are in use; further sounds are skipped until "
                    "one ends",
                    s.allSources.size());
            }
            return 0;
        }
        s.allSources.push_back(id);
    }
    // Relative placement and no rolloff leave distance to the callers. These values are set on
    // each handout; other properties of a reused voice, such as gain and pitch, stay as its last
    // holder left them.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(id, AL_MAX_GAIN, kMaxSourceGain);
    alSourcei(id, AL_LOOPING, AL_FALSE);
    return id;
}

// Call once per acquired id: a second release would list it as free twice, and two holders could
// then get the same voice.
void AudioDevice::ReleaseSource(uint32_t source) {
    DeviceState& s = S();
    if (!s.context || source == 0) return;
    Unschedule(source);
    // The id may soon belong to another sound, which a waiting entry would otherwise stop when it
    // starts.
    for (Scheduled& e : s.scheduled)
        if (e.replaces == source) e.replaces = 0;
    alSourceStop(source);
    // Detaching the buffer lets ForgetClip delete it later.
    alSourcei(source, AL_BUFFER, 0);
    s.freeSources.push_back(source);
}

// Uploads a clip on first use and returns the same buffer afterwards. A failed upload is not
// remembered, so the next call tries again and logs again.
uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
    DeviceState& s = S();
    if (!s.context || clip.empty()) return 0;
    if (auto it = s.buffers.find(clip.id()); it != s.buffers.end()) return it->second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL copies the samples, and the size is in bytes: 3 stereo frames are 6 values, or 12
    // bytes.
    alBufferData(buffer, format, clip.data().data(),
                 static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)), clip.frequency());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error(
            "audio: clip '{}' could not be handed to the mixer (OpenAL error 0x{:x}); it "
            "stays silent",
            clip.name(), error);
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    s.buffers.emplace(clip.id(), buffer);
    return buffer;
}

// Called by the clip's destructor. No voice may still have the buffer attached, as OpenAL would
// then refuse to delete it.
void AudioDevice::ForgetClip(uint64_t clipId) {
    DeviceState& s = S();
    auto it = s.buffers.find(clipId);
    if (it == s.buffers.end()) return;
    if (s.context) alDeleteBuffers(1, &it->second);
    s.buffers.erase(it);
}

void AudioDevice::Schedule(uint32_t source, double at, uint32_t replaces) {
    DeviceState& s = S();
    if (!s.context || source == 0) return;
    // Keeps one entry per voice, so scheduling again moves the start instead of adding a second.
    Unschedule(source);
    s.scheduled.push_back({source, replaces, at});
}

// Only cancels a pending start; a voice already playing goes on.
void AudioDevice::Unschedule(uint32_t source) {
    auto& list = S().scheduled;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Scheduled& e) { return e.source == source; }),
               list.end());
}

bool AudioDevice::IsScheduled(uint32_t source) {
    for (const Scheduled& e : S().scheduled)
        if (e.source == source) return true;
    return false;
}

// The gain is not stored: a call while closed has no effect, and each new context starts at 1.
void AudioDevice::SetListenerGain(float gain) {
    if (S().context) alListenerf(AL_GAIN, gain);
}

// Counts voices handed out and not yet released, whether or not they are playing.
int AudioDevice::sourcesInUse() {
    const DeviceState& s = S();
    return static_cast<int>(s.allSources.size() - s.freeSources.size());
}
