#pragma once
// The OpenAL Soft output and its mixer clock. One device per process, opened by the audio
// module (or by a test) and closed at shutdown; every call is safe while none is open.
//   Speakers     the default output device; its clock is the device's own sample clock.
//   SilentMixer  a loopback device mixed by the frame: each frame renders (and discards) as many
//                samples as the frame's unscaled time, so playback state and the mixer clock
//                follow frame time exactly, also with a fixed step faster than real time.
//                Used headless and when no output device can be opened.
//   Loopback     a loopback device mixed only by RenderSamples, for tests that read the mix.
#include <cstdint>
#include <vector>

class AudioClip;

enum class AudioOutput { None, Speakers, SilentMixer, Loopback };

class AudioDevice {
  public:
    // Falls back to the silent mixer (logging once) when no output device can be opened.
    static bool OpenDefault();
    // Nobody hears the silent mix: it only keeps each voice's clock, so it runs at the lowest
    // rate the mixer offers (the cost of a mix is its output frames times its voices).
    static bool OpenSilent(int rate = 8000);
    static bool OpenLoopback(int rate = 44100);
    static void Close();

    static bool isOpen();
    static AudioOutput output();
    static int rate();  // output frames per second; 0 when closed

    // Loopback only: mixes the next frames and returns them as interleaved stereo floats
    // (-1..1). Scheduled sounds start on their exact sample. Other outputs give silence.
    static std::vector<float> RenderSamples(int frames);

    // The mixer clock in seconds on the same scale as Time::dspTime: the value Time::dspTime had
    // when the device opened, plus the output's samples mixed since, divided by its rate.
    static double dspTime();
    // Once per frame (audio module): the silent mixer renders this much; the speakers'
    // scheduled sounds that are due start.
    static void Advance(float unscaledSeconds);

    // The mixer's objects, for clips and sources. A source or buffer id belongs to the
    // generation it was made in; closing the device deletes them all and starts a new one.
    static uint32_t generation();
    static uint32_t AcquireSource();  // 0 when no voice is free or no device is open
    static void ReleaseSource(uint32_t source);
    static uint32_t BufferFor(const AudioClip& clip);  // 0 for an empty clip or no device
    static void ForgetClip(uint64_t clipId);
    // Starts source at dspTime on the mixer clock, stopping `replaces` (0 for none) at that
    // moment. A time already past starts it at the next mix.
    static void Schedule(uint32_t source, double dspTime, uint32_t replaces);
    static void Unschedule(uint32_t source);
    static bool IsScheduled(uint32_t source);
    static void SetListenerGain(float gain);
    static int sourcesInUse();
};
