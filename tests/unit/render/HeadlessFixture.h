#pragma once
// The render module as a headless run has it: no window, the null renderer, and every
// component (cameras, particles, decals) still working.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"

class HeadlessFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        QualitySettings::SetQualityLevel(2);
        EngineOptions options;
        options.headless = true;
        Engine::Get().AddModule(CreateRenderModule(options));
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
    }
    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        return *sm.active();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
};
