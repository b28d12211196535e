#pragma once
// One-shot sounds at a point, played by the temporary audio players of the object pool's entry
// 0. When more sounds overlap than the entry has players, the oldest is taken over and cut.
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

class AudioSource;

class PlayAudioAtPos {
  public:
    // blend: 0 flat, 1 fully positional; distances in metres. Returns the source that plays,
    // or null when the scene has no pool with audio players (the sound is then played through
    // a short-lived source of the audio engine instead).
    static AudioSource* PlayClipAt(const AudioClipPtr& clip, const glm::vec3& pos, float vol,
                                   float blend, float pitch, float minDist, float maxDist);
};
