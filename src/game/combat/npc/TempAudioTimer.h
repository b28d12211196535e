#pragma once
// A pooled one-shot sound player: plays one clip at a point, then switches its object off
// (back to the pool) once the clip has had its length in game seconds.
#include "engine/core/Component.h"

class AudioSource;

class TempAudioTimer : public Component {
  public:
    AudioSource* aSource = nullptr;  // the source that plays
    GameObject* obj = nullptr;       // its object, switched off at the end

    Sequence DeactivateTimer();
    // Starts DeactivateTimer afresh (a player taken over mid-sound keeps its new length).
    void Restart();

    void Awake() override;
};
