#include <cmath>

#include "RenderFixture.h"

namespace {
const glm::vec4 kRed{0.9f, 0.05f, 0.05f, 1.0f};
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

class SceneRenderTest : public RenderFixture {};

glm::vec3 SkyAt(const Camera& cam, float vx, float vy) {
    const float y = cam.ViewportPointToRay({vx, vy, 0}).direction.y;
    return y >= 0 ? glm::mix(RenderSettings::skyHorizonColor, RenderSettings::skyTopColor,
                             std::sqrt(y))
                  : glm::mix(RenderSettings::skyHorizonColor, RenderSettings::skyGroundColor,
                             std::min(1.0f, -y * 4.0f));
}

TEST_F(SceneRenderTest, lit_red_box_on_grey_plane_shows_red_centre_and_sky_corner) {
    Load([](Scene& s) {
        AddCamera(s, {0, 1.5f, -3}, {0, 0.5f, 2});
        AddSun(s);
        AddMesh(s, "Box", Mesh::Box(), kRed, {0, 0.5f, 2});
        AddMesh(s, "Ground", Mesh::Plane(), kGrey, {0, 0, 0});
    });
    Frames(1);
    const RgbaImage img = Draw();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    const glm::ivec4 centre = Rgba(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // The top corners look above the horizon: the sky gradient, untouched by the world.
    const Camera& cam = *Camera::main();
    EXPECT_TRUE(Near(Rgba(img, 0, 0), SkyAt(cam, 0.5f / kWidth, 1.0f - 0.5f / kHeight)));
    EXPECT_TRUE(
        Near(Rgba(img, kWidth - 1, 0), SkyAt(cam, 1.0f - 0.5f / kWidth, 1.0f - 0.5f / kHeight)));
    // The ground below the box is lit grey: ambient plus the sun, no red.
    const glm::ivec4 ground = Rgba(img, kWidth / 2, kHeight - 2);
    EXPECT_NEAR(ground.r, ground.g, 3);
    EXPECT_GT(ground.r, 100);
}

TEST_F(SceneRenderTest, the_sunlit_face_is_brighter_than_the_face_in_shade) {
    // Sun from the left: the box's -X face is lit, its +Z face (toward the camera) is
    // only grazed. Catches inverted normals and faces culled the wrong way round.
    Load([](Scene& s) {
        AddCamera(s, {-2.0f, 0.5f, -2.0f}, {0, 0.5f, 0});
        AddSun(s, {0, 90, 0});  // travelling along +X
        AddMesh(s, "Box", Mesh::Box(glm::vec3(1.5f)), glm::vec4(1.0f), {0, 0.5f, 0});
    });
    Frames(1);
    const RgbaImage img = Draw();
    // Seen from (-2, -2) the -X face is on the left, the -Z face on the right.
    const glm::ivec4 left = Rgba(img, kWidth / 2 - 15, kHeight / 2);
    const glm::ivec4 right = Rgba(img, kWidth / 2 + 15, kHeight / 2);
    EXPECT_GT(left.r, right.r + 60) << "lit " << left.r << " shaded " << right.r;
    EXPECT_TRUE(Near(right, RenderSettings::ambientLight, 4));
}

TEST_F(SceneRenderTest, far_surfaces_take_the_fog_colour) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.8f, 0.3f, 0.6f};
    RenderSettings::fogStartDistance = 5.0f;
    RenderSettings::fogEndDistance = 40.0f;
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 1, 0}, {0, 1, 1});
        cam.GetComponent<Camera>()->farClipPlane = 60.0f;
        AddSun(s);
        // A wall just inside the far plane, beyond the fog's end; a near box half-fogged.
        AddMesh(s, "Wall", Mesh::Box({200, 200, 1}), glm::vec4(0, 1, 0, 1), {0, 1, 59});
        AddMesh(s, "Near", Mesh::Box(glm::vec3(2.0f)), glm::vec4(0, 0, 1, 1), {0, 1, 22.5f});
    });
    Frames(1);
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(Rgba(img, 4, kHeight / 2), RenderSettings::fogColor, 2));
    const glm::ivec4 near = Rgba(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(near.b, near.g + 40);  // the box's blue still shows through
    EXPECT_GT(near.r, 60);           // and the fog's red is mixed in
}

TEST_F(SceneRenderTest, world_to_viewport_point_lands_on_the_drawn_object) {
    const glm::vec3 target{1.3f, 0.6f, 6.0f};
    Load([&](Scene& s) {
        AddCamera(s, {0.2f, 1.0f, -1.0f}, {0.4f, 0.8f, 5.0f});
        GameObject& marker =
            AddMesh(s, "Marker", Mesh::Sphere(0.15f), glm::vec4(1, 1, 0, 1), target);
        marker.GetComponent<MeshRenderer>()->material().SetUnlit(true);
        s.CreateGameObject("Backdrop")
            .AddComponent<MeshRenderer>(
                Mesh::Box({50, 50, 1}),
                std::make_shared<Material>("Backdrop", glm::vec4(0, 0, 0, 1)));
        s.Find("Backdrop")->transform().SetPosition({0, 0, 20});
    });
    Frames(1);
    const glm::vec3 v = Camera::main()->WorldToViewportPoint(target);
    ASSERT_GT(v.z, 0.0f);
    const RgbaImage img = Draw();
    const int px = static_cast<int>(v.x * kWidth);
    const int py = static_cast<int>((1.0f - v.y) * kHeight);  // image rows run top-down
    const glm::ivec4 c = Rgba(img, px, py);
    EXPECT_TRUE(Near(c, {1, 1, 0}, 2));
}
}  // namespace
