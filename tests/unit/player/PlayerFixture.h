#pragma once
// Runs the real player rig headless: the engine with its physics and UI modules, a level built
// by the test, the "Player" template, and input fed by name from inside each frame (as the
// console's `input` command does). Frames default to 60 per second.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiModule.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/IndicatorDamage.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/state/GlobalConstant.h"
#include "scenes/player/PlayerTemplates.h"

// Applies the test's input changes at the start of a frame, after the UI module has settled
// the frame's input, so presses and releases belong to that frame.
class ScriptedInput : public EngineModule {
  public:
    const char* name() const override { return "scripted input"; }
    void PollEvents() override {
        while (!queue.empty()) {
            queue.front()();
            queue.pop_front();
        }
    }
    std::deque<std::function<void()>> queue;
};

class PlayerFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame60 = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        Input::Reset();
        Random::InitState(7);
        AudioDevice::OpenSilent();
        Templates::Clear();
        RegisterPlayerTemplates();
        EngineOptions options;
        options.headless = true;
        Engine& engine = Engine::Get();
        engine.AddModule(CreateUiModule(options));
        engine.AddModule(CreatePhysicsModule(options));
        input_ = &engine.AddModule(std::make_unique<ScriptedInput>());
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Templates::Clear();
        AudioDevice::Close();
        Input::Reset();
        Time::Reset();
        GlobalConstant::ResetToDefaults();
    }

    // A level with flat ground (top at y = 0) plus whatever `extra` adds; the player's feet at
    // `feet`, facing +Z.
    Scene& Load(glm::vec3 feet = {0, 0, 0}, std::function<void(Scene&)> extra = {},
                std::string groundTag = "Untagged") {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, [=, this](Scene& scene) {
            Box(scene, "Ground", {0, -0.5f, 0}, {400, 1, 400}, {0, 0, 0}, groundTag);
            if (extra) extra(scene);
            rig_ = Templates::Instantiate(scene, "Player", feet, Quat::identity);
        });
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        player = rig_ ? rig_->GetComponentInChildren<FPSPlayer>() : nullptr;
        EXPECT_NE(player, nullptr);
        Frames(1);
        walker = player->FPSWalkerComponent;
        input = player->InputComponent;
        look = player->MouseLookComponent;
        return *sm.active();
    }

    static GameObject& Box(Scene& scene, const std::string& name, glm::vec3 center, glm::vec3 size,
                           glm::vec3 eulerDegrees = {0, 0, 0},
                           const std::string& tag = "Untagged") {
        GameObject& box = scene.CreateGameObject(name);
        box.transform().SetPosition(center);
        box.transform().SetRotation(Quat::Euler(eulerDegrees));
        box.SetTag(tag);
        box.AddComponent<BoxCollider>(size);
        return box;
    }

    void Frames(int n, float dt = kFrame60) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    void Seconds(float s, float dt = kFrame60) {
        Frames(static_cast<int>(std::lround(s / dt)), dt);
    }

    // Input changes, applied at the start of the next frame.
    void Hold(const std::string& button, bool down = true) {
        input_->queue.push_back([button, down] { Input::SetButton(button, down); });
    }
    void Release(const std::string& button) { Hold(button, false); }
    void Axis(const std::string& axis, float value) {
        input_->queue.push_back([axis, value] { Input::SetAxis(axis, value); });
    }
    // Presses for one frame.
    void Tap(const std::string& button) {
        Hold(button);
        Frames(1);
        Release(button);
        Frames(1);
    }

    WeaponBehavior& hands() {
        return *dynamic_cast<PlayerWeapons&>(*player->PlayerWeaponsComponent)
                    .CurrentWeaponBehaviorComponent;
    }
    glm::vec3 feet() const {
        return walker->transform().position() - glm::vec3(0, walker->capsuleHeight() * 0.5f, 0);
    }
    glm::vec3 velocity() const { return walker->RigidbodyComponent->velocity(); }
    float horizontalSpeed() const {
        glm::vec3 v = velocity();
        v.y = 0;
        return glm::length(v);
    }

    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    InputControl* input = nullptr;
    SmoothMouseLook* look = nullptr;

  private:
    ScriptedInput* input_ = nullptr;
    GameObject* rig_ = nullptr;
};
