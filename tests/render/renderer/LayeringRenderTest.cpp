// What is drawn over what: the weapon camera over the world, transparent over opaque,
// particles, the fade, and the UI over everything.
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/Console.h"
#include "engine/render/ParticleSystem.h"

namespace {
constexpr int kWeaponLayer = 8;

class LayeringRenderTest : public RenderFixture {
  protected:
    static GameObject& Unlit(Scene& s, const char* name, std::shared_ptr<Mesh> mesh,
                             glm::vec4 color, glm::vec3 at) {
        GameObject& go = AddMesh(s, name, std::move(mesh), color, at);
        go.GetComponent<MeshRenderer>()->material().SetUnlit(true);
        return go;
    }
};

TEST_F(LayeringRenderTest, weapon_camera_draws_its_layer_over_the_world_with_its_own_fov) {
    Load([](Scene& s) {
        GameObject& main = AddCamera(s, {0, 1, 0}, {0, 1, 1});
        main.GetComponent<Camera>()->cullingMask = ~(1u << kWeaponLayer);
        GameObject& weaponCam = s.CreateGameObject("Weapon Camera", &main.transform());
        Camera& wc = weaponCam.AddComponent<Camera>();
        wc.depth = 1;
        wc.clearFlags = CameraClearFlags::Depth;
        wc.cullingMask = 1u << kWeaponLayer;
        wc.fieldOfView = 30;
        // The wall is nearer than the gun: only a cleared depth buffer lets the gun show.
        Unlit(s, "Wall", Mesh::Box({10, 10, 0.1f}), glm::vec4(0, 1, 0, 1), {0, 1, 0.8f});
        GameObject& gun =
            Unlit(s, "Gun", Mesh::Box(glm::vec3(0.2f)), glm::vec4(1, 0, 0, 1), {0.25f, 1, 1.5f});
        gun.SetLayer(kWeaponLayer);
    });
    Frames(1);
    const RgbaImage img = Draw();
    // 0.25 m right at 1.5 m is inside a 30° view's right half, outside the main camera's
    // projection of it: where it lands proves which camera drew it.
    const Camera* weapon =
        SceneManager::Get().active()->Find("Weapon Camera")->GetComponent<Camera>();
    const glm::vec3 v = weapon->WorldToViewportPoint({0.25f, 1, 1.5f});
    EXPECT_TRUE(Near(Rgba(img, int(v.x * kWidth), int((1 - v.y) * kHeight)), {1, 0, 0}, 2));
    EXPECT_TRUE(Near(Rgba(img, 5, 5), {0, 1, 0}, 2));
    const glm::vec3 m = Camera::main()->WorldToViewportPoint({0.25f, 1, 1.5f});
    EXPECT_TRUE(Near(Rgba(img, int(m.x * kWidth), int((1 - m.y) * kHeight)), {0, 1, 0}, 2));
}

TEST_F(LayeringRenderTest, transparent_surface_blends_over_the_opaque_one_behind_it) {
    Load([](Scene& s) {
        AddCamera(s, {0, 0, -3}, {0, 0, 0});
        // Made first, so only sorting puts it after the box.
        GameObject& glass =
            Unlit(s, "Glass", Mesh::Box({4, 4, 0.01f}), glm::vec4(1, 0, 0, 0.5f), {0, 0, -1});
        glass.GetComponent<MeshRenderer>()->material().SetTransparent(true);
        Unlit(s, "Box", Mesh::Box({10, 10, 1}), glm::vec4(0, 0, 1, 1), {0, 0, 1});
    });
    Frames(1);
    EXPECT_TRUE(Near(Rgba(Draw(), kWidth / 2, kHeight / 2), {0.5f, 0, 0.5f}, 3));
}

TEST_F(LayeringRenderTest, repeated_meshes_share_one_instanced_draw_with_their_own_colours) {
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 0, -12}, {0, 0, 0});
        cam.GetComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        auto mesh = Mesh::Box(glm::vec3(0.8f));
        auto shared = std::make_shared<Material>("Crate");
        shared->SetUnlit(true);
        for (int i = 0; i < 100; ++i) {
            GameObject& go = s.CreateGameObject("Crate");
            go.transform().SetPosition({(i % 10) - 4.5f, (i / 10) - 4.5f, 0});
            auto& r = go.AddComponent<MeshRenderer>(mesh, shared);
            if (i == 55) r.material().SetColor({1, 0, 1, 1});  // its own copy, same draw state
        }
    });
    Frames(1);
    const RgbaImage img = Draw();
    EXPECT_EQ(Renderer::Get().stats().drawCalls, 1);
    EXPECT_EQ(Renderer::Get().stats().instances, 100);
    EXPECT_EQ(Renderer::Get().stats().triangles, 100 * 12);
    const glm::vec3 v = Camera::main()->WorldToViewportPoint({0.5f, 0.5f, 0});
    EXPECT_TRUE(Near(Rgba(img, int(v.x * kWidth), int((1 - v.y) * kHeight)), {1, 0, 1}, 2));
    EXPECT_TRUE(Near(Rgba(img, kWidth / 2 - 4, kHeight / 2 - 4), {1, 1, 1}, 2));
}

