/*
 * Resets the engine's process-wide state around each test and steps the engine by hand. A test
 * calls Load to start it, then mixes pointer or console input with Frames and reads the outcome
 * from Input or its own widgets.
 */
#pragma once
// A headless engine with the UI module and one scene built by the test. The screen is the
// 1280×720 reference unless a test changes it, so canvas units are pixels.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiModule.h"

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Screen::SetSize(1280, 720);
        Console::Get().Reset();
        Console::Get().SetEcho(false);
    }
    // Touch mode and screen size are static, so a test that changed them, say to 2400×1080, must
    // not leak them into the next.
    void TearDown() override {
        Engine::Get().Shutdown();
        Input::SetTouchMode(false);
        Screen::SetSize(1280, 720);
        Time::Reset();
    }
    // By the return, build has run and one frame has passed, so pointers it sets through captures
    // are usable.
    Scene& Load(std::function<void(Scene&)> build, bool touch = false) {
        EngineOptions options;
        options.headless = true;
        options.touch = touch;
        Engine::Get().AddModule(CreateUiModule(options));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        Frames(1);
        return *sm.active();
    }
    // The fixed step makes timing predictable: 6 frames are 0.1 s, so easing at 3 units per second
    // reaches 0.3.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
    }
    // Returns just the last line printed, or an empty string; clearing first keeps out an earlier
    // command's reply.
    std::string Run(const std::string& line) {
        Console::Get().ClearOutput();
        Console::Get().Execute(line);
        const auto& out = Console::Get().output();
        return out.empty() ? std::string() : out.back();
    }
    static void Down(int id, glm::vec2 at) { EventSystem::Get().PointerDown(id, at, true); }
    static void Move(int id, glm::vec2 at) { EventSystem::Get().PointerMove(id, at); }
    static void Up(int id, glm::vec2 at) { EventSystem::Get().PointerUp(id, at); }
};
