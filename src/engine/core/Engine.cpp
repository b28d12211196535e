/*
 * Drives the game one frame at a time: Frame advances the clocks, then takes the modules and
 * loaded scenes through fixed phases from events to end of frame, each timed by the profiler.
 * Modules are called in the order of modules_ and hear of scenes coming and going through the
 * hooks that Connect installs. RunFixedSteps turns the frame's variable time into whole fixed
 * steps and carries the rest over to the next frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

// The hooks walk modules_ when they fire, so modules added after this call are reached too.
void Engine::Connect() {
    SceneManager& sm = SceneManager::Get();
    sm.onSceneCreated = [this](Scene& s) {
        for (auto& m : modules_) m->OnSceneCreated(s);
    };
    sm.onSceneUnloading = [this](Scene& s) {
        for (auto& m : modules_) m->OnSceneUnloading(s);
    };
}

void Engine::Frame(float unscaled) {
    SceneManager& sm = SceneManager::Get();
    // An infinite frame time would stop the clocks for ever; a NaN would poison every timer.
    if (!std::isfinite(unscaled)) {
        Log::Error("Engine: a frame time of {} s is not finite; the frame runs as 0 s", unscaled);
        unscaled = 0.0f;
    }
    unscaled = std::max(0.0f, unscaled);

    Time::frameCount += 1;
    Time::unscaledDeltaTime = unscaled;
    Time::unscaledTime += unscaled;
    // Takes the unscaled clock only where that is ahead, so dspTime never steps back here.
    Time::dspTime = std::max(Time::dspTime, Time::unscaledTime);
    // The frame is capped before scaling: with a maximum of 0.1 s and a scale of 2, a 3 s hitch
    // advances game time by 0.2 s, while unscaledTime gains the full 3 s.
    float scaled = std::min(unscaled, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = scaled;
    Time::time += scaled;
    Time::timeSinceLevelLoad += scaled;
    // Moves a fifth of the way to the new value: from 0.010 a 0.020 frame gives 0.012. Zero means
    // no history yet, so the first value is taken whole.
    Time::smoothDeltaTime = Time::smoothDeltaTime == 0.0f
                                ? scaled
                                : Time::smoothDeltaTime + (scaled - Time::smoothDeltaTime) * 0.2f;

    profiler_.Begin(FramePhase::Events);
    for (auto& m : modules_) m->PollEvents();
    // Runs after the clocks have advanced, because script waits subtract this frame's delta.
    Console::Get().RunScripts();
    for (auto& m : modules_) m->AfterEvents();
    profiler_.End(FramePhase::Events);

    profiler_.Begin(FramePhase::Completions);
    for (auto& m : modules_) m->DeliverCompletions();
    sm.BuildPendingAsync();
    profiler_.End(FramePhase::Completions);

    // Taken after pending scenes are built, so those get their Start in this same frame. The
    // phases below all use this list.
    std::vector<Scene*> scenes = sm.loaded();

    profiler_.Begin(FramePhase::Start);
    for (Scene* s : scenes) s->RunStart();
    profiler_.End(FramePhase::Start);

    profiler_.Begin(FramePhase::Fixed);
    RunFixedSteps(scenes);
    profiler_.End(FramePhase::Fixed);

    profiler_.Begin(FramePhase::Update);
    for (Scene* s : scenes) s->RunUpdate();
    // A second loop, so that every scene has had its updates before any scheduled call or delayed
    // destruction runs.
    for (Scene* s : scenes) {
        s->RunScheduled();
        s->RunDelayedDestroys();
    }
    for (auto& m : modules_)
        for (Scene* s : scenes) m->AfterUpdate(*s);
    profiler_.End(FramePhase::Update);

    profiler_.Begin(FramePhase::LateUpdate);
    for (Scene* s : scenes) s->RunLateUpdate();
    profiler_.End(FramePhase::LateUpdate);

    profiler_.Begin(FramePhase::AnimAudio);
    for (auto& m : modules_)
        for (Scene* s : scenes) m->LateFrame(*s);
    profiler_.End(FramePhase::AnimAudio);

    profiler_.Begin(FramePhase::Render);
    if (Scene* active = sm.active())
        for (auto& m : modules_) m->Render(*active);
    profiler_.End(FramePhase::Render);

    profiler_.Begin(FramePhase::EndOfFrame);
    // Destroyed objects are flushed while the listed scenes are still loaded; the switch comes
    // after the last use of the list.
    for (Scene* s : scenes) s->FlushDestroyed();
    sm.SwitchIfPending();
    for (auto& m : modules_) m->EndFrame();
    profiler_.End(FramePhase::EndOfFrame);
    profiler_.FrameDone();
}

void Engine::BeforeWait() {
    for (auto& m : modules_) m->BeforeWait();
}

void Engine::RunFixedSteps(const std::vector<Scene*>& scenes) {
    // With a step of 0.02 s, a frame of 0.05 s runs two steps and leaves 0.01 s for the next
    // frame.
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    while (Time::fixedDeltaTime > 0.0f && fixedAccumulator_ >= Time::fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        const float step = Time::fixedDeltaTime;  // a component may change it mid-frame
        Time::inFixedTimeStep = true;
        // Code run inside a step sees the step length as deltaTime; the frame's own value is put
        // back after the loop.
        Time::deltaTime = step;
        Time::fixedTime += step;
        for (Scene* s : scenes) s->RunFixedUpdate();
        for (auto& m : modules_)
            for (Scene* s : scenes) m->FixedStep(*s, step);
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ >= Time::fixedDeltaTime) {
        fixedAccumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
}

void Engine::Shutdown() {
    // Scenes go first, while modules_ is still filled for the unloading hook.
    SceneManager::Get().Reset();
    for (auto& m : modules_) m->Shutdown();
    modules_.clear();
    fixedAccumulator_ = 0.0;
    quitRequested_ = false;
    exitStatus_ = 0;
    profiler_.Reset();
}
