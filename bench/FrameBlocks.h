#pragma once
// What the render benchmarks share: the offscreen 1280×720 engine with one scene, frames timed in
// blocks (drawn back to back, or each finished before the next), and medians printed with their
// ranges. A block starts and ends with glFinish, so every frame counted was drawn.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CpuClock.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace bench {

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// `figure = MEDIAN UNIT`, then its range on `figure_min` and `figure_max`.
inline void PrintSpread(const std::string& figure, std::vector<double> v, const char* unit) {
    std::sort(v.begin(), v.end());
    std::printf("%s = %.3f %s\n", figure.c_str(), Median(v), unit);
    std::printf("%s_min = %.3f %s\n", figure.c_str(), v.front(), unit);
    std::printf("%s_max = %.3f %s\n", figure.c_str(), v.back(), unit);
}

struct BlockTimes {
    double wallMs, threadCpuMs, processCpuMs;  // per frame
};

// `frames` frames of 1/60 s drawn back to back, `beforeEach` run ahead of each inside the timing
// (it is part of the frame's work, as a weapon's shot is).
inline BlockTimes TimedBlock(int frames, const std::function<void()>& beforeEach = {}) {
    using Wall = std::chrono::steady_clock;
    Engine& e = Engine::Get();
    glFinish();
    const auto w0 = Wall::now();
    const auto t0 = ThreadCpuClock::now();
    const auto p0 = ProcessCpuClock::now();
    for (int i = 0; i < frames; ++i) {
        if (beforeEach) beforeEach();
        e.Frame(1.0f / 60);
    }
    glFinish();
    auto per = [frames](auto d) {
        return std::chrono::duration<double, std::milli>(d).count() / frames;
    };
    return {per(Wall::now() - w0), per(ThreadCpuClock::now() - t0),
            per(ProcessCpuClock::now() - p0)};
}

// `frames` frames of 1/60 s, each drawn to the end (glFinish) before the next starts, so no
// queued frame's rasterising competes with this one's work: the median frame's wall time to its
// finished picture, its game-thread CPU and its process CPU.
inline BlockTimes FinishedFrames(int frames, const std::function<void()>& beforeEach = {}) {
    using Wall = std::chrono::steady_clock;
    Engine& e = Engine::Get();
    std::vector<double> wall, thread, process;
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (int i = 0; i < frames; ++i) {
        glFinish();
        const auto w0 = Wall::now();
        const auto t0 = ThreadCpuClock::now();
        const auto p0 = ProcessCpuClock::now();
        if (beforeEach) beforeEach();
        e.Frame(1.0f / 60);
        const auto t1 = ThreadCpuClock::now();  // the picture is not waited on in the game's CPU
        glFinish();
        wall.push_back(ms(Wall::now() - w0));
        thread.push_back(ms(t1 - t0));
        process.push_back(ms(ProcessCpuClock::now() - p0));
    }
    return {Median(wall), Median(thread), Median(process)};
}

// The offscreen engine with the renderer and the scene `build` makes, active. False (and a line
// on stderr) where there is no OpenGL ES 3 context.
inline bool StartOffscreen(const char* benchmark, void (*build)(Scene&)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetDebugVisible(false);
    Console::Get().SetEcho(false);  // only figures on stdout
    EngineOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    Engine::Get().AddModule(CreateRenderModule(options));
    if (Renderer::Get().isNull()) {
        std::fprintf(stderr, "%s: no OpenGL ES 3 context here; no figures\n", benchmark);
        return false;
    }
    SceneManager& sm = SceneManager::Get();
    sm.Register("Bench", 0, build);
    Engine::Get().Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();
    return true;
}

}  // namespace bench
