/*
 * Gives the console its mission commands and named values. Register ties each name to a handler:
 * `level` stores the choice in GlobalConstant and loads the mission scene, `aim` passes its
 * arguments to MissionAim, and the variables compute their text whenever they are read. State and
 * Charge derive one word from the global run state and the GamePlay object of the active scene,
 * testing their cases in a fixed order so that the first match wins.
 */
#include "game/mission/MissionCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneManager.h"
#include "game/mission/GamePlay.h"
#include "game/mission/MissionAim.h"
#include "game/mission/MissionContent.h"
#include "game/mission/TargetPlace.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr const char* kMissionScene = "GamePlay";

void StartLevel(const Console::Args& args) {
    Console& console = Console::Get();
    const int count = MissionContent::Catalog().count();
    const auto n = Console::Int(args, 0);
    // Exactly one whole number is accepted; a missing, malformed or extra argument prints the
    // usage.
    if (!n || !Console::Count(args, 1)) return console.Usage("level");
    const int level = *n;
    // Levels count from zero: with 3 levels, 0 to 2 are accepted and 3 prints "no level 3 (there
    // are 3)".
    if (level < 0 || level >= count)
        return console.Print(fmt::format("level: no level {} (there are {})", level, count));
    // Both values are set before the load is requested, so the new mission finds its level already
    // chosen.
    GlobalConstant::selectedlevel = level;
    GlobalConstant::currentLevel = level;
    SceneManager::Get().LoadScene(kMissionScene);
    console.Print(fmt::format("level {}: {}", level, MissionContent::Catalog().Find(level)->name));
    // A script goes on once the new mission has started: the load ends this frame and the
    // mission's start steps run in the next.
    console.WaitFrames(2);
}

void Aim(const Console::Args& args) {
    Console& console = Console::Get();
    Scene* scene = SceneManager::Get().active();
    if (args.size() == 1 && args[0] == "enemy")
        return console.Print(scene ? MissionAim::AimAtNearestEnemy(*scene) : "aim: no scene");
    // A point far beyond any level is a typing slip.
    constexpr float kFar = 1e6f;
    const auto x = Console::Float(args, 0, -kFar, kFar);
    // Each coordinate is read only if the one before it was valid, so a value in z proves that all
    // three are present and the dereferences below are valid.
    const auto y = x ? Console::Float(args, 1, -kFar, kFar) : std::nullopt;
    const auto z = y ? Console::Float(args, 2, -kFar, kFar) : std::nullopt;
    if (!z || !Console::Count(args, 3)) return console.Usage("aim");
    const glm::vec3 point{*x, *y, *z};
    if (!scene || !MissionAim::AimAt(*scene, point))
        return console.Print("aim: no player in the scene");
    console.Print(fmt::format("aim: looking at {} {} {}", point.x, point.y, point.z));
}
}  // namespace

std::string MissionCommands::State() {
    Scene* scene = SceneManager::Get().active();
    if (!scene || !scene->FindObjectOfType<GamePlay>(true)) return "none";
    // The end of the mission outranks a pause: if isSuccess and isPause are both set, the answer
    // is "won".
    if (GlobalConstant::isGameOver) return "lost";
    if (GlobalConstant::isSuccess) return "won";
    if (GlobalConstant::isPause) return "paused";
    return "playing";
}

std::string MissionCommands::Charge() {
    Scene* scene = SceneManager::Get().active();
    const GamePlay* gp = scene ? scene->FindObjectOfType<GamePlay>(true) : nullptr;
    if (!gp) return "none";
    // A running countdown is reported first, wherever the player stands; planting comes next. Only
    // when neither applies do the places themselves matter.
    if (GlobalConstant::C4DestroyTime > 0) return "counting";
    if (GlobalConstant::isInC4State || gp->isStarttext) return "planting";
    std::vector<TargetPlace*> places;
    scene->FindObjectsOfType(places);
    for (const TargetPlace* place : places) {
        // Only places the player stands in count. One that is neither detonated nor offering falls
        // through to the next, and "none" is the answer when the list runs out.
        if (!place->isActiveAndEnabled() || !place->playerInside()) continue;
        if (place->Detonated()) return "detonated";
        // The ready control alone does not say which place it serves; c4pointId ties it to this
        // one.
        if (place->id == GlobalConstant::c4pointId && gp->c4ReadyBtn &&
            gp->c4ReadyBtn->activeInHierarchy())
            return "offered";
    }
    return "none";
}

void MissionCommands::Register() {
    Console& console = Console::Get();
    console.Register("level", "level N", "starts level N (zero-based)", StartLevel);
    console.RegisterVar("level.count",
                        [] { return std::to_string(MissionContent::Catalog().count()); });
    // The level is looked up at each read, so the value follows selectedlevel; an index without a
    // level gives "(none)".
    console.RegisterVar("level.name", [] {
        const LevelData* level = MissionContent::Catalog().Find(GlobalConstant::selectedlevel);
        return level ? level->name : std::string("(none)");
    });
    console.RegisterVar("level.charges", [] {
        const LevelData* level = MissionContent::Catalog().Find(GlobalConstant::selectedlevel);
        return level ? std::to_string(level->Numc4explosion) : std::string("(none)");
    });
    console.RegisterVar("mission.state", [] { return State(); });
    console.RegisterVar("mission.charge", [] { return Charge(); });
    console.Register("aim", "aim enemy | aim X Y Z",
                     "turns the view toward the nearest enemy soldier in plain sight, or toward "
                     "a point (metres)",
                     Aim);
}
