/*
 * Puts the mission scene together from the level catalogue and the selected level's number.
 * Registrations and saved settings come first, then the navmesh, the player and the level groups.
 * LevelHandler and GamePlay follow, because they are handed pointers to those objects. The HUD is
 * built once the controller exists, since it fills in the controller's screen references, and the
 * advertising hooks and target places then read those references. A level missing from the
 * catalogue still gives a complete scene, with the player at the origin.
 */
#include "scenes/mission/MissionScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/TextMesh.h"
#include "game/ads/AdsCaller.h"
#include "game/combat/player/PlayerCommands.h"
#include "game/menu/Setting.h"
#include "game/menu/SoundManager.h"
#include "game/mission/GamePlay.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/MissionCommands.h"
#include "game/mission/MissionContent.h"
#include "game/mission/TargetPlace.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/SoundManagerBuilder.h"
#include "scenes/mission/EnvironmentBuilder.h"
#include "scenes/mission/LevelGroups.h"
#include "scenes/mission/MissionHud.h"
#include "scenes/mission/SkyClouds.h"

namespace {
constexpr const char* kPlayerTemplate = "Player";
const glm::vec3 kSkyAbove{0, 55, 0};  // m: the cloud layer over the player's start
constexpr float kSkyScale = 22.0f;    // m per layer unit: clouds 100-140 m up, ±330 m across

GameObject& MakePlayer(Scene& scene, const glm::vec3& feet, float heading) {
    if (GameObject* rig =
            Templates::Instantiate(scene, kPlayerTemplate, feet, Quat::Euler(0, heading, 0)))
        return *rig;
    // Without the rig the mission still runs its rules; nobody is there to play it.
    GameObject& empty = scene.CreateGameObject(kPlayerTemplate);
    empty.transform().SetPosition(feet);
    return empty;
}

// The small screen the planting sequence types its code on, held low in front of the eyes.
TextMesh& CodeDisplay(Scene& scene, GameObject& player) {
    const Camera* eye = player.GetComponentInChildren<Camera>(true);
    Transform& holder = eye ? eye->transform() : player.transform();
    GameObject& go = scene.CreateGameObject("CodeDisplay", &holder);
    go.transform().SetLocalPosition(eye ? glm::vec3(0.1f, -0.12f, 0.45f)
                                        : glm::vec3(0, 1.5f, 0.45f));
    TextMesh& text = go.AddComponent<TextMesh>();
    text.characterSize = 0.035f;
    text.color = {1.0f, 0.82f, 0.25f, 1};
    return text;
}

void BakeNavMesh(Scene& scene, const EnvironmentData& environment, const Transform& position) {
    // Without a valid environment there is nothing to bake, so the scene goes on without a navmesh
    // and no error is logged here.
    if (!environment.valid) return;
    // The input is taken in the pose of the EnviromentPosition object, which the controller also
    // receives as its position. Moving that object after the bake would leave the navmesh behind.
    NavMeshBuildInput input =
        EnvironmentBuilder::NavInput(environment, position.position(), position.rotation());
    if (!NavMesh::For(scene).Build(input, NavMeshSettings{}))
        Log::Error("GamePlay: the navmesh could not be baked; soldiers will stand still");
}

void SetLook() {
    // The render settings are shared by the whole program, so the reset clears what an earlier
    // scene left before the fog is set.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 60;
    RenderSettings::fogEndDistance = 320;
}
}  // namespace

void RegisterMissionConsole() {
    // The header's inline constant calls this during static initialisation, once for the program
    // however many files include it. The registration must therefore not rely on globals of other
    // source files being ready.
    MissionCommands::Register();
}

