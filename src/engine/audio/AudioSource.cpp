/*
 * Plays clips through OpenAL voices and keeps them in step with the world. A source has main_ for
 * its clip, pending_ for a scheduled start and shots_ for overlapping one-shots. An immediate
 * start goes through Prepare, which binds the buffer, Apply, which sets gain, direction and pitch,
 * and Hold, which pauses or resumes; Refresh repeats the last two each frame and frees ended
 * voices. All sources share a registry, which UpdateAll walks and MakeRoomFor searches for the
 * quietest capped voice. A voice's id may be used only while valid() holds.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
constexpr float kHeldPitch = 1e-3f;  // below this a sound is held rather than crawled
constexpr float kMaxGain = 4.0f;
const glm::vec3 kAhead{0.0f, 0.0f, 1.0f};

// Never destroyed: sources of scenes still alive at exit unregister during static destruction.
std::vector<AudioSource*>& Registry() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
uint64_t gStarts = 0;
std::string gLastStarted;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
float Clamp01(float v) {
    return std::clamp(Finite(v, 0.0f), 0.0f, 1.0f);
}

ALint State(uint32_t id) {
    // Starts as stopped, so a query that fails and writes nothing counts the sound as over.
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}
}  // namespace

bool AudioSource::Voice::valid() const {
    // An id counts only under the device generation it was acquired in; after a change the same
    // number could belong to another voice.
    return id != 0 && generation == AudioDevice::generation() && AudioDevice::isOpen();
}

AudioSource::AudioSource() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    Stop();
    auto& reg = Registry();
    // Swaps in the last entry and shortens the list, so removal takes constant time but changes
    // the order. The moved source must learn its new index; for the last source itself both
    // assignments change nothing.
    reg[registryIndex_] = reg.back();
    reg[registryIndex_]->registryIndex_ = registryIndex_;
    reg.pop_back();
}

bool AudioSource::CanPlay() const {
    return !destroyed() && enabled() && gameObject().activeInHierarchy();
}

bool AudioSource::Capped(bool looping) const {
    return !looping && Clamp01(spatialBlend) > 0.0f;
}

// Readies a voice for a clip, reusing a valid source or acquiring one. After false the voice may
// still be sounding its old clip, so callers pass it to Release.
bool AudioSource::Prepare(Voice& voice, const AudioClipPtr& what, float volumeScale) {
    if (!what || what->empty()) return false;
    const uint32_t buffer = AudioDevice::BufferFor(*what);
    if (buffer == 0) return false;
    if (voice.valid()) {
        // OpenAL refuses a new buffer on a source that is playing or paused.
        alSourceStop(voice.id);
    } else {
        voice = {};
        voice.id = AudioDevice::AcquireSource();
        if (voice.id == 0) return false;
        voice.generation = AudioDevice::generation();
    }
    alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(buffer));
    voice.clip = what;
    voice.volumeScale = Finite(volumeScale, 1.0f);
    return true;
}

float AudioSource::GainAt(float distance, float volumeScale) const {
    if (mute) return 0.0f;
    const float blend = Clamp01(spatialBlend);
    const float nearD = std::max(Finite(minDistance, 1.0f), 0.0f);
    const float farD = Finite(maxDistance, 500.0f);
    float rolloff = 1.0f;
    if (distance > nearD) {
        if (rolloffMode == AudioRolloffMode::Linear) {
            // With minDistance 1 and maxDistance 11, 6 metres gives 1 - 5 / 10 = 0.5. A
            // maxDistance not beyond minDistance goes straight to silence, which also avoids
            // dividing by zero.
            rolloff = farD > nearD ? Clamp01(1.0f - (distance - nearD) / (farD - nearD)) : 0.0f;
        } else {
            // The distance stops counting at farD: with 1 and 500 the factor never falls below
            // 0.002. A minDistance of 0 gives silence at any distance above 0.
            rolloff = nearD > 0.0f ? nearD / std::min(distance, std::max(farD, nearD)) : 0.0f;
        }
    }
    // The blend moves the factor from 1 towards the roll-off: a roll-off of 0.25 at blend 0.5
    // gives 1 + (0.25 - 1) * 0.5 = 0.625.
    return Clamp01(volume) * (1.0f + (rolloff - 1.0f) * blend) * volumeScale;
}

float AudioSource::DistanceToListener() const {
    return glm::length(transform().position() - AudioListener::CurrentPose().position);
}

bool AudioSource::MakeRoomFor(float gain) {
    int capped = 0;
    AudioSource* owner = nullptr;
    Voice* quietest = nullptr;
    auto consider = [&](AudioSource* s, Voice& v) {
        if (!v.capped || !v.valid()) return;
        ++capped;
        if (!quietest || v.gain < quietest->gain) {
            quietest = &v;
            owner = s;
        }
    };
    for (AudioSource* s : Registry()) {
        consider(s, s->main_);
        for (Voice& shot : s->shots_) consider(s, shot);
    }
    if (capped < kAudibleVoices) return true;
    if (!quietest || quietest->gain >= gain) return false;
    if (quietest == &owner->main_) {
        owner->Release(owner->main_);
    } else {
        owner->Release(*quietest);
        // Release emptied the voice in place, so an id of 0 marks the entry to remove.
        std::erase_if(owner->shots_, [](const Voice& v) { return v.id == 0; });
    }
    return true;
}

void AudioSource::Apply(Voice& voice, bool looping) {
    // Panning and roll-off are ours: every voice is listener-relative with OpenAL's distance
    // model off, so the 2D/3D blend can mix a flat and a positioned sound.
    const AudioListener::Pose ear = AudioListener::CurrentPose();
    // The conjugate of a unit quaternion is its inverse, so this turns the world offset into the
    // listener's own axes.
    const glm::vec3 rel = glm::conjugate(ear.rotation) * (transform().position() - ear.position);
    const float distance = glm::length(rel);
    const float blend = Clamp01(spatialBlend);
    const float gain = GainAt(distance, voice.volumeScale);
    voice.gain = gain;

    const glm::vec3 dir = distance > 1e-4f ? rel / distance : kAhead;
    // Blend 0 gives straight ahead, 1 the true direction. At 0.5 a source directly behind cancels
    // out to zero, which cannot be normalised, hence the fallback. Only direction remains here, as
    // GainAt has dealt with distance.
    glm::vec3 pan = kAhead * (1.0f - blend) + dir * blend;
    pan = glm::length(pan) > 1e-4f ? glm::normalize(pan) : kAhead;

    // Our world is +Z forward; OpenAL's listener looks down -Z.
    alSource3f(voice.id, AL_POSITION, pan.x, pan.y, -pan.z);
    alSourcef(voice.id, AL_GAIN, std::clamp(gain, 0.0f, kMaxGain));
    float rate = std::max(Finite(pitch, 1.0f), 0.0f);
    if (pitchFollowsTimeScale) rate *= std::max(Time::timeScale, 0.0f);
    // A smaller rate is not written: Hold pauses the voice for it, and the last pitch stays until
    // the rate rises.
    if (rate >= kHeldPitch) alSourcef(voice.id, AL_PITCH, rate);
    alSourcei(voice.id, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// Pauses or resumes a voice for three causes: this source's Pause, the listener's global pause and
// a rate near zero. It acts only when the state disagrees, because alSourcePlay on a playing
// source would restart it; a stopped voice stays stopped.
void AudioSource::Hold(Voice& voice) {
    float rate = std::max(Finite(pitch, 1.0f), 0.0f);
    if (pitchFollowsTimeScale) rate *= std::max(Time::timeScale, 0.0f);
    const bool held = paused_ || AudioListener::pause || rate < kHeldPitch;
    const ALint state = State(voice.id);
    if (held && state == AL_PLAYING) alSourcePause(voice.id);
    if (!held && state == AL_PAUSED) alSourcePlay(voice.id);
}

void AudioSource::Release(Voice& voice) {
    if (voice.valid()) AudioDevice::ReleaseSource(voice.id);
    voice = {};
}

void AudioSource::NoteStart(const AudioClip& started) {
    ++gStarts;
    gLastStarted = started.name();
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    Release(pending_);
    paused_ = false;
    const float offset = startOffset_;
    // Used up once, even if the start is refused below.
    startOffset_ = 0.0f;
    const bool capped = Capped(loop);
    // A source playing again keeps its voice; a new voice for a capped sound needs room.
    if (capped && !main_.valid() && clip && !clip->empty() &&
        !MakeRoomFor(GainAt(DistanceToListener(), 1.0f)))
        return;
    if (!Prepare(main_, clip, 1.0f)) {
        // Without a clip Prepare returns before stopping anything, so this is what ends the
        // earlier sound.
        Release(main_);
        return;
    }
    main_.capped = capped;
    Apply(main_, loop);
    if (offset > 0.0f) {
        // The latest offset is one frame before the end: a 2 s clip at 48000 Hz allows about
        // 1.99998, a one-frame clip 0.
        const float last = clip->length() - 1.0f / static_cast<float>(clip->frequency());
        alSourcef(main_.id, AL_SEC_OFFSET, std::min(offset, std::max(last, 0.0f)));
    }
    alSourcePlay(main_.id);
    // Comes after the start because Hold can pause only a voice that is already playing.
    Hold(main_);
    NoteStart(*clip);
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!CanPlay()) return;
    // NaN, infinity and times already reached start now, and Play does the counting for them.
    if (!std::isfinite(dspTime) || dspTime <= AudioDevice::dspTime()) {
        Play();
        return;
    }
    Release(pending_);
    paused_ = false;
    if (!Prepare(pending_, clip, 1.0f)) {
        Release(pending_);
        return;
    }
    Apply(pending_, loop);
    // main_ keeps sounding until the switch; its id goes along so that the device can cut it then.
    AudioDevice::Schedule(pending_.id, dspTime, main_.valid() ? main_.id : 0);
    NoteStart(*clip);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!CanPlay()) return;
    const float scale = std::max(Finite(volumeScale, 1.0f), 0.0f);
    const bool capped = Capped(false);
    if (capped && oneShot && !oneShot->empty() && !MakeRoomFor(GainAt(DistanceToListener(), scale)))
        return;
    Voice shot;
    if (!Prepare(shot, oneShot, scale)) {
        Release(shot);
        return;
    }
    shot.capped = capped;
    Apply(shot, false);
    alSourcePlay(shot.id);
    Hold(shot);
    // Joins the list only once started, so a refused shot leaves no entry behind.
    shots_.push_back(std::move(shot));
    NoteStart(*oneShot);
}

void AudioSource::Stop() {
    Release(main_);
    Release(pending_);
    for (Voice& shot : shots_) Release(shot);
    shots_.clear();
    paused_ = false;
    startOffset_ = 0.0f;
}

void AudioSource::Pause() {
    const bool sounding = main_.valid() || pending_.valid() || !shots_.empty();
    if (!sounding) return;
    paused_ = true;
    // Off the schedule it cannot start during the pause; pending_ keeps the voice for UnPause.
    if (pending_.valid()) AudioDevice::Unschedule(pending_.id);
    if (main_.valid()) Hold(main_);
    for (Voice& shot : shots_)
        if (shot.valid()) Hold(shot);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (pending_.valid()) {
        // Its moment passed while paused: it starts now.
        Release(main_);
        main_ = std::move(pending_);
        // The move copies the plain id, so without this both voices would own the same source.
        pending_ = {};
        alSourcePlay(main_.id);
    }
    if (main_.valid()) Hold(main_);
    for (Voice& shot : shots_)
        if (shot.valid()) Hold(shot);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (pending_.valid()) return true;
    if (!main_.valid()) return false;
    const ALint state = State(main_.id);
    // AL_PAUSED counts as playing: paused_ is false here, so the global pause or the pitch is
    // holding the voice.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float AudioSource::time() const {
    if (!main_.valid()) return startOffset_;
    ALfloat seconds = 0.0f;
    alGetSourcef(main_.id, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(Finite(seconds, 0.0f), 0.0f);
    if (!main_.valid() || !main_.clip) {
        startOffset_ = seconds;
        return;
    }
    const float last = main_.clip->length() - 1.0f / static_cast<float>(main_.clip->frequency());
    alSourcef(main_.id, AL_SEC_OFFSET, std::min(seconds, std::max(last, 0.0f)));
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& what, const glm::vec3& position,
                                  float volume) {
    Scene* scene = SceneManager::Get().active();
    if (!scene || !what) return;
    GameObject& go = scene->CreateGameObject("One shot audio");
    go.transform().SetPosition(position);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = what;
    source.spatialBlend = 1.0f;
    source.volume = volume;
    // If Play is refused nothing sounds, and the next Refresh asks for the object to be destroyed.
    source.disposeWhenDone_ = true;
    source.Play();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Refresh() {
    if (pending_.id && !pending_.valid()) pending_ = {};
    // A paused start is off the schedule too; without the paused_ test it would be taken for one
    // that has begun.
    if (pending_.valid() && !paused_ && !AudioDevice::IsScheduled(pending_.id)) {
        // The device started it (and cut the old sound) on its sample.
        Release(main_);
        main_ = std::move(pending_);
        pending_ = {};
    }
    if (pending_.valid()) Apply(pending_, loop);

    if (main_.id && !main_.valid()) main_ = {};
    if (main_.valid()) {
        const ALint state = State(main_.id);
        if (state == AL_STOPPED || state == AL_INITIAL) {
            Release(main_);
        } else {
            Apply(main_, loop);
            Hold(main_);
        }
    }

    for (size_t i = 0; i < shots_.size();) {
        Voice& shot = shots_[i];
        const bool over = !shot.valid() || State(shot.id) == AL_STOPPED;
        if (over) {
            Release(shot);
            // The index stays as it is, since the next shot has moved into this place.
            shots_.erase(shots_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Apply(shot, false);
        Hold(shot);
        ++i;
    }

    if (disposeWhenDone_ && !disposeRequested_ && !isPlaying() && shots_.empty()) {
        // Keeps Destroy from being requested again if the object is still there next frame.
        disposeRequested_ = true;
        scene().Destroy(gameObject());
    }
}

void AudioSource::UpdateAll() {
    auto& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i) reg[i]->Refresh();
}

int AudioSource::playingCount() {
    int count = 0;
    // Counts sources, not sounds: three overlapping one-shots on one source add 1.
    for (AudioSource* s : Registry())
        if (s->isPlaying() || (!s->paused_ && !s->shots_.empty())) ++count;
    return count;
}

uint64_t AudioSource::startCount() {
    return gStarts;
}

const std::string& AudioSource::lastStartedClip() {
    return gLastStarted;
}
