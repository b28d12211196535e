#pragma once
// Plays clips from a point in the world (or flat, in 2D) through the audio device.
// Settings are plain fields read whenever the source starts a sound and again every frame, so
// a change (volume, pitch, position) is heard by the next mix. Sounds need the source enabled on
// an active object; disabling or destroying it stops them. With no device open every call is
// safe and nothing plays.
// Positioned sounds that do not loop share a budget of voices (kAudibleVoices): past it a new
// one takes the voice of the quietest such sound playing, or is skipped when it would be the
// quietest itself, so a crowd of distant gunfire costs the mixer a fixed amount and the near
// sounds are the ones heard.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

enum class AudioRolloffMode {
    Logarithmic,  // full volume inside minDistance, then minDistance / distance (held at max)
    Linear,       // full volume inside minDistance, falling linearly to silence at maxDistance
};

class AudioSource : public Component {
  public:
    AudioClipPtr clip;                   // what Play and PlayScheduled start
    float volume = 1.0f;                 // 0..1
    float pitch = 1.0f;                  // playback rate: 2 is an octave up; 0 holds the sound
    bool pitchFollowsTimeScale = false;  // pitch is further scaled by Time::timeScale
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;     // Play each time the source is enabled, if it has a clip
    float spatialBlend = 0.0f;   // 0 flat (same in both ears, no distance), 1 fully 3D
    float minDistance = 1.0f;    // metres: full volume up to here
    float maxDistance = 500.0f;  // metres: end of the roll-off
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    AudioSource();
    ~AudioSource() override;

    // Starts clip from the beginning (or from the time set while stopped), replacing the
    // current clip's sound. One-shots keep playing.
    void Play();
    // Starts clip when the mixer clock (AudioSettings::dspTime) reaches dspTime; a time already
    // past starts it now. What plays meanwhile is cut at that moment. isPlaying while waiting.
    void PlayScheduled(double dspTime);
    // Plays a clip once over whatever this source plays, at volume × volumeScale, with this
    // source's pitch, position and blend. Any number may overlap.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();   // ends everything this source plays; time goes back to 0
    void Pause();  // holds everything this source plays; isPlaying is false until UnPause
    void UnPause();

    bool isPlaying() const;  // the clip started by Play or PlayScheduled is sounding or waiting
    float time() const;      // playback position of that clip, seconds
    void SetTime(float seconds);

    // A flat-to-3D (spatial blend 1) sound at a point in the active scene, through a
    // short-lived object ("One shot audio") removed once the sound has ended.
    static void PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position,
                                float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

    // Audio module, once per frame: follows listener, positions, volume and pitch; ends the
    // sounds that are over and removes finished short-lived sources.
    static void UpdateAll();
    static int playingCount();
    static constexpr int kAudibleVoices = 32;     // positioned, non-looping sounds mixed at once
    static uint64_t startCount();                 // sounds started since launch
    static const std::string& lastStartedClip();  // name of the clip started last

  private:
    struct Voice {
        uint32_t id = 0;
        uint32_t generation = 0;
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        float gain = 0.0f;    // last gain given to the mixer
        bool capped = false;  // counts against kAudibleVoices
        bool valid() const;
    };
    bool CanPlay() const;
    bool Capped(bool looping) const;
    bool Prepare(Voice& voice, const AudioClipPtr& what, float volumeScale);
    void Apply(Voice& voice, bool looping);
    // Gain of a sound of this source at `volumeScale`, `distance` metres from the listener.
    float GainAt(float distance, float volumeScale) const;
    float DistanceToListener() const;
    // Whether a new positioned one-time sound of `gain` may sound: under the budget, or once the
    // quietest capped sound (quieter than it) has been ended.
    static bool MakeRoomFor(float gain);
    void Hold(Voice& voice);
    void Release(Voice& voice);
    // Once per frame from UpdateAll. (Not named Update: that would override the component
    // hook and run a second time in the update phase.)
    void Refresh();
    void NoteStart(const AudioClip& started);

    Voice main_;     // the clip of Play / PlayScheduled once started
    Voice pending_;  // a scheduled start not reached yet
    std::vector<Voice> shots_;
    bool paused_ = false;
    bool disposeWhenDone_ = false;
    bool disposeRequested_ = false;
    float startOffset_ = 0.0f;  // seconds into the clip the next Play starts at
    size_t registryIndex_ = 0;
};
