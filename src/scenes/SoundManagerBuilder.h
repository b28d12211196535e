#pragma once
// The scene's button-sound player with its click and start sounds and the background music
// source, as every scene that has buttons builds it.
class Scene;
class SoundManager;

SoundManager& BuildSoundManager(Scene& scene);
