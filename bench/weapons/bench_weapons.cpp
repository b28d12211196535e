// One full-automatic magazine fired into a crowd of 50 soldiers, headless through the real
// engine: the player rig with its weapons from data/weapons.json, the machine gun drawn, and 50
// riflemen standing in a block 15 to 40 m ahead. Each shot spends its round, spreads its ray,
// casts it (with the look for water), pushes and damages the body part it hits and shows the
// impact. Hit points are high so every shot of every magazine lands on a living soldier.
// Prints `weapons.<figure> = VALUE UNIT` lines for scripts/bench.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiModule.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/mission/content/LevelData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/npc/NpcTemplates.h"
#include "scenes/player/PlayerTemplates.h"
#include "scenes/weapons/WeaponTemplates.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kMachineGun = 6;  // store item 5 (Hammer MG)
constexpr int kSoldiers = 50;
constexpr int kMagazines = 40;  // measured; the best magazine is reported

double Sum(const std::vector<CharacterDamage*>& bodies) {
    double hp = 0.0;
    for (const CharacterDamage* b : bodies) hp += b->hitPoints;
    return hp;
}
}  // namespace

int main() {
    Log::SetDebugVisible(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bl-bench-weapons-" + std::to_string(getpid()));
    DataFolder::SetOverride(folder);
    Time::Reset();
    Random::InitState(5);
    AudioDevice::OpenSilent();
    RegisterPlayerTemplates();
    RegisterNpcTemplates();
    RegisterWeaponTemplates();
    GlobalConstant::isAutoFire = false;

    Engine& engine = Engine::Get();
    const EngineOptions options{.headless = true};
    engine.AddModule(CreateUiModule(options));
    engine.AddModule(CreatePhysicsModule(options));
    engine.AddModule(CreateNavModule(options));
    engine.AddModule(CreateAnimModule(options));
    std::vector<CharacterDamage*> bodies;
    GameObject* rig = nullptr;
    SceneManager& sm = SceneManager::Get();
    sm.Register("Bench", 0, [&](Scene& scene) {
        NavMeshBuildInput nav;
        nav.cacheName = "bench-weapons-arena";
        nav.AddQuad(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
        GameObject& floor = scene.CreateGameObject("Floor");
        floor.SetLayer(10);
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>(glm::vec3(100.0f, 1.0f, 100.0f));
        NavMesh::For(scene).Build(nav, NavMeshSettings{});
        EnsureNpcManager(scene);
        for (int i = 0; i < kSoldiers; ++i) {
            EnemyPlacement e;
            e.kind = "rifleman";
            e.position = {-5.0f + 2.5f * static_cast<float>(i % 5), 0.0f,
                          15.0f + 2.5f * static_cast<float>(i / 5)};
            e.heading = 180.0f;
            e.standWatch = true;
            GameObject* go = SpawnNpc(scene, e);
            CharacterDamage* body = go->GetComponent<CharacterDamage>();
            body->hitPoints = 1.0e7f;
            bodies.push_back(body);
        }
        rig = Templates::Instantiate(scene, "Player", glm::vec3(0.0f), Quat::identity);
    });
    engine.Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();
    // The soldiers hold their fire: the measurement is the player's shots alone.
    GlobalConstant::isGameOver = true;
    FPSPlayer* player = rig->GetComponentInChildren<FPSPlayer>();
    player->invulnerable = true;
    for (int i = 0; i < 180; ++i) engine.Frame(kDt);
    auto& weapons = dynamic_cast<PlayerWeapons&>(*player->PlayerWeaponsComponent);
    weapons.StartSelect(kMachineGun);
    for (int i = 0; i < 90; ++i) engine.Frame(kDt);
    WeaponBehavior& gun = *weapons.CurrentWeaponBehaviorComponent;
    SmoothMouseLook& look = *player->MouseLookComponent;
    // Into the chests of the block, again before every magazine: its climb lifts the view.
    auto aim = [&] {
        look.recoilX = look.recoilY = 0.0f;
        look.SetView(0.0f, -3.0f);
        engine.Frame(kDt);
    };

    const int magazine = gun.bulletsPerClip;
    double best = 1e30, total = 0.0;
    long hits = 0;
    double damage = 0.0;
    for (int m = 0; m < kMagazines; ++m) {
        aim();
        gun.bulletsLeft = magazine;
        const double hpBefore = Sum(bodies);
        int confirmed = 0;
        const auto start = Clock::now();
        for (int shot = 0; shot < magazine; ++shot) {
            Sequence s = gun.FireOneShot();
            s.Step();
            confirmed += gun.hitCount;
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        best = std::min(best, us);
        total += us;
        hits += confirmed;
        damage += hpBefore - Sum(bodies);
    }

    // The same magazine through the trigger, frame by frame, against the frames without it.
    auto frames = [&](int n) {
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / n;
    };
    const double idle = frames(120);
    aim();
    gun.bulletsLeft = magazine;
    Input::SetButton("Fire", true);
    const int firingFrames = static_cast<int>(magazine * gun.fireRate / kDt);
    const double firing = frames(firingFrames);
    Input::SetButton("Fire", false);

    std::printf("weapons.shot_us = %.2f us\n", best / magazine);
    std::printf("weapons.shot_mean_us = %.2f us\n", total / kMagazines / magazine);
    std::printf("weapons.magazine_ms = %.3f ms\n", best / 1000.0);
    std::printf("weapons.magazine_rounds = %d rounds\n", magazine);
    std::printf("weapons.hits_per_magazine = %.1f hits\n", static_cast<double>(hits) / kMagazines);
    std::printf("weapons.damage_per_magazine = %.0f hp\n", damage / kMagazines);
    std::printf("weapons.idle_frame_ms = %.3f ms\n", idle);
    std::printf("weapons.firing_frame_ms = %.3f ms\n", firing);
    engine.Shutdown();
    AudioDevice::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
