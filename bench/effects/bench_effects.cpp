// What the game's combat effects add to a frame, at 1280×720 offscreen on preset 1 (SDL's
// offscreen driver; Mesa llvmpipe here): 500 live bullet marks on a wall and 20 tracers a
// frame, the player's and soldiers', against the same scene without them, measured in the same
// run in alternating blocks so a busy machine weighs on both alike. The scene around them is a
// reference load: 1,000 boxes, 5,000 smoke particles and 200 ground decals.
// Blocks of frames, each frame drawn to the end before the next (bench/FrameBlocks.h); a block's
// figure is its median frame. Blocks without the effects come first and last and between every
// two with them; each block with them is set against the mean of the two around it, so a load
// that rises or falls through the run leans on neither side. Figures (`render.<figure> = VALUE
// UNIT`, for scripts/bench), each the median over the blocks with its range (`_min`, `_max`):
//   effects_frame_cpu_ratio     the game thread's CPU time for one frame, with ÷ without
//   effects_frame_finished_ratio the same frame's wall time until its picture is done
// Set BENCH_EFFECTS_SHOTS=DIR to save the marked frame there as render-effects.png.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../FrameBlocks.h"
#include "../ReferenceScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "game/combat/weapons/FadeOutDecals.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "scenes/weapons/MarkPictures.h"

namespace {
using bench::BlockTimes;
constexpr int kPreset = 1;
constexpr int kLiveMarks = 500;
constexpr int kTracersPerFrame = 20;
// Particles each of the reference load's smoke systems keeps here: the five leave 400 of
// preset 1's budget of 3,000 to the tracers, which at 20 a frame and 60 frames a second keep
// up to 360 in flight. Smoke that filled the budget would leave the tracers only what happened
// to be free when they were fired.
constexpr int kSmokeParticles = 520;
constexpr int kFillFrames = 30;  // of 0.1 s at the start: the smoke fills up to the budget
// Of 1/60 s before each block: the tracers' 0.35 s life, so a block with them starts with as
// many in flight as a player firing would keep.
constexpr int kWarmFrames = 24;
constexpr int kFrames = 16;  // measured per block, each drawn to the end
constexpr int kBlocks = 25;  // with the effects, each between two without

void Surroundings(Scene& s) {
    bench::ReferenceScene(s);
    std::vector<ParticleSystem*> smoke;
    s.FindObjectsOfType(smoke, true);
    for (ParticleSystem* ps : smoke) ps->maxParticles = kSmokeParticles;

    // A wall in view; the marks go on a panel just in front of it, which the blocks without
    // the effects switch off (and its marks with it).
    GameObject& wall = s.CreateGameObject("Wall");
    wall.transform().SetPosition({0, 3, 8});
    wall.AddComponent<BoxCollider>(glm::vec3(30, 6, 0.5f));
    wall.AddComponent<MeshRenderer>(
        Mesh::Box({30, 6, 0.5f}),
        std::make_shared<Material>("Wall", glm::vec4(0.6f, 0.58f, 0.55f, 1)));
    GameObject& panel = s.CreateGameObject("Marked Panel");
    panel.transform().SetPosition({0, 3, 7.7f});
    panel.AddComponent<BoxCollider>(glm::vec3(30, 6, 0.05f));
    MarkPictures::Apply(s.CreateGameObject("Weapons").AddComponent<WeaponEffects>());
}

// 500 shots' marks over the panel, a melee blow's every seventh, kept fully visible.
void MarkPanel(WeaponEffects& fx, GameObject& panel) {
    fx.maxMarks = kLiveMarks;
    for (int m = 0; m < kLiveMarks; ++m) {
        RaycastHit hit;
        hit.gameObject = &panel;
        hit.collider = panel.GetComponent<BoxCollider>();
        hit.point = {(m % 50 - 24.5f) * 0.55f, 0.6f + m / 50 * 0.5f, 7.675f};
        hit.normal = {0, 0, -1};
        fx.BulletMarks(hit, m % 7 == 0);
    }
    for (FadeOutDecals* mark : panel.GetComponentsInChildren<FadeOutDecals>(true)) {
        mark->markDuration = 1000000;
        mark->InitializeDecal();
    }
}

// Twenty shots' tracers from the camera toward the wall, the player's and soldiers' in turn.
void Tracers(WeaponEffects& fx) {
    for (int t = 0; t < kTracersPerFrame; ++t) {
        const glm::vec3 dir =
            glm::normalize(glm::vec3((t % 10 - 4.5f) * 0.08f, -0.1f + t / 10 * 0.05f, 1.0f));
        fx.BulletTracers(dir, {0, 5, -16}, 1.0f, 0.0f, t % 2 == 0);
    }
}

// The tracers in flight, then one block of frames each finished before the next.
BlockTimes Measure(const std::function<void()>& eachFrame) {
    for (int i = 0; i < kWarmFrames; ++i) {
        eachFrame();
        Engine::Get().Frame(1.0f / 60);
    }
    return bench::FinishedFrames(kFrames, eachFrame);
}

std::vector<double> Field(const std::vector<BlockTimes>& blocks, double BlockTimes::*field) {
    std::vector<double> v;
    for (const BlockTimes& b : blocks) v.push_back(b.*field);
    return v;
}

// Each block with the effects against the mean of the blocks without them on either side.
std::vector<double> Ratios(const std::vector<BlockTimes>& with,
                           const std::vector<BlockTimes>& without, double BlockTimes::*field) {
    std::vector<double> v;
    for (size_t b = 0; b < with.size(); ++b)
        v.push_back(2 * with[b].*field / (without[b].*field + without[b + 1].*field));
    return v;
}
}  // namespace

