/*
 * Gives a test one live scene in which animators advance when the test steps frames. SetUp
 * registers the scene before connecting the engine and loading it, Spawn adds an animator to a new
 * object, and Frames runs the engine with a fixed step. TearDown shuts the engine down before the
 * next test builds its own.
 */
#pragma once
// A scene with the anim module plugged in, run frame by frame with a fixed step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

class AnimFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Engine::Get().AddModule(CreateAnimModule(EngineOptions{}));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, [](Scene&) {});
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        // Read after the switch, so the pointer names the scene just loaded.
        scene = sm.active();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
    }
    Animator& Spawn(std::shared_ptr<const AnimatorController> controller,
                    const char* name = "Soldier") {
        return scene->CreateGameObject(name).AddComponent<Animator>(std::move(controller));
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }

    Scene* scene = nullptr;
};
