#pragma once
// Runs frames of the real engine on a scene built by the test, with a fixed frame step.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
    }
    // Registers "Test" (index 0) and "Other" (index 1) and makes "Test" active.
    Scene& Load(
        std::function<void(Scene&)> build, std::function<void(Scene&)> other = [](Scene&) {}) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, std::move(build));
        sm.Register("Other", 1, std::move(other));
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        return *sm.active();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
};
