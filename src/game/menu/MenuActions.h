#pragma once
// The few steps every menu screen repeats: showing or hiding a panel that may be unset, the
// click sound through a sound manager that may be missing, and finding the scene's one.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/menu/SoundManager.h"

namespace MenuActions {
// The mission scene every level plays in.
inline constexpr const char* kMissionScene = "GamePlay";

inline void Show(GameObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}
inline bool Shown(const GameObject* panel) {
    return panel && panel->activeInHierarchy();
}
inline void Click(SoundManager* sound) {
    if (sound) sound->btnClickSound();
}
inline void Go(SoundManager* sound) {
    if (sound) sound->btnGOSound();
}
inline SoundManager* FindSound(const Component& c) {
    return c.scene().FindObjectOfType<SoundManager>();
}
}  // namespace MenuActions
