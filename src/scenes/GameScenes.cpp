#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/menu/SceneSwitch.h"
#include "game/state/GameData.h"
#include "scenes/ads/AdvertisingBuilder.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/mission/MissionScene.h"
#include "scenes/npc/NpcTemplates.h"
#include "scenes/player/PlayerTemplates.h"
#include "scenes/weapons/WeaponTemplates.h"

namespace {
void BuildStartup(Scene& scene) {
    // GameData lives here so it exists before any screen that reads saved progress.
    scene.CreateGameObject("GameData").AddComponent<GameData>();
    SceneSwitch& sw = scene.CreateGameObject("SceneSwitch").AddComponent<SceneSwitch>();
    sw.time = 1;
    BuildAdvertising();
}

// The advertising comes up with whichever scene a run starts in.
void BuildMenu(Scene& scene) {
    BuildAdvertising();
    BuildMenuScene(scene);
}

void BuildMission(Scene& scene) {
    BuildAdvertising();
    BuildMissionScene(scene);
}
}  // namespace

void RegisterGameScenes() {
    RegisterPlayerTemplates();
    RegisterNpcTemplates();
    RegisterWeaponTemplates();
    SceneManager& sm = SceneManager::Get();
    sm.Register(kStartupSceneName, 0, BuildStartup);
    sm.Register(kMenuSceneName, 1, BuildMenu);
    sm.Register(kMissionSceneName, 2, BuildMission);
}
