// Render figures at 1280×720 offscreen (SDL's offscreen driver; Mesa llvmpipe here) for a
// reference scene: 1,000 boxes, 5,000 particles and 200 bullet marks, at each quality preset.
// Per preset, in blocks of frames drawn back to back (the frame fence keeps at most one queued,
// as a swap does; the block ends with glFinish, so every frame counted was drawn):
//   render.frame_ms.presetQ              wall time per drawn frame
//   render.frame_thread_cpu_ms.presetQ   the game thread's CPU per frame: the engine's work and
//                                        the GL submission (vertex work and binning on a CPU
//                                        rasteriser)
//   render.frame_process_cpu_ms.presetQ  every thread's CPU per frame, the rasteriser's included:
//                                        what the frame costs the machine, whatever else runs
// and what the frame drew (draw calls, triangles, instances, particles). Low against medium:
//   render.low_vs_medium, render.low_vs_medium_process_cpu   median of the per-pair ratios of
//                                        presets 0 and 1, measured in alternating blocks
// Every median has its range on the `_min` and `_max` lines beside it. Prints
// `render.<figure> = VALUE UNIT`.
// Set BENCH_RENDER_SHOTS=DIR to also save one screenshot per preset there.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../FrameBlocks.h"
#include "../ReferenceScene.h"
#include "engine/core/Maths.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"

namespace {
using bench::BlockTimes;
constexpr int kBlockFrames = 60;  // frames drawn back to back in one timed block
constexpr int kPairs = 9;         // blocks per preset, presets in turn

void Build(Scene& s) {
    bench::ReferenceScene(s);
}

// Fills the particle systems up to what this preset allows.
void WarmUp(int preset) {
    QualitySettings::SetQualityLevel(preset);
    for (int i = 0; i < 30; ++i) Engine::Get().Frame(0.1f);
    glFinish();
}

BlockTimes DrawnFrames(int preset) {
    QualitySettings::SetQualityLevel(preset);
    for (int i = 0; i < 5; ++i) Engine::Get().Frame(1.0f / 60);  // the other preset's last frames
    return bench::TimedBlock(kBlockFrames);
}

void PrintSpread(const std::string& name, std::vector<double> v, const char* unit) {
    bench::PrintSpread("render." + name, std::move(v), unit);
}

void PresetFigures(const char* shots) {
    constexpr int kPresets = QualitySettings::kLevels;
    std::vector<BlockTimes> blocks[kPresets];
    for (int preset = 0; preset < kPresets; ++preset) WarmUp(preset);
    for (int pair = 0; pair < kPairs; ++pair)
        for (int preset = 0; preset < kPresets; ++preset)
            blocks[preset].push_back(DrawnFrames(preset));
    for (int preset = 0; preset < kPresets; ++preset) {
        std::vector<double> wall, thread, process;
        for (const BlockTimes& b : blocks[preset]) {
            wall.push_back(b.wallMs);
            thread.push_back(b.threadCpuMs);
            process.push_back(b.processCpuMs);
        }
        const std::string q = std::to_string(preset);
        PrintSpread("frame_ms.preset" + q, wall, "ms");
        PrintSpread("frame_thread_cpu_ms.preset" + q, thread, "ms");
        PrintSpread("frame_process_cpu_ms.preset" + q, process, "ms");
        QualitySettings::SetQualityLevel(preset);
        Engine::Get().Frame(1.0f / 60);
        const RenderStats stats = Renderer::Get().stats();
        std::printf("render.draw_calls.preset%d = %d calls\n", preset, stats.drawCalls);
        std::printf("render.triangles.preset%d = %lld triangles\n", preset, stats.triangles);
        std::printf("render.instances.preset%d = %d instances\n", preset, stats.instances);
        std::printf("render.particles_drawn.preset%d = %d particles\n", preset, stats.particles);
        if (shots) {
            Screenshot::Capture(std::string(shots) + "/render-preset" + q + ".png");
            Engine::Get().Frame(1.0f / 60);
        }
    }
    std::vector<double> wallRatio, cpuRatio;
    for (int pair = 0; pair < kPairs; ++pair) {
        wallRatio.push_back(blocks[0][pair].wallMs / blocks[1][pair].wallMs);
        cpuRatio.push_back(blocks[0][pair].processCpuMs / blocks[1][pair].processCpuMs);
    }
    PrintSpread("low_vs_medium", wallRatio, "x");
    PrintSpread("low_vs_medium_process_cpu", cpuRatio, "x");
    std::fflush(stdout);
}

}  // namespace

int main() {
    if (!bench::StartOffscreen("bench_render", Build)) return 1;
    const char* shots = std::getenv("BENCH_RENDER_SHOTS");
    PresetFigures(shots);

    Engine::Get().Shutdown();
    return 0;
}
