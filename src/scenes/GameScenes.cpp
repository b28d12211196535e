#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/menu/SceneSwitch.h"
#include "game/state/GameData.h"

// Each scene and template family has its own builder folder; a folder not in this build leaves
// its scene as an empty placeholder.
#if __has_include("scenes/menu/MenuScene.h")
#include "scenes/menu/MenuScene.h"
#define BL_HAVE_MENU_SCENE 1
#endif
#if __has_include("scenes/mission/MissionScene.h")
#include "scenes/mission/MissionScene.h"
#define BL_HAVE_MISSION_SCENE 1
#endif
#if __has_include("scenes/player/PlayerTemplates.h")
#include "scenes/player/PlayerTemplates.h"
#define BL_HAVE_PLAYER_TEMPLATES 1
#endif
#if __has_include("scenes/npc/NpcTemplates.h")
#include "scenes/npc/NpcTemplates.h"
#define BL_HAVE_NPC_TEMPLATES 1
#endif
#if __has_include("scenes/weapons/WeaponTemplates.h")
#include "scenes/weapons/WeaponTemplates.h"
#define BL_HAVE_WEAPON_TEMPLATES 1
#endif

namespace {
void BuildStartup(Scene& scene) {
    // GameData lives here so it exists before any screen that reads saved progress.
    scene.CreateGameObject("GameData").AddComponent<GameData>();
    SceneSwitch& sw = scene.CreateGameObject("SceneSwitch").AddComponent<SceneSwitch>();
    sw.time = 1;
}

void BuildMenu(Scene& scene) {
#ifdef BL_HAVE_MENU_SCENE
    BuildMenuScene(scene);
#else
    scene.CreateGameObject("MenuRoot");
#endif
}

void BuildMission(Scene& scene) {
#ifdef BL_HAVE_MISSION_SCENE
    BuildMissionScene(scene);
#else
    scene.CreateGameObject("MissionRoot");
#endif
}
}  // namespace

void RegisterGameScenes() {
#ifdef BL_HAVE_PLAYER_TEMPLATES
    RegisterPlayerTemplates();
#endif
#ifdef BL_HAVE_NPC_TEMPLATES
    RegisterNpcTemplates();
#endif
#ifdef BL_HAVE_WEAPON_TEMPLATES
    RegisterWeaponTemplates();
#endif
    SceneManager& sm = SceneManager::Get();
    sm.Register(kStartupSceneName, 0, BuildStartup);
    sm.Register(kMenuSceneName, 1, BuildMenu);
    sm.Register(kMissionSceneName, 2, BuildMission);
}
