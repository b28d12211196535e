#pragma once
// The whole game headless in the test process (HeadlessGame) on a fresh folder per test, with
// the helpers every game-level fixture drives it by: console lines, `get` values, fixed frames
// and the active scene. The fixture starts the game itself (HeadlessGame::Start on folder_), so
// it can write settings or content first; TearDown stops it and forgets the test's content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/mission/GamePlay.h"
#include "game/mission/MissionContent.h"
#include "game/mission/content/LevelCatalog.h"
#include "support/HeadlessGame.h"

class GameFixture : public ::testing::Test {
  protected:
    // prefix names the fixture in the temporary folder's name ("bl-mission-").
    explicit GameFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix_ + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "content" / "levels");
        AudioListener::volume = 1;
    }

    void TearDown() override {
        HeadlessGame::Stop();
        LevelCatalog::SetDataFolderOverride({});
        MissionContent::Reload();
        std::filesystem::remove_all(folder_);
    }

    // Points the mission at folder_/content, after the test wrote its levels there.
    void UseContent() {
        LevelCatalog::SetDataFolderOverride(folder_ / "content");
        MissionContent::Reload();
    }

    // Starts `level` the way the console does and runs `frames` frames. The player cannot be
    // hurt, so the soldiers' fire never ends a mission a test did not mean to end.
    void StartLevel(int level, int frames) {
        Run("level " + std::to_string(level));
        SceneManager::Get().SwitchIfPending();
        Frames(frames);
        ASSERT_NE(controller(), nullptr);
        ASSERT_EQ(Run("god"), "god = true");
    }

    // Runs one console line; returns the last line it printed.
    std::string Run(const std::string& line) {
        Console& console = Console::Get();
        console.ClearOutput();
        console.Execute(line);
        return console.output().empty() ? std::string() : console.output().back();
    }
    std::string Get(const std::string& name) {
        auto value = Console::Get().GetVar(name);
        return value ? *value : "(unknown " + name + ")";
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(kFrame);
    }
    // Runs frames for `seconds` of unscaled time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Runs frames until `done` or `seconds` have passed; false when it never happened.
    template <typename Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Engine::Get().Frame(kFrame);
        }
        return done();
    }

    Scene& scene() { return *SceneManager::Get().active(); }
    GamePlay* controller() { return scene().FindObjectOfType<GamePlay>(true); }
    bool Shown(const GameObject* panel) { return panel && panel->activeInHierarchy(); }

    std::filesystem::path folder_;

  private:
    std::string prefix_;
};
