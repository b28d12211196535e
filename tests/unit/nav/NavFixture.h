#pragma once
// Runs the real engine with the nav module on a scene built by the test, in a fresh data folder
// (so every test bakes and caches on its own), with a fixed 50 Hz frame step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/platform/DataFolder.h"

class NavFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        Time::Reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-nav-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataFolder::SetOverride(folder_);
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Scene& Load(std::function<void(Scene&)> build = [](Scene&) {}) {
        Engine::Get().AddModule(CreateNavModule(EngineOptions{.headless = true}));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Nav", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Nav");
        sm.SwitchIfPending();
        return *sm.active();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
    }
    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Engine::Get().Frame(kDt);
        }
        return done();
    }

    // A flat square floor from -half to +half on x and z at height 0.
    static NavMeshBuildInput Floor(float half = 20.0f) {
        NavMeshBuildInput in;
        in.AddQuad(-half, -half, half, half, 0.0f);
        in.cacheName = "test-level";
        return in;
    }
    // The floor with a wall 1 m thick and 2 m high across x = 0, from z = -6 to z = 6.
    static NavMeshBuildInput FloorWithWall() {
        NavMeshBuildInput in = Floor();
        in.AddBox({{0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 6.0f}});
        return in;
    }

    std::filesystem::path folder_;
};
