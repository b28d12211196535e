/*
 * Carries one run of the game from options to exit status. Start settles the seed, step and level,
 * adds and connects the engine modules and loads the first scene. Step works out one frame's time
 * and passes it to the engine, and Finish writes the recording and settles the status. Run chains
 * the three, while a hosted loop calls them itself. Start and LoadReplay write their decisions
 * back into options_, so later code reads the settled values, not what was typed.
 */
#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "app/BotControl.h"
#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/InputRecording.h"
#include "engine/ui/InputTape.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"

namespace {
// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

// Covers a run that ends without Finish, as when Start returns a status; after Finish it is a
// second call.
Application::~Application() {
    Engine::Get().Shutdown();
}

// Returns true once at least one script was handed to the console, which Step uses to end a
// headless run. An unreadable file is logged and skipped, and the rest still queue. Files go in
// ahead of the command strings.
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

// Has to run before Start seeds Random and picks the scene, because it replaces any seed, step or
// level from the command line.
bool Application::LoadReplay() {
    std::string why;
    auto recording = InputRecording::Load(options_.replayFile, why);
    if (!recording) {
        std::fprintf(stderr, "breachline: --replay %s: %s\n", options_.replayFile.c_str(),
                     why.c_str());
        return false;
    }
    // The run is the recorded one: its seed, its step and its level.
    options_.seed = recording->seed;
    options_.fixedDt = recording->fixedDt;
    // StartTape records -1 for a run with no level. Resetting here drops a level given on the
    // command line, so the replay opens on the first scene as the recording did.
    if (recording->level >= 0) {
        options_.level = recording->level;
    } else {
        options_.level.reset();
    }
    replay_ = std::make_unique<InputRecording>(std::move(*recording));
    return true;
}

// A replay takes precedence over recording. Reading fixedDt without a check relies on Start having
// filled it in whenever recordFile is set. The seed comes from Random, since options_.seed is
// empty when the run drew its own.
void Application::StartTape() {
    InputTape& tape = InputTape::Get();
    if (replay_) {
        tape.StartReplay(std::move(*replay_));
        replay_.reset();
    } else if (!options_.recordFile.empty()) {
        tape.StartRecording(Random::seed(), *options_.fixedDt, options_.level.value_or(-1));
    }
}

void Application::SaveTape() {
    InputTape& tape = InputTape::Get();
    if (!tape.recording()) return;
    std::string why;
    if (tape.SaveRecording(options_.recordFile, why)) {
        Log::Debug("--record {}: {} frames written", options_.recordFile, tape.frame());
    } else {
        Log::Error("--record {}: {}", options_.recordFile, why);
        // The status can only be raised here, so this must happen before Finish reads it.
        Engine::Get().SetExitStatusAtLeast(1);
    }
}

int Application::Run() {
    if (auto status = Start()) return *status;
    while (Step()) {
    }
    return Finish();
}

std::optional<int> Application::Start() {
    if (!options_.headless && !options_.offscreen && !options_.hostedLoop && !DisplayAvailable()) {
        std::fprintf(stderr,
                     "breachline: no display found. Use --headless to play without a window "
                     "(for scripts and tests) or --offscreen to render without a display.\n");
        return 2;
    }
    if (!options_.replayFile.empty() && !LoadReplay()) return 2;
    // A recording is only worth keeping if it can be played again frame for frame: every frame
    // of it advances by the same step (1/60 s unless --fixed-dt says otherwise).
    paced_ = !options_.fixedDt && !options_.headless;
    // paced_ is decided just above, while an empty fixedDt still means that no step was asked for;
    // filling in the default first would make it false. A replay brings its own step, so it is not
    // paced.
    if (!options_.recordFile.empty() && !options_.fixedDt) options_.fixedDt = 1.0f / 60.0f;
    // Both folders are set before the modules are added, because the network set-up already
    // resolves paths in them.
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    if (!options_.contentDir.empty()) ContentFolder::SetOverride(options_.contentDir);
    Random::InitState(options_.seed ? *options_.seed : std::random_device{}());

    Engine& engine = Engine::Get();
    AddEngineModules(options_);
    engine.Connect();
    RegisterGameCommands();
    RegisterGameScenes();
    BotControl::SetEnabled(options_.autoplay);

    SceneManager& scenes = SceneManager::Get();
    if (options_.level) {
        GlobalConstant::selectedlevel = *options_.level;
        scenes.LoadScene("GamePlay");
    } else {
        scenes.LoadScene(0);
    }
    scenes.SwitchIfPending();
    StartTape();
    // Taken after the loading above, so that time is not counted in the first frame.
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool Application::Step() {
    using Clock = std::chrono::steady_clock;
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    Engine& engine = Engine::Get();
    if (engine.quitRequested()) return false;
    // Scripts start on the second frame, so they see a scene whose Start steps have run.
    if (!queued_ && frames_ == 1) {
        scripted_ = QueueScripts();
        queued_ = true;
    }
    float dt;
    // A fixed step with no sleep: headless runs, a given --fixed-dt, replays, and recordings whose
    // host paces the frames.
    if (options_.fixedDt && !(paced_ && !options_.hostedLoop)) {
        dt = *options_.fixedDt;
    } else if (options_.fixedDt) {
        // Recording in a window: fixed steps, still paced at the step's real time.
        dt = *options_.fixedDt;
        const auto due =
            last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
        engine.BeforeWait();
        std::this_thread::sleep_until(due);
        // Keeping the due time rather than the current one lets shorter waits make up for a late
        // frame. The 250 ms limit caps that debt: a frame 400 ms late leaves 250 ms to catch up,
        // about 15 steps of 1/60 s.
        last_ = std::max(due, Clock::now() - std::chrono::milliseconds(250));
    } else {
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last_).count();
        // A host that owns the loop paces the frames itself.
        if (dt < kFrameSeconds && !options_.hostedLoop) {
            engine.BeforeWait();  // may take a while: the wait is what is left after it
            // Measured again because BeforeWait used part of the frame. If 10 ms had passed and it
            // took 2 ms, about 4.7 ms of the 16.7 are left to sleep.
            now = Clock::now();
            dt = std::chrono::duration<float>(now - last_).count();
            if (dt < kFrameSeconds)
                std::this_thread::sleep_for(std::chrono::duration<float>(kFrameSeconds - dt));
            // A sleep can overrun, so the engine gets the time that really passed, not the nominal
            // 1/60 s.
            now = Clock::now();
            dt = std::chrono::duration<float>(now - last_).count();
        }
        last_ = now;
    }
    engine.Frame(dt);
    if (options_.hostedLoop) engine.BeforeWait();  // the host waits for its next display frame
    ++frames_;
    // frames_ counts finished frames, so a limit of 1 ends the run before the scripts are queued.
    if (options_.frames && frames_ >= *options_.frames) return false;
    // A headless scripted run ends when its scripts do.
    if (options_.headless && scripted_ && !Console::Get().scriptsRunning()) return false;
    return !engine.quitRequested();
}

// The order matters: saving the tape and counting console failures can both raise the status, and
// the profile, failures and status are all read before the engine shuts down.
int Application::Finish() {
    Engine& engine = Engine::Get();
    SaveTape();
    if (options_.profile) std::fputs(engine.profiler().Report().c_str(), stdout);
    if (Console::Get().failures() > 0) engine.SetExitStatusAtLeast(1);
    int status = engine.exitStatus();
    engine.Shutdown();
    return status;
}
