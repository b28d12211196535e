#pragma once
// Runs the real player rig with its weapons headless: the engine with UI, physics, navigation
// and animation, a 60 m floor with its navmesh, the NPC Manager and object pool, saved progress
// in a fresh store (the bought-gun list and selected gun the test asks for), the "Player"
// template filled from data/weapons.json, and input fed by name at the start of each frame.
// Frames run at 60 per second unless a test says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/GameObject.h"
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
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiModule.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/npc/NpcTemplates.h"
#include "scenes/player/PlayerTemplates.h"
#include "scenes/weapons/WeaponTemplates.h"

// Applies the test's input changes at the start of a frame, after the UI module has settled
// the frame's input, so presses and releases belong to that frame.
class WeaponInput : public EngineModule {
  public:
    const char* name() const override { return "weapon test input"; }
    void PollEvents() override {
        while (!queue.empty()) {
            queue.front()();
            queue.pop_front();
        }
    }
    std::deque<std::function<void()>> queue;
};

struct Loadout {
    std::vector<int> bought{0, 1, 2, 3, 4, 5, 6, 7};  // store item numbers
    int currentGun = 1;                               // slot drawn at the start
};

class WeaponFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kHalf = 30.0f;  // m: the floor runs from -kHalf to +kHalf

    void SetUp() override {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        Input::Reset();
        Random::InitState(7);
        AudioDevice::OpenSilent();
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-wpn-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataFolder::SetOverride(folder_);
        ASSERT_TRUE(PrefsStore::Get().Open(folder_ / "prefs.db"));
        Templates::Clear();
        RegisterPlayerTemplates();
        RegisterNpcTemplates();
        RegisterWeaponTemplates();
        const EngineOptions options{.headless = true};
        Engine& engine = Engine::Get();
        engine.AddModule(CreateUiModule(options));
        engine.AddModule(CreatePhysicsModule(options));
        engine.AddModule(CreateNavModule(options));
        engine.AddModule(CreateAnimModule(options));
        input_ = &engine.AddModule(std::make_unique<WeaponInput>());
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Templates::Clear();
        AudioDevice::Close();
        Input::Reset();
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        PrefsStore::Get().Close();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The floor, whatever `extra` adds, and (unless `withPlayer` is false) the player's feet at
    // `feet` facing +Z; then the first 2.5 s in which a level loads and nothing switches.
    Scene& Load(Loadout loadout = {}, std::function<void(Scene&)> extra = {},
                glm::vec3 feet = {0, 0, 0}, bool withPlayer = true) {
        GameData saved;
        saved.SetPurchasedItemList(loadout.bought);
        saved.SetCurrentGunIndex(loadout.currentGun);
        SceneManager& sm = SceneManager::Get();
        sm.Register("WeaponTest", 0, [=, this](Scene& scene) {
            NavMeshBuildInput nav;
            nav.cacheName = "weapon-arena";
            nav.AddQuad(-kHalf, -kHalf, kHalf, kHalf, 0.0f);
            GameObject& floor = scene.CreateGameObject("Floor");
            floor.SetLayer(10);
            floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<BoxCollider>(glm::vec3(2 * kHalf, 1.0f, 2 * kHalf));
            NavMesh::For(scene).Build(nav, NavMeshSettings{});
            scene.CreateGameObject("GameData").AddComponent<GameData>();
            EnsureNpcManager(scene);
            if (extra) extra(scene);
            if (withPlayer) rig_ = Templates::Instantiate(scene, "Player", feet, Quat::identity);
        });
        Engine::Get().Connect();
        sm.LoadScene("WeaponTest");
        sm.SwitchIfPending();
        scene = sm.active();
        if (withPlayer) {
            player = rig_ ? rig_->GetComponentInChildren<FPSPlayer>() : nullptr;
            EXPECT_NE(player, nullptr);
        }
        Frames(1);
        if (player) weapons = dynamic_cast<PlayerWeapons*>(player->PlayerWeaponsComponent);
        Seconds(2.5f);
        return *scene;
    }

    static GameObject& Box(Scene& s, const std::string& name, glm::vec3 center, glm::vec3 size,
                           const std::string& tag = "Untagged", int layer = 10) {
        GameObject& box = s.CreateGameObject(name);
        box.transform().SetPosition(center);
        box.SetTag(tag);
        box.SetLayer(layer);
        box.AddComponent<BoxCollider>(size);
        return box;
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    void Seconds(float s, float dt = kFrame) { Frames(static_cast<int>(std::lround(s / dt)), dt); }
    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    void Hold(const std::string& button, bool down = true) {
        input_->queue.push_back([button, down] { Input::SetButton(button, down); });
    }
    void Release(const std::string& button) { Hold(button, false); }
    void Tap(const std::string& button) {
        Hold(button);
        Frames(1);
        Release(button);
        Frames(1);
    }

    WeaponBehavior& drawn() { return *weapons->CurrentWeaponBehaviorComponent; }
    WeaponBehavior& slot(int n) { return *weapons->Slot(n); }
    // Draws slot n and waits out the switch and the weapon's ready time.
    void Draw(int n) {
        weapons->StartSelect(n);
        Seconds(PlayerWeapons::kSwitchWindow + slot(n).readyTime + 0.1f);
        ASSERT_EQ(weapons->currentWeapon, n);
    }

    Scene* scene = nullptr;
    FPSPlayer* player = nullptr;
    PlayerWeapons* weapons = nullptr;

  private:
    WeaponInput* input_ = nullptr;
    GameObject* rig_ = nullptr;
    std::filesystem::path folder_;
};