TEST_F(LayeringRenderTest, particles_show_where_they_are_emitted) {
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 0, -3}, {0, 0, 0});
        cam.GetComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam.GetComponent<Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
        ParticleSystem& ps = s.CreateGameObject("Flash").AddComponent<ParticleSystem>();
        ps.emissionRate = 0;
        ps.startSpeed = 0;
        ps.startSize = 1.0f;
        ps.startColor = {1, 0.8f, 0.2f, 1};
    });
    Frames(1);
    EXPECT_TRUE(Near(Rgba(Draw(), kWidth / 2, kHeight / 2), {0, 0, 0}, 1));
    ParticleSystem* ps = SceneManager::Get().FindObjectOfType<ParticleSystem>();
    ps->Emit(20);
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(Rgba(img, kWidth / 2, kHeight / 2), {1, 0.8f, 0.2f}, 3));
    EXPECT_TRUE(Near(Rgba(img, 2, 2), {0, 0, 0}, 1));
}

// Systems in a row that blend alike share one draw, in their order; an additive one between
// others is a draw of its own. A stretched particle lies along its flight, as thin as its size.
TEST_F(LayeringRenderTest,
       systems_that_blend_alike_share_a_draw_and_streaks_lie_along_their_flight) {
    auto system = [](Scene& s, const char* name, glm::vec3 at,
                     glm::vec4 colour) -> ParticleSystem& {
        GameObject& go = s.CreateGameObject(name);
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles({0, 90, 0});  // emits along +X
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.emissionRate = 0;
        ps.startSpeed = 0.01f;
        ps.shapeAngle = 0;
        ps.startSize = 0.2f;
        ps.startLifetime = 100;
        ps.startColor = colour;
        ps.simulationSpace = ParticleSpace::World;
        return ps;
    };
    Load([&](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 0, -3}, {0, 0, 0});
        cam.GetComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam.GetComponent<Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
        ParticleSystem& streak = system(s, "Streak", {0, 0, 0}, {1, 0, 0, 1});
        streak.renderMode = ParticleRenderMode::Stretched;  // 0.2 × 0.8 m
        system(s, "Puff", {0, 0.7f, 0}, {0, 1, 0, 1});
        ParticleSystem& flash = system(s, "Flash", {0, -0.7f, 0}, {0, 0, 1, 1});
        flash.material = std::make_shared<Material>("Flash");
        flash.material->SetAdditive(true);
        system(s, "Puff", {-0.7f, 0.7f, 0}, {0, 1, 0, 1});
    });
    Frames(1);
    for (ParticleSystem* ps : SceneManager::Get().FindObjectsOfType<ParticleSystem>()) ps->Emit(1);
    const RgbaImage img = Draw();
    EXPECT_EQ(Renderer::Get().stats().drawCalls, 3);  // streak and puff, flash, puff
    EXPECT_EQ(Renderer::Get().stats().particles, 4);
    auto at = [&](glm::vec3 p) {
        const glm::vec3 v = Camera::main()->WorldToViewportPoint(p);
        return Rgba(img, int(v.x * kWidth), int((1 - v.y) * kHeight));
    };
    EXPECT_GT(at({0.2f, 0, 0}).r, 200);  // along the flight, inside the streak's length
    EXPECT_GT(at({-0.2f, 0, 0}).r, 200);
    EXPECT_TRUE(Near(at({0, 0.2f, 0}), {0, 0, 0}, 1));  // across it, past its width
    EXPECT_GT(at({0, 0.7f, 0}).g, 200);
    EXPECT_GT(at({-0.7f, 0.7f, 0}).g, 200);
    EXPECT_GT(at({0, -0.7f, 0}).b, 200);
}

