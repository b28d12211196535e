#pragma once
// The per-scene button-sound player, with the scene's background music source. Every screen of
// the game plays its click through here.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class SoundManager : public Component {
  public:
    AudioSource* btnSoundSource = nullptr;  // plays the button sounds
    AudioClipPtr btnSoundClip;              // the ordinary click
    AudioClipPtr btnSoundClip2;             // the start sound of a mission launch
    AudioSource* bgSoundSource = nullptr;   // background music; the mission sets its volume

    // Plays the click once at volume scale 1, over whatever the source already plays.
    void btnClickSound();
    // Plays the start sound once at volume scale 1.
    void btnGOSound();
};
