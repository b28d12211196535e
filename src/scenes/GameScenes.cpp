#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/menu/SceneSwitch.h"
#include "game/state/GameData.h"

namespace {
void BuildStartup(Scene& scene) {
    // GameData lives here so it exists before any screen that reads saved progress.
    scene.CreateGameObject("GameData").AddComponent<GameData>();
    SceneSwitch& sw = scene.CreateGameObject("SceneSwitch").AddComponent<SceneSwitch>();
    sw.time = 1;
}

void BuildMenu(Scene& scene) {
    scene.CreateGameObject("MenuRoot");
}

void BuildMission(Scene& scene) {
    scene.CreateGameObject("MissionRoot");
}
}  // namespace

void RegisterGameScenes() {
    SceneManager& sm = SceneManager::Get();
    sm.Register(kStartupSceneName, 0, BuildStartup);
    sm.Register(kMenuSceneName, 1, BuildMenu);
    sm.Register(kMissionSceneName, 2, BuildMission);
}
