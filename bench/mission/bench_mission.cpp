// Mission scene figures, on the shipped content, headless: how long "GamePlay" takes to load
// with the navmesh baked afresh and with it read from the cache, how much memory the process
// holds once it is loaded, what an idle mission frame costs, and whether a slow ad server ever
// holds a frame up: the worst frame of a mission that pauses and resumes (each pause asks the
// ad providers for fills) with the ad server answering after 2 s, against the same with no ad
// server at all; and what an ad card's picture costs the frame that first shows it (decoding
// the shipped PNG), against an idle mission frame. Prints `mission.<figure> = VALUE UNIT` lines
// for scripts/bench.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "adserver/AdServer.h"
#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Texture.h"
#include "game/mission/GamePlay.h"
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

// The user's settings file: where the ad server is ("none" or an address).
void UseAdServer(const std::filesystem::path& folder, const std::string& server) {
    std::ofstream(folder / "settings.json")
        << R"({"network": {"adServer": ")" << server << R"("}})";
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
// The longest frame of a mission that pauses and resumes every second, milliseconds (the median
// of three runs' worst frames, so one scheduler hiccup does not decide the figure).
double WorstFrame() {
    std::vector<double> worst;
    for (int run = 0; run < 3; ++run) {
        LoadMission(0);
        for (int i = 0; i < 30; ++i) Engine::Get().Frame(kFrame);
        double longest = 0;
        for (int i = 0; i < 240; ++i) {
            if (i % 60 == 0 || i % 60 == 30) {
                if (auto* game = SceneManager::Get().FindObjectOfType<GamePlay>())
                    game->BtnClick(i % 60 == 0 ? "btnPasue" : "btnResume");
                Reachability::Probe();
            }
            const auto t0 = Clock::now();
            Engine::Get().Frame(kFrame);
            longest = std::max(longest, Millis(t0, Clock::now()));
        }
        worst.push_back(longest);
    }
    std::sort(worst.begin(), worst.end());
    return worst[1];
}

// The worst frame with the ad server at `server` ("none", or a slow local one).
double WorstFrameWith(const std::filesystem::path& folder, const std::string& server) {
    UseAdServer(folder, server);
    StartEngine();
    const double worst = WorstFrame();
    Engine::Get().Shutdown();
    return worst;
}

// Decoding one shipped ad picture, as the card does the first time it shows it: the mean over
// every picture, ten times each, milliseconds.
double PictureDecodeMillis() {
    double total = 0;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder::Path() / "ads")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        for (int i = 0; i < 10; ++i, ++count) {
            const auto t0 = Clock::now();
            auto texture = Texture::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), entry.path().filename().string(), 1024);
            total += Millis(t0, Clock::now());
            if (!texture) std::fprintf(stderr, "%s: not decoded\n", entry.path().c_str());
        }
    }
    return count > 0 ? total / count : 0.0;
}
}  // namespace

int main() {
    Log::SetDebugVisible(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bl-bench-mission-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    DataFolder::SetOverride(folder);
    std::filesystem::create_directories(folder);
    UseAdServer(folder, "none");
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

    AdServer slow(AdBook::Load((ContentFolder::Path() / "ads.json").string()));
    slow.SetReplyDelay(2.0);
    slow.Start();
    const double worstNone = WorstFrameWith(folder, "none");
    const double worstSlow = WorstFrameWith(folder, slow.base());
    slow.Stop();
    const double decode = PictureDecodeMillis();
    PrefsStore::Get().Close();
    std::filesystem::remove_all(folder);

    std::printf("mission.load_navmesh_cold_ms = %.1f ms\n", cold / kLoads);
    std::printf("mission.load_navmesh_cached_ms = %.1f ms\n", cached / kLoads);
    std::printf("mission.resident_after_load_mb = %.1f MB\n", resident);
    std::printf("mission.idle_frame_ms = %.3f ms\n", frame);
    std::printf("mission.worst_frame_no_ad_server_ms = %.2f ms\n", worstNone);
    std::printf("mission.worst_frame_slow_ad_server_ms = %.2f ms\n", worstSlow);
    std::printf("mission.worst_frame_slow_ad_server_ratio = %.2f x\n",
                worstNone > 0 ? worstSlow / worstNone : 0.0);
    std::printf("mission.ad_picture_decode_ms = %.3f ms\n", decode);
    std::printf("mission.ad_picture_decode_vs_idle_frame = %.2f x\n",
                frame > 0 ? decode / frame : 0.0);
    return 0;
}