int main() {
    if (!bench::StartOffscreen("bench_effects", Surroundings)) return 1;
    QualitySettings::SetQualityLevel(kPreset);
    Engine::Get().Frame(1.0f / 60);  // the effects component starts

    Scene& scene = *SceneManager::Get().active();
    WeaponEffects& fx = *scene.FindObjectOfType<WeaponEffects>();
    GameObject& panel = *scene.Find("Marked Panel");
    MarkPanel(fx, panel);
    for (int i = 0; i < kFillFrames; ++i) Engine::Get().Frame(0.1f);
    std::vector<BlockTimes> with, without;
    std::vector<int> drawCalls(2);
    int liveMarks = 0, liveTracers = 0;  // at the end of a block with the effects
    auto withoutBlock = [&] {
        panel.SetActive(false);
        without.push_back(Measure([] {}));
        drawCalls[0] = Renderer::Get().stats().drawCalls;
    };
    withoutBlock();
    for (int b = 0; b < kBlocks; ++b) {
        panel.SetActive(true);
        with.push_back(Measure([&] { Tracers(fx); }));
        drawCalls[1] = Renderer::Get().stats().drawCalls;
        liveMarks = fx.liveMarks();
        liveTracers = fx.liveTracers();
        withoutBlock();
    }
    std::printf("render.effects_live_marks.preset1 = %d marks\n", liveMarks);
    std::printf("render.effects_live_tracers.preset1 = %d particles\n", liveTracers);
    bench::PrintSpread("render.effects_frame_cpu_ms.preset1", Field(with, &BlockTimes::threadCpuMs),
                       "ms");
    bench::PrintSpread("render.effects_frame_cpu_ms_without.preset1",
                       Field(without, &BlockTimes::threadCpuMs), "ms");
    std::printf("render.effects_draw_calls.preset1 = %d calls\n", drawCalls[1]);
    std::printf("render.effects_draw_calls_without.preset1 = %d calls\n", drawCalls[0]);
    bench::PrintSpread("render.effects_frame_cpu_ratio.preset1",
                       Ratios(with, without, &BlockTimes::threadCpuMs), "x");
    bench::PrintSpread("render.effects_frame_finished_ratio.preset1",
                       Ratios(with, without, &BlockTimes::wallMs), "x");
    if (const char* shots = std::getenv("BENCH_EFFECTS_SHOTS")) {
        panel.SetActive(true);
        Measure([&] { Tracers(fx); });
        Screenshot::Capture(std::string(shots) + "/render-effects.png");
        Engine::Get().Frame(1.0f / 60);
    }
    Engine::Get().Shutdown();
    return 0;
}
