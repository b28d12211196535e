#pragma once
// A headless arena for the soldiers: the real engine with physics, navigation and animation, a
// 60 m square floor (a static collider and its baked navmesh), optional walls, the NPC Manager
// and object pool, and a bare player (a "Player"-tagged capsule on layer 11) when a test asks
// for one. Frames run at 60 per second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/DataFolder.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/mission/content/LevelData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/npc/NpcTemplates.h"

struct Wall {
    glm::vec3 center;
    glm::vec3 size;  // full extents, m
};

class NpcFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kHalf = 30.0f;  // m: the floor runs from -kHalf to +kHalf

    void SetUp() override {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        Random::InitState(7);
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-npc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataFolder::SetOverride(folder_);
        RegisterNpcTemplates();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Loads the arena with these walls; `build` adds more while the scene is being built.
    Scene& Arena(std::vector<Wall> walls = {}, std::function<void(Scene&)> build = {}) {
        Engine& engine = Engine::Get();
        const EngineOptions options{.headless = true};
        engine.AddModule(CreatePhysicsModule(options));
        engine.AddModule(CreateNavModule(options));
        engine.AddModule(CreateAnimModule(options));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Arena", 0, [walls, build](Scene& scene) {
            NavMeshBuildInput nav;
            nav.cacheName = "npc-arena";
            nav.AddQuad(-kHalf, -kHalf, kHalf, kHalf, 0.0f);
            GameObject& floor = scene.CreateGameObject("Floor");
            floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<BoxCollider>(glm::vec3(2 * kHalf, 1.0f, 2 * kHalf));
            for (size_t i = 0; i < walls.size(); ++i) {
                GameObject& w = scene.CreateGameObject("Wall " + std::to_string(i));
                w.transform().SetPosition(walls[i].center);
                w.AddComponent<BoxCollider>(walls[i].size);
                nav.AddBox({walls[i].center, walls[i].size * 0.5f});
            }
            NavMesh::For(scene).Build(nav, NavMeshSettings{});
            EnsureNpcManager(scene);
            if (build) build(scene);
        });
        engine.Connect();
        sm.LoadScene("Arena");
        sm.SwitchIfPending();
        scene = sm.active();
        registry = NPCRegistry::Find();
        return *scene;
    }

    // A soldier of `kind` standing at `at` facing `heading` degrees (0: +Z).
    AI& Soldier(const std::string& kind, const glm::vec3& at, int faction = 2, float heading = 0.0f,
                std::function<void(AI&)> configure = {}) {
        EnemyPlacement e;
        e.kind = kind;
        e.faction = faction;
        e.position = at;
        e.heading = heading;
        scene->BeginBatch();
        GameObject* go = SpawnNpc(*scene, e);
        EXPECT_NE(go, nullptr);
        AI& ai = *go->GetComponent<AI>();
        if (configure) configure(ai);
        scene->EndBatch();
        return ai;
    }
    AI& Partner(const glm::vec3& at, float heading = 0.0f) {
        PartnerPlacement p;
        p.position = at;
        p.heading = heading;
        GameObject* go = SpawnNpc(*scene, p);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<AI>();
    }

    // The bare player: a capsule 2 m tall whose object sits at its centre (feet 1 m below), and
    // a weapon root with one drawn weapon whose firing clock the tests set.
    GameObject& Player(const glm::vec3& feet) {
        scene->BeginBatch();
        GameObject& p = scene->CreateGameObject("Player");
        p.SetTag("Player");
        p.SetLayer(11);
        p.transform().SetPosition(feet + glm::vec3(0.0f, 1.0f, 0.0f));
        p.AddComponent<CapsuleCollider>(0.4f, 2.0f);
        GameObject& weapons = scene->CreateGameObject("Weapons", &p.transform());
        PlayerWeapons& pw = weapons.AddComponent<PlayerWeapons>();
        GameObject& gun = scene->CreateGameObject("Gun", &weapons.transform());
        weapon = &gun.AddComponent<WeaponBehavior>();
        weapon->haveWeapon = true;
        scene->EndBatch();
        pw.CurrentWeaponBehaviorComponent = weapon;
        player = &p;
        return p;
    }
    void PlaceFeet(GameObject& p, const glm::vec3& feet) {
        p.transform().SetPosition(feet + glm::vec3(0.0f, 1.0f, 0.0f));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        const int limit = static_cast<int>(limitSeconds / kDt);
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Engine::Get().Frame(kDt);
        }
        return done();
    }
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    Scene* scene = nullptr;
    NPCRegistry* registry = nullptr;
    GameObject* player = nullptr;
    WeaponBehavior* weapon = nullptr;
    std::filesystem::path folder_;
};
