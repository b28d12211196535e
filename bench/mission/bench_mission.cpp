// Mission scene figures, on the shipped content, headless: how long "GamePlay" takes to load
// with the navmesh baked afresh and with it read from the cache, how much memory the process
// holds once it is loaded, and what an idle mission frame costs. Prints `mission.<figure> =
// VALUE UNIT` lines for scripts/bench.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "game/mission/MissionContent.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double Millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Resident set size of this process, megabytes.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void StartEngine() {
    AppOptions options;
    options.headless = true;
    AddEngineModules(options);
    Engine::Get().Connect();
    RegisterGameCommands();
    RegisterGameScenes();
}

// Builds "GamePlay" for `level` and runs its first frame (its start steps), milliseconds.
double LoadMission(int level) {
    GlobalConstant::selectedlevel = level;
    const auto t0 = Clock::now();
    SceneManager::Get().LoadScene("GamePlay");
    SceneManager::Get().SwitchIfPending();
    Engine::Get().Frame(kFrame);
    return Millis(t0, Clock::now());
}
}  // namespace

int main() {
    Log::SetDebugVisible(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bl-bench-mission-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    DataFolder::SetOverride(folder);
    PrefsStore::Get().Open(folder / "prefs.db");
    MissionContent::Catalog();  // content is read once per run, before any scene

    StartEngine();
    constexpr int kLoads = 5;
    double cold = 0, cached = 0;
    for (int i = 0; i < kLoads; ++i) {
        std::filesystem::remove_all(folder / "navmesh");
        cold += LoadMission(0);
    }
    for (int i = 0; i < kLoads; ++i) cached += LoadMission(0);
    const double resident = ResidentMegabytes();

    for (int i = 0; i < 120; ++i) Engine::Get().Frame(kFrame);
    constexpr int kFrames = 600;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) Engine::Get().Frame(kFrame);
    const double frame = Millis(t0, Clock::now()) / kFrames;
    Engine::Get().Shutdown();
    PrefsStore::Get().Close();
    std::filesystem::remove_all(folder);

    std::printf("mission.load_navmesh_cold_ms = %.1f ms\n", cold / kLoads);
    std::printf("mission.load_navmesh_cached_ms = %.1f ms\n", cached / kLoads);
    std::printf("mission.resident_after_load_mb = %.1f MB\n", resident);
    std::printf("mission.idle_frame_ms = %.3f ms\n", frame);
    return 0;
}
