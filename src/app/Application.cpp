#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"

namespace {
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() {
    Engine::Get().Shutdown();
}

bool Application::QueueScripts() {
    Console& console = Console::Get();
    bool any = false;
    for (const std::string& file : options_.execFiles) {
        std::ifstream in(file);
        if (!in) {
            Log::Error("--exec {}: cannot read the file", file);
            continue;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        console.RunScript(std::move(lines));
        any = true;
    }
    for (const std::string& cmd : options_.cmds) {
        console.RunScript(Console::SplitCommands(cmd));
        any = true;
    }
    return any;
}

int Application::Run() {
    if (!options_.headless && !options_.offscreen && !DisplayAvailable()) {
        std::fprintf(stderr,
                     "breachline: no display found. Use --headless to play without a window "
                     "(for scripts and tests) or --offscreen to render without a display.\n");
        return 2;
    }
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    if (!options_.contentDir.empty()) ContentFolder::SetOverride(options_.contentDir);
    Random::InitState(options_.seed ? *options_.seed : std::random_device{}());

    Engine& engine = Engine::Get();
    AddEngineModules(options_);
    engine.Connect();
    RegisterGameCommands();
    RegisterGameScenes();

    SceneManager& scenes = SceneManager::Get();
    if (options_.level) {
        GlobalConstant::selectedlevel = *options_.level;
        scenes.LoadScene("GamePlay");
    } else {
        scenes.LoadScene(0);
    }
    scenes.SwitchIfPending();

    using Clock = std::chrono::steady_clock;
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    auto last = Clock::now();
    long long frames = 0;
    bool scripted = false;
    bool queued = false;
    while (!engine.quitRequested()) {
        // Scripts start on the second frame, so they see a scene whose Start steps have run.
        if (!queued && frames == 1) {
            scripted = QueueScripts();
            queued = true;
        }
        float dt;
        if (options_.fixedDt) {
            dt = *options_.fixedDt;
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            if (dt < kFrameSeconds) {
                std::this_thread::sleep_for(std::chrono::duration<float>(kFrameSeconds - dt));
                now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
            }
            last = now;
        }
        engine.Frame(dt);
        ++frames;
        if (options_.frames && frames >= *options_.frames) break;
        // A headless scripted run ends when its scripts do.
        if (options_.headless && scripted && !Console::Get().scriptsRunning()) break;
    }
    if (options_.profile) std::fputs(engine.profiler().Report().c_str(), stdout);
    if (Console::Get().failures() > 0) engine.SetExitStatusAtLeast(1);
    int status = engine.exitStatus();
    engine.Shutdown();
    return status;
}