TEST_F(LayeringRenderTest, ui_batch_draws_over_the_fade_once_and_textures_update) {
    Load([](Scene& s) {
        Unlit(s, "Wall", Mesh::Box({50, 50, 1}), glm::vec4(0, 0, 1, 1), {0, 1, 5});
        AddCamera(s, {0, 1, 0}, {0, 1, 1});
    });
    Frames(1);
    Renderer& r = Renderer::Get();
    const uint8_t green[4] = {0, 255, 0, 255};
    const TextureId tex = r.CreateTexture(1, 1, green);
    ASSERT_NE(tex, 0u);
    auto quad = [&](float x, float y, float w, float h, TextureId t, glm::ivec4 clip) {
        UiBatch b;
        const glm::vec4 white(1);
        b.vertices = {{{x, y}, {0, 0}, white},
                      {{x + w, y}, {1, 0}, white},
                      {{x + w, y + h}, {1, 1}, white},
                      {{x, y + h}, {0, 1}, white}};
        b.indices = {0, 1, 2, 0, 2, 3};
        b.commands = {{t, 0, 6, clip}};
        return b;
    };
    ScreenFade::SetColor({0, 0, 0, 1});
    r.SubmitUi(quad(10, 10, 40, 20, tex, {0, 0, 0, 0}));
    // A second submitter in the same frame; clipped to its left half.
    r.SubmitUi(quad(100, 60, 40, 40, 0, {100, 60, 20, 40}));
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(Rgba(img, 30, 20), {0, 1, 0}, 1));   // top-left origin, in pixels
    EXPECT_TRUE(Near(Rgba(img, 110, 80), {1, 1, 1}, 1));  // inside the clip
    EXPECT_TRUE(Near(Rgba(img, 130, 80), {0, 0, 0}, 1));  // clipped away: the fade shows
    EXPECT_TRUE(Near(Rgba(img, 80, 110), {0, 0, 0}, 1));  // the world under a full fade

    const uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    r.UpdateTexture(tex, 2, 2, red);
    ScreenFade::SetColor({0, 0, 0, 0});
    r.SubmitUi(quad(10, 10, 40, 20, tex, {0, 0, 0, 0}));
    img = Draw();
    EXPECT_TRUE(Near(Rgba(img, 30, 20), {1, 0, 0}, 1));
    // Nothing submitted: last frame's UI is gone.
    img = Draw();
    EXPECT_TRUE(Near(Rgba(img, 30, 20), {0, 0, 1}, 1));
    r.DestroyTexture(tex);
}

TEST_F(LayeringRenderTest, screenshot_command_writes_the_next_frame_as_png) {
    Load([](Scene& s) {
        Unlit(s, "Wall", Mesh::Box({50, 50, 1}), glm::vec4(1, 0, 0, 1), {0, 1, 5});
        AddCamera(s, {0, 1, 0}, {0, 1, 1});
    });
    const std::string path =
        (std::filesystem::temp_directory_path() / "breachline-render-shot.png").string();
    std::remove(path.c_str());
    Console::Get().SetEcho(false);
    Console::Get().Execute("screenshot " + path);
    Frames(1);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 0);
    stbi_image_free(data);
    std::remove(path.c_str());
    // A path that cannot be written is reported, and the game goes on.
    Console::Get().ClearOutput();
    Console::Get().Execute("screenshot /nonexistent-dir/shot.png");
    Frames(1);
    EXPECT_EQ(Console::Get().output().back(), "screenshot /nonexistent-dir/shot.png: not written");
    Console::Get().Reset();
    Console::Get().SetEcho(true);
}
}  // namespace
