/*
 * Builds the scene's SoundManager object with a source and two clips for button sounds, plus a
 * looping source for the music, and returns the manager wired to them.
 */
#include "scenes/SoundManagerBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/menu/SoundManager.h"

SoundManager& BuildSoundManager(Scene& scene) {
    GameObject& go = scene.CreateGameObject("SoundManager");
    SoundManager& sound = go.AddComponent<SoundManager>();
    AudioSource& buttons = go.AddComponent<AudioSource>();
    buttons.playOnAwake = false;
    sound.btnSoundSource = &buttons;
    sound.btnSoundClip = AudioClip::Load("sounds/btn_click.wav");
    sound.btnSoundClip2 = AudioClip::Load("sounds/btn_start.wav");
    // Music has its own child object, so its looping source stays separate from the button source.
    GameObject& music = scene.CreateGameObject("BackgroundMusic", &go.transform());
    AudioSource& bg = music.AddComponent<AudioSource>();
    bg.loop = true;
    sound.bgSoundSource = &bg;
    return sound;
}
