#pragma once
// Renders real frames offscreen (SDL's offscreen driver, EGL, Mesa here) at a small size and
// reads the pixels back. Where no GL context can be made the test is reported as skipped; a
// context whose programs fail to build is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/Screenshot.h"

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Time::Reset();
        RenderSettings::Reset();
        ScreenFade::SetColor(glm::vec4(0.0f));
        QualitySettings::SetQualityLevel(1);
        EngineOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        const bool contextMade =
            Engine::Get().AddModule(std::make_unique<RenderModule>(options)).window() != nullptr;
        // A context without a renderer means our own GL programs failed to build: that is a
        // fault to report, not a machine that cannot draw.
        if (contextMade && Renderer::Get().isNull()) FAIL() << "the GL programs do not build";
        if (Renderer::Get().isNull()) GTEST_SKIP() << "no OpenGL ES 3 context can be made here";
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
        RenderSettings::Reset();
        ScreenFade::SetColor(glm::vec4(0.0f));
    }

    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Render", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Render");
        sm.SwitchIfPending();
        return *sm.active();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    // Draws the active scene once more and reads it back (rows top first).
    RgbaImage Draw() {
        Renderer& r = Renderer::Get();
        r.RenderFrame(*SceneManager::Get().active());
        RgbaImage image;
        EXPECT_TRUE(r.ReadPixels(image));
        if (const char* dir = std::getenv("RENDER_TEST_DUMP"))
            Screenshot::Write(image,
                              std::string(dir) + "/" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  ".png");
        return image;
    }

    static GameObject& AddCamera(Scene& s, const glm::vec3& at, const glm::vec3& lookAt) {
        GameObject& go = s.CreateGameObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition(at);
        go.transform().LookAt(lookAt);
        go.AddComponent<Camera>();
        return go;
    }
    static GameObject& AddSun(Scene& s, const glm::vec3& eulerDegrees = {50, 30, 0}) {
        GameObject& go = s.CreateGameObject("Sun");
        go.transform().SetEulerAngles(eulerDegrees);
        go.AddComponent<Light>();
        return go;
    }
    static GameObject& AddMesh(Scene& s, const char* name, std::shared_ptr<Mesh> mesh,
                               const glm::vec4& color, const glm::vec3& at) {
        GameObject& go = s.CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(name, color));
        return go;
    }
    static glm::ivec4 Rgba(const RgbaImage& image, int x, int y) {
        return glm::ivec4(image.At(x, y));
    }
};

// Colours compared channel by channel within tolerance (0..255).
inline ::testing::AssertionResult Near(const glm::ivec4& got, const glm::vec3& want,
                                       int tolerance = 4) {
    const glm::ivec3 w(glm::round(glm::clamp(want, 0.0f, 1.0f) * 255.0f));
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - w[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << w.r
                   << ", " << w.g << ", " << w.b << ")";
    return ::testing::AssertionSuccess();
}
