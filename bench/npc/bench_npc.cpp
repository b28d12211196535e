// Soldiers fighting headless: two hostile sides of riflemen on a 120 m arena with cover, run at
// 60 frames per second through the real engine (physics, navigation, animation, audio). Each
// soldier searches, casts its sight rays, runs its paths, shoots and takes damage; hit points
// are high so that the fight goes on for the whole measurement. Costs are the process CPU clock
// (not wall time: the machine is shared), over several runs; a figure that is a median has its
// range on the `_min` and `_max` lines beside it. Prints `npc.<figure> = VALUE UNIT` lines for
// scripts/bench.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../CpuClock.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/DataFolder.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/mission/content/LevelData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/npc/NpcTemplates.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kHalf = 60.0f;      // m: the arena runs from -kHalf to +kHalf
constexpr int kWarmupFrames = 120;  // past the soldiers' first blind second
constexpr int kFrames = 900;        // 15 s measured
constexpr int kRuns = 5;            // fights per soldier count

// CPU time this process has used, every thread, milliseconds.
double CpuMs() {
    return std::chrono::duration<double, std::milli>(ProcessCpuClock::now().time_since_epoch())
        .count();
}

struct Run {
    double msPerFrame = 0.0;
    long shots = 0;
    double damage = 0.0;
};

void BuildArena(Scene& scene) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> along(-40.0f, 40.0f);
    NavMeshBuildInput nav;
    nav.cacheName = "bench-npc-arena";
    nav.AddQuad(-kHalf, -kHalf, kHalf, kHalf, 0.0f);
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>(glm::vec3(2 * kHalf, 1.0f, 2 * kHalf));
    for (int i = 0; i < 24; ++i) {  // crates and low walls between the two sides
        const glm::vec3 size(1.0f + 3.0f * (i % 3), 1.2f + 0.8f * (i % 2), 1.0f);
        const glm::vec3 at(along(rng) * 0.25f, size.y * 0.5f, along(rng));
        GameObject& box = scene.CreateGameObject("Cover");
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider>(size);
        nav.AddBox({at, size * 0.5f});
    }
    NavMesh::For(scene).Build(nav, NavMeshSettings{});
    EnsureNpcManager(scene);
}

Run Fight(int soldiers) {
    Engine& engine = Engine::Get();
    const EngineOptions options{.headless = true};
    engine.AddModule(CreatePhysicsModule(options));
    engine.AddModule(CreateNavModule(options));
    engine.AddModule(CreateAnimModule(options));
    engine.AddModule(CreateAudioModule(options));
    SceneManager& sm = SceneManager::Get();
    std::vector<CharacterDamage*> bodies;
    std::vector<NPCAttack*> guns;
    sm.Register("Bench", 0, [&](Scene& scene) {
        BuildArena(scene);
        for (int i = 0; i < soldiers; ++i) {
            EnemyPlacement e;
            e.kind = "rifleman";
            e.faction = i % 2 == 0 ? 2 : 3;
            const float side = e.faction == 2 ? -1.0f : 1.0f;
            const int row = i / 2;
            e.position = {side * (14.0f + 2.0f * static_cast<float>(row % 3)), 0.0f,
                          -40.0f + 80.0f * static_cast<float>(row) /
                                       static_cast<float>(std::max(1, soldiers / 2))};
            e.heading = side > 0 ? 270.0f : 90.0f;
            GameObject* go = SpawnNpc(scene, e);
            auto* body = go->GetComponent<CharacterDamage>();
            body->hitPoints = 1.0e6f;  // fine enough for float sums of single shots
            bodies.push_back(body);
            guns.push_back(go->GetComponent<NPCAttack>());
        }
    });
    engine.Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();

    for (int i = 0; i < kWarmupFrames; ++i) engine.Frame(kDt);
    long shotsBefore = 0;
    for (NPCAttack* g : guns) shotsBefore += g->shotsTotal();
    double hpBefore = 0.0;
    for (CharacterDamage* b : bodies) hpBefore += b->hitPoints;

    const double start = CpuMs();
    for (int i = 0; i < kFrames; ++i) engine.Frame(kDt);
    const double end = CpuMs();

    Run r;
    r.msPerFrame = (end - start) / kFrames;
    for (NPCAttack* g : guns) r.shots += g->shotsTotal();
    r.shots -= shotsBefore;
    double hpAfter = 0.0;
    for (CharacterDamage* b : bodies) hpAfter += b->hitPoints;
    r.damage = hpBefore - hpAfter;
    engine.Shutdown();
    return r;
}

struct Spread {
    double median, min, max;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void PrintSpread(const char* name, Spread s, const char* unit) {
    std::printf("npc.%s = %.3f %s\n", name, s.median, unit);
    std::printf("npc.%s_min = %.3f %s\n", name, s.min, unit);
    std::printf("npc.%s_max = %.3f %s\n", name, s.max, unit);
}

// `runs` fights of `soldiers`; prints their figures and returns CPU ms per soldier per
// simulated second of each run.
std::vector<double> Fights(int soldiers, int runs) {
    std::vector<double> frame, perSoldier;
    long shots = 0;
    double damage = 0.0;
    for (int run = 0; run < runs; ++run) {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        Random::InitState(3);
        const Run r = Fight(soldiers);
        frame.push_back(r.msPerFrame);
        perSoldier.push_back(r.msPerFrame / kDt / soldiers);  // ms per frame → per second
        shots += r.shots;
        damage += r.damage;
    }
    const double seconds = kFrames * kDt * runs;
    const std::string name = "soldiers_" + std::to_string(soldiers);
    PrintSpread((name + "_ms_per_frame").c_str(), SpreadOf(frame), "ms");
    std::printf("npc.%s_shots_per_second = %.1f shots/s\n", name.c_str(), shots / seconds);
    std::printf("npc.%s_damage_per_second = %.0f hp/s\n", name.c_str(), damage / seconds);
    return perSoldier;
}
}  // namespace

// `bench_npc N` runs one fight of N soldiers alone (for profiling).
int main(int argc, char** argv) {
    Log::SetDebugVisible(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bl-bench-npc-" + std::to_string(getpid()));
    DataFolder::SetOverride(folder);
    Time::Reset();
    Random::InitState(3);
    RegisterNpcTemplates();

    if (argc > 1) {
        Fights(std::max(1, std::atoi(argv[1])), 1);
    } else {
        const Run empty = Fight(0);
        std::printf("npc.empty_arena_ms_per_frame = %.3f ms\n", empty.msPerFrame);
        for (int n : {20, 50}) Fights(n, 1);  // the scaling curve; one run each
        PrintSpread("ms_per_soldier_second", SpreadOf(Fights(100, kRuns)), "ms");
        PrintSpread("ms_per_soldier_second_200", SpreadOf(Fights(200, kRuns)), "ms");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
