#pragma once
// Runs the real menu scene headless, in this process, with the game's engine modules, console
// and scenes on the shipped data. Saved progress goes to a fresh folder per test, so each test
// starts as a fresh install unless it writes saved values before Open().
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("bl-menu-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AudioListener::volume = 1;
        QualitySettings::SetQualityLevel(0);
        Localization::Get().SetLanguage(Localization::kEnglish);
        ASSERT_TRUE(HeadlessGame::Start(folder_));
    }

    void TearDown() override {
        HeadlessGame::Stop();
        Localization::Get().SetLanguage(Localization::kEnglish);
        std::filesystem::remove_all(folder_);
    }

    // Loads the menu scene the way the start-up scene does and runs its first frame.
    void Open() {
        ASSERT_TRUE(SceneManager::Get().LoadScene(kMenuSceneName));
        SceneManager::Get().SwitchIfPending();
        Frames(1);
    }

    // Runs one console line; returns the last line it printed.
    std::string Run(const std::string& line) {
        Console& console = Console::Get();
        console.ClearOutput();
        console.Execute(line);
        return console.output().empty() ? std::string() : console.output().back();
    }
    // Presses a button by name as `press` does, then runs a frame.
    void Press(const std::string& name) {
        EXPECT_EQ(Run("press \"" + name + "\""), "pressed " + name);
        Frames(1);
    }
    // Runs a console line in the next frame's event phase, as a script does (input taps belong
    // to the frame they arrive in), and one more frame after it.
    void Script(const std::string& line) {
        Console::Get().RunScript({line});
        Frames(2);
    }
    std::string Get(const std::string& name) {
        auto value = Console::Get().GetVar(name);
        return value ? *value : "(unknown " + name + ")";
    }
    std::string Panel() { return Get("menu.panel"); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(kFrame);
    }

    Scene& scene() { return *SceneManager::Get().active(); }
    GameObject* Find(const std::string& name) { return scene().Find(name); }
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    template <typename T>
    T* Component() {
        return scene().FindObjectOfType<T>(true);
    }
    // The text shown by the active object `name` (first Text on it or its children).
    std::string TextOf(const std::string& name) {
        GameObject* go = Find(name);
        Text* t = go ? go->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }
    bool Interactable(const std::string& name) {
        GameObject* go = scene().Find(name);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        return b && b->interactable();
    }
    // Whether the last sound started was the click (or the mission start sound).
    static uint64_t SoundsStarted() { return AudioSource::startCount(); }

    PrefsStore& prefs() { return PrefsStore::Get(); }

    std::filesystem::path folder_;
};
