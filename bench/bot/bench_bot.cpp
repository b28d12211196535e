// The player bot playing a whole shipped level headless, the one with the most soldiers (level
// 11: its garrison, two spawners and three counter-attack waves), at seed 1 with a fixed step of
// 1/60 s, until the mission ends or 10 game minutes pass. Figures: simulated seconds per wall
// second, the mean and worst frame's CPU time (this thread's), and each frame phase's mean wall
// time (what --profile prints). Prints `bot.<figure> = VALUE UNIT` lines for scripts/bench.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../CpuClock.h"
#include "app/AppOptions.h"
#include "app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Time.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr int kLevel = 11;
constexpr float kStep = 1.0f / 60.0f;
constexpr double kGameSecondsCap = 600.0;

double Millis(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

int main() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bl-bench-bot-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    AppOptions options;
    options.headless = true;
    options.fixedDt = kStep;
    options.seed = 1;
    options.level = kLevel;
    options.autoplay = true;
    options.dataDir = data.string();
    Application app(options);
    if (app.Start()) {
        std::fprintf(stderr, "bench_bot: the game did not start\n");
        return 1;
    }
    // The first frames build the scene and bake or read the navmesh: not what is measured.
    for (int i = 0; i < 5; ++i) app.Step();
    Engine::Get().profiler().Reset();

    using Wall = std::chrono::steady_clock;
    const auto wall0 = Wall::now();
    const double game0 = Time::time;
    std::chrono::nanoseconds cpuTotal{0}, cpuWorst{0};
    long long frames = 0;
    while (!GlobalConstant::isGameOver && !GlobalConstant::isSuccess &&
           Time::time - game0 < kGameSecondsCap) {
        const auto c0 = ThreadCpuClock::now();
        const bool going = app.Step();
        const auto spent = ThreadCpuClock::now() - c0;
        cpuTotal += spent;
        cpuWorst = std::max(cpuWorst, std::chrono::nanoseconds(spent));
        ++frames;
        if (!going) break;
    }
    const double wallSeconds = std::chrono::duration<double>(Wall::now() - wall0).count();
    const double gameSeconds = Time::time - game0;
    const FrameProfiler& profile = Engine::Get().profiler();
    std::printf("bot.level = %d\n", kLevel);
    std::printf("bot.won = %d (1 won, 0 lost or unfinished)\n", GlobalConstant::isSuccess ? 1 : 0);
    std::printf("bot.kills = %d kills\n", GlobalConstant::totalKill);
    std::printf("bot.game_seconds = %.1f s\n", gameSeconds);
    std::printf("bot.frames = %lld frames\n", frames);
    std::printf("bot.sim_seconds_per_wall_second = %.2f x\n",
                wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
    std::printf("bot.frame_cpu_mean = %.3f ms\n",
                frames > 0 ? Millis(cpuTotal) / static_cast<double>(frames) : 0.0);
    std::printf("bot.frame_cpu_worst = %.3f ms\n", Millis(cpuWorst));
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        const auto phase = static_cast<FramePhase>(p);
        std::string name = FramePhaseName(phase);
        std::replace(name.begin(), name.end(), '-', '_');
        std::printf("bot.phase_%s = %.3f ms\n", name.c_str(), profile.AverageMs(phase));
    }
    const int status = app.Finish();
    std::filesystem::remove_all(data);
    return status;
}