void BuildMissionScene(Scene& scene) {
    const LevelCatalog& catalog = MissionContent::Catalog();
    const int playing = GlobalConstant::selectedlevel;
    // The controller is given just the template's name further down, so the template has to be
    // registered before the controller can use it.
    EnvironmentBuilder::RegisterTemplate();
    // Started straight from the command line, no earlier scene made the saved-progress accessor.
    if (!GameData::Instance) {
        GameData& data = scene.CreateGameObject("GameData").AddComponent<GameData>();
        // Nor did the menu apply the saved language and graphics level.
        Setting::ApplySavedLanguage();
        const int quality = data.GetGraphicLevel();
        // A saved level outside 0 to kLevels - 1 is ignored and the current quality stays.
        if (quality >= 0 && quality < QualitySettings::kLevels)
            QualitySettings::SetQualityLevel(quality);
    }
    SetLook();

    GameObject& position = scene.CreateGameObject("EnviromentPosition");
    BakeNavMesh(scene, catalog.environment(), position.transform());
    if (catalog.environment().valid)
        SetTeleportBounds(catalog.environment().boundsMin, catalog.environment().boundsMax);

    // Null when the number is not in the catalogue. Each later use of it has a fallback, and the
    // error is logged at the end.
    const LevelData* level = catalog.Find(playing);
    GameObject& player = MakePlayer(scene, level ? level->playerPosition : glm::vec3(0),
                                    level ? level->Y_RotaionPlayer : 0.0f);

    // Clouds drift high over the level, east to west.
    SkyClouds::Build(scene, nullptr, (level ? level->playerPosition : glm::vec3(0)) + kSkyAbove,
                     kSkyScale, Quat::Euler(0, 180, 0));
    LevelGroups groups = LevelGroups::Build(scene, catalog, playing);
    LevelHandler& setup = scene.CreateGameObject("LevelHandler").AddComponent<LevelHandler>();
    // The three lists grow together, one entry per level in catalogue order, so an index means the
    // same level in each of them. Adding to just one would shift the levels after it.
    for (const LevelData& data : catalog.levels()) {
        setup.tagetkill.push_back(data.tagetkill);
        setup.Numc4explosion.push_back(data.Numc4explosion);
        setup.Y_RotaionPlayer.push_back(data.Y_RotaionPlayer);
    }
    setup.playerPosition = groups.playerStarts;
    setup.levelObjectList = groups.groups;
    setup.player = &player;
    setup.FpsMain = &player.transform();
    setup.partner_1 = groups.partner1;
    setup.partner_2 = groups.partner2;

    GameObject& controllerObject = scene.CreateGameObject("GamePlay");
    GamePlay& controller = controllerObject.AddComponent<GamePlay>();
    controller.position = &position;
    controller.Enviroment = EnvironmentBuilder::kTemplateName;
    controller.C4PointList = groups.c4Markers;
    controller.Walls = groups.walls;
    controller.fPSPlayer = MissionBridge::FindVitals(player);
    controller.soundmanager = &BuildSoundManager(scene);
    AudioSource& typing = controllerObject.AddComponent<AudioSource>();
    // The source sits in the scene from the start, so it must not sound until the typing begins.
    typing.playOnAwake = false;
    controller.audioSourceType = &typing;
    controller.typeSoundClip = AudioClip::Load("sounds/type_key.wav");
    // Has to come before the lines below: pauseMenu, gameOver, gameSuccess and c4ReadyBtn are set
    // in this call.
    MissionHud::Build(scene, controller);
    // The failure and success panels share one advertising location, while the pause menu has its
    // own. A screen the HUD did not make is skipped.
    for (auto [screen, location] : {std::pair{controller.pauseMenu, AdLocation::Pause},
                                    std::pair{controller.gameOver, AdLocation::GameEnd},
                                    std::pair{controller.gameSuccess, AdLocation::GameEnd}})
        if (screen) screen->AddComponent<AdsCaller>().adLocation = location;
    controller.txt = &CodeDisplay(scene, player);
    // The target places were made with the level groups, before the button and the controller
    // existed, so they are connected here. This covers the places of the whole list, not just
    // those of the level being played.
    for (TargetPlace* place : groups.targets) {
        place->C4Button = controller.c4ReadyBtn;
        place->controller = &controller;
    }

    if (!level)
        Log::Error("GamePlay: level {} does not exist ({} levels); nothing to play", playing,
                   catalog.count());
}
