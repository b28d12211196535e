/*
 * Checks the camera's conversions between world, viewport and screen space, and how the main
 * camera is chosen, on the 1280 x 720 screen of a headless run. Each test starts with a single
 * untagged camera in a fresh scene and changes its transform or fields directly. No frame is run
 * in between, so the conversions have to use the values as they stand at the call.
 */
#include <cmath>

#include "HeadlessFixture.h"
#include "engine/core/Maths.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace {
class CameraTest : public HeadlessFixture {
  protected:
    Camera* cam = nullptr;
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The base set-up must come first, because it adds the render module that Load then
        // connects. Load runs this builder before it returns, so cam is set when a test body
        // starts.
        Load([this](Scene& s) { cam = &s.CreateGameObject("Cam").AddComponent<Camera>(); });
    }
};

TEST_F(CameraTest, headless_run_has_no_window_and_a_null_renderer) {
    EXPECT_EQ(Window::Main(), nullptr);
    EXPECT_TRUE(Renderer::Get().isNull());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Camera::main(), cam);  // untagged, but the only one
}

TEST_F(CameraTest, world_to_viewport_point_for_known_points) {
    // At depth d the view reaches d * t above the centre and d * t * a to its side. At depth 10
    // that is about 5.77 up and 10.26 across, which the cases use to land exactly on edges.
    const float t = std::tan(glm::radians(30.0f));  // half of the default 60° vertical view
    const float a = 1280.0f / 720.0f;
    struct Case {
        const char* what;
        glm::vec3 cameraAt, cameraEuler, world, viewport;
    };
    // Viewport z is the distance along the view direction, not world z: the moved camera at z = -3
    // sees a point at z = 1 at depth 4. In the last case, 1 unit right at depth 10 is 1 / (20 * t
    // * a) of the width, giving x of about 0.549.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t, 10}, {0.5f, 1.0f, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-10 * t * a, -10 * t, 10}, {0, 0, 10}},
        {"right of a moved camera", {5, 2, -3}, {0, 0, 0}, {5 + 4 * t * a, 2, 1}, {1, 0.5f, 4}},
        {"behind: negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {0.5f, 0.5f, -5}},
        {"yawed right looks along +X", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {0.5f, 0.5f, 10}},
        {"pitched down looks below", {0, 0, 0}, {90, 0, 0}, {0, -3, 0}, {0.5f, 0.5f, 3}},
        {"left-handed: +X is screen right",
         {0, 0, 0},
         {0, 0, 0},
         {1, 0, 10},
         {0.5f + 0.05f / (t * a), 0.5f, 10}},
    };
    for (const Case& c : cases) {
        cam->transform().SetPosition(c.cameraAt);
        cam->transform().SetEulerAngles(c.cameraEuler);
        const glm::vec3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f) << c.what;
    }
}

TEST_F(CameraTest, rays_through_viewport_and_screen_points_come_back_to_the_same_point) {
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({20, -35, 0});
    cam->fieldOfView = 75;
    for (glm::vec2 p : {glm::vec2(0.5f, 0.5f), glm::vec2(0.1f, 0.9f), glm::vec2(1, 0)}) {
        const Ray r = cam->ViewportPointToRay({p, 0});
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // Rays start on the near plane rather than at the camera's position.
        EXPECT_NEAR(cam->WorldToViewportPoint(r.origin).z, cam->nearClipPlane, 1e-4f);
        const glm::vec3 v = cam->WorldToViewportPoint(r.GetPoint(25.0f));
        EXPECT_NEAR(v.x, p.x, 1e-4f);
        EXPECT_NEAR(v.y, p.y, 1e-4f);
        // The screen is the same picture in pixels, origin bottom-left.
        const Ray s = cam->ScreenPointToRay({p.x * 1280, p.y * 720, 0});
        EXPECT_NEAR(glm::distance(s.direction, r.direction), 0.0f, 1e-5f);
    }
    const glm::vec3 world = cam->ViewportToWorldPoint({0.25f, 0.75f, 12});
    const glm::vec3 back = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(back.x, 0.25f, 1e-4f);
    EXPECT_NEAR(back.y, 0.75f, 1e-4f);
    EXPECT_NEAR(back.z, 12.0f, 1e-3f);
    // The same point in pixels: 0.25 * 1280 = 320 and 0.75 * 720 = 540.
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 320.0f, 0.05f);
    EXPECT_NEAR(screen.y, 540.0f, 0.05f);
}

TEST_F(CameraTest, a_camera_rect_maps_viewport_onto_its_part_of_the_screen) {
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 360);
    // The rect covers x 640 to 1280 and y 0 to 360, so a point straight ahead lands at its middle,
    // (960, 180), not at the middle of the screen.
    const glm::vec3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960.0f, 0.01f);
    EXPECT_NEAR(s.y, 180.0f, 0.01f);
    const Ray r = cam->ScreenPointToRay({960, 180, 0});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, main_camera_is_the_tagged_one_then_the_first) {
    Scene& s = *SceneManager::Get().active();
    Camera& second = s.CreateGameObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    second.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &second);
    // A disabled camera loses its claim even while tagged, and one on an inactive object is passed
    // over too, so in the end there is no main camera.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
}  // namespace
