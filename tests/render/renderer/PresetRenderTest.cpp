#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

namespace {
class PresetRenderTest : public RenderFixture {};

TEST_F(PresetRenderTest, draw_distance_of_the_preset_decides_whether_far_objects_show) {
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 1, 0}, {0, 1, 1});
        cam.GetComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam.GetComponent<Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
        GameObject& far = AddMesh(s, "Far", Mesh::Box(glm::vec3(20.0f)), glm::vec4(1), {0, 1, 120});
        far.GetComponent<MeshRenderer>()->material().SetUnlit(true);
    });
    Frames(1);
    struct Case {
        int level;
        bool visible;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        QualitySettings::SetQualityLevel(c.level);
        const RgbaImage img = Draw();
        EXPECT_EQ(Rgba(img, kWidth / 2, kHeight / 2).r > 200, c.visible) << "level " << c.level;
    }
}

TEST_F(PresetRenderTest, low_shows_the_fog_colour_as_its_sky_and_fogs_out_what_its_distance_cuts) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.8f, 0.3f, 0.6f};
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 320.0f;
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 1, 0}, {0, 1, 1});
        cam.GetComponent<Camera>()->farClipPlane = 400.0f;
        // Just inside the low preset's 60 m.
        GameObject& wall =
            AddMesh(s, "Wall", Mesh::Box({10, 10, 1}), glm::vec4(0, 0, 1, 1), {0, 1, 58});
        wall.GetComponent<MeshRenderer>()->material().SetUnlit(true);
    });
    Frames(1);
    const glm::ivec2 up(kWidth / 2, 0), down(kWidth / 2, kHeight - 1),
        centre(kWidth / 2, kHeight / 2);
    QualitySettings::SetQualityLevel(1);
    RgbaImage img = Draw();
    // Medium: the gradient above and below the horizon, the wall short of the fog's 60 m start.
    EXPECT_LT(Rgba(img, up.x, up.y).r, 150);
    EXPECT_LT(Rgba(img, down.x, down.y).r, 150);
    EXPECT_GT(Rgba(img, centre.x, centre.y).b, 200);
    EXPECT_LT(Rgba(img, centre.x, centre.y).r, 40);
    QualitySettings::SetQualityLevel(0);
    img = Draw();
    // Low: the flat fog colour all round, and the fog closes in to 30-60 m, so the wall has
    // all but faded into it.
    EXPECT_TRUE(Near(Rgba(img, up.x, up.y), RenderSettings::fogColor, 2));
    EXPECT_TRUE(Near(Rgba(img, down.x, down.y), RenderSettings::fogColor, 2));
    EXPECT_TRUE(Near(Rgba(img, centre.x, centre.y), RenderSettings::fogColor, 24));
}

TEST_F(PresetRenderTest, only_the_high_preset_casts_the_sun_shadow) {
    Load([](Scene& s) {
        AddCamera(s, {0, 6, -0.01f}, {0, 0, 0});
        AddSun(s, {90, 0, 0});  // straight down
        AddMesh(s, "Ground", Mesh::Plane(), glm::vec4(1), {0, 0, 0});
        AddMesh(s, "Roof", Mesh::Box({1.5f, 0.2f, 1.5f}), glm::vec4(1), {1.5f, 2.0f, 0});
    });
    Frames(1);
    // The roof hangs to the camera's right, 2 m up; seen from 6 m, a strip of the ground in
    // its shadow (x from 0.75 to about 1.15) shows inside its near edge.
    const glm::vec3 shaded = {0.9f, 0.0f, 0.0f};
    const glm::vec3 v = Camera::main()->WorldToViewportPoint(shaded);
    const glm::ivec2 at(v.x * kWidth, (1.0f - v.y) * kHeight);
    QualitySettings::SetQualityLevel(1);
    const int lit = Draw().At(at.x, at.y).r;
    QualitySettings::SetQualityLevel(2);
    const RgbaImage img = Draw();
    EXPECT_LT(img.At(at.x, at.y).r, lit - 60)
        << "shadowed " << int(img.At(at.x, at.y).r) << " lit " << lit;
    // Open ground stays lit on the high preset.
    EXPECT_NEAR(img.At(kWidth / 2 - 40, kHeight / 2).r, lit, 3);
}

TEST_F(PresetRenderTest, particle_budget_and_resolution_follow_the_preset) {
    ParticleSystem* ps = nullptr;
    Load([&](Scene& s) {
        AddCamera(s, {0, 0, -5}, {0, 0, 0});
        GameObject& go = s.CreateGameObject("Sparks");
        ps = &go.AddComponent<ParticleSystem>();
        ps->emissionRate = 0;
        ps->startSpeed = 0;
        ps->startSize = 0.05f;
        ps->maxParticles = 10000;
    });
    QualitySettings::SetQualityLevel(0);
    ps->Emit(5000);
    EXPECT_EQ(ps->particleCount(), QualitySettings::Preset(0).particleBudget);
    Draw();
    EXPECT_EQ(Renderer::Get().stats().particles, QualitySettings::Preset(0).particleBudget);
    ps->Clear();
    QualitySettings::SetQualityLevel(2);
    ps->Emit(5000);
    EXPECT_EQ(ps->particleCount(), 5000);
    // Every preset draws the whole window.
    QualitySettings::SetQualityLevel(0);
    const RgbaImage img = Draw();
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
}
}  // namespace
