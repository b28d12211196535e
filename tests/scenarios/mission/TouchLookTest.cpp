// The phone's look controls in the real mission scene: a finger dragged across the look zone
// turns the view by the drag's length, whatever the frame rate; the look stick, held at one
// deflection, turns as far per second at every frame rate.
#include "MissionFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchZone.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"

namespace {
class TouchLook : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        Input::SetTouchMode(true);
        Play(0);
        ASSERT_NE(controller()->touchController, nullptr);
        look = controller()->fPSPlayer->MouseLookComponent;
        ASSERT_NE(look, nullptr);
        Seconds(1.0f);
    }
    void TearDown() override {
        Input::SetTouchMode(false);
        MissionFixture::TearDown();
    }
    // Runs frames at `fps` until the smoothed frame time has settled on it.
    void Settle(float fps) {
        for (int i = 0; i < 60; ++i) Engine::Get().Frame(1.0f / fps);
    }
    // Degrees of yaw turned by a finger dragged `pixels` to the right over `seconds` on the
    // look zone, one move event a frame, at `fps`.
    float Drag(float fps, float pixels, float seconds) {
        Settle(fps);
        const float before = look->rotationX;
        const glm::vec2 start(0.72f * static_cast<float>(Screen::width()),
                              0.5f * static_cast<float>(Screen::height()));
        EventSystem& events = EventSystem::Get();
        constexpr int kFinger = 3;
        events.PointerDown(kFinger, start, true);
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int i = 1; i <= frames; ++i) {
            events.PointerMove(kFinger, start + glm::vec2(pixels * static_cast<float>(i) /
                                                              static_cast<float>(frames),
                                                          0.0f));
            Engine::Get().Frame(1.0f / fps);
        }
        events.PointerUp(kFinger, start + glm::vec2(pixels, 0.0f));
        for (int i = 0; i < 5; ++i) Engine::Get().Frame(1.0f / fps);
        return look->rotationX - before;
    }
    // Degrees of yaw turned by the look stick held at `deflection` for `seconds` at `fps`.
    float Stick(float fps, float deflection, float seconds) {
        Settle(fps);
        const float before = look->rotationX;
        Input::SetAxis("Joystick Look X", deflection);
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int i = 0; i < frames; ++i) Engine::Get().Frame(1.0f / fps);
        Input::SetAxis("Joystick Look X", 0.0f);
        Engine::Get().Frame(1.0f / fps);
        return look->rotationX - before;
    }
    SmoothMouseLook* look = nullptr;
};

TEST_F(TouchLook, the_same_drag_turns_the_same_angle_at_30_60_and_120_fps) {
    struct Case {
        float pixels, seconds;
    };
    // A quick flick and a slow drag: at 60 fps the slow one used to turn nothing at all.
    for (const Case c : {Case{300, 0.25f}, Case{60, 1.0f}}) {
        const float at60 = Drag(60, c.pixels, c.seconds);
        EXPECT_GT(at60, 1.0f) << c.pixels << " px over " << c.seconds << " s";
        for (float fps : {30.0f, 120.0f}) {
            EXPECT_NEAR(Drag(fps, c.pixels, c.seconds), at60, 0.02f * at60)
                << c.pixels << " px over " << c.seconds << " s at " << fps << " fps";
        }
    }
}

TEST_F(TouchLook, the_look_stick_turns_as_far_per_second_at_30_60_and_120_fps) {
    const float at60 = Stick(60, 0.6f, 1.0f);
    EXPECT_GT(at60, 5.0f);
    for (float fps : {30.0f, 120.0f})
        EXPECT_NEAR(Stick(fps, 0.6f, 1.0f), at60, 0.05f * at60) << fps << " fps";
}
}  // namespace
