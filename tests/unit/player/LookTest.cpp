// The input record and the look: dead zone, acceleration, clamps, recoil and smoothing.
#include "PlayerFixture.h"

namespace {
class Look : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Load();
        Seconds(0.5f);
    }
    // The yaw the pivot really has after smoothing. rotationX is the target it moves towards, so
    // the two differ while the view settles.
    float pivotYaw() const { return look->transform().localEulerAngles().y; }
};

// The zone works on the length of the stick, not on each axis, and stretches the rest: (0.6 - 0.2)
// / (1 - 0.2) = 0.5. The stick (0.36, 0.48) also has length 0.6 and gives the same 0.5.
TEST(InputControlMath, stick_dead_zone_maps_the_rest_onto_zero_to_one) {
    struct Case {
        glm::vec2 stick;
        float length;
    };
    for (Case c : {Case{{0.2f, 0}, 0}, Case{{0.1f, 0.1f}, 0}, Case{{0.6f, 0}, 0.5f},
                   Case{{0, -1}, 1}, Case{{0.36f, 0.48f}, 0.5f}}) {
        EXPECT_NEAR(glm::length(InputControl::ApplyDeadzone(c.stick, 0.2f)), c.length, 1e-5)
            << c.stick.x << ", " << c.stick.y;
    }
}

TEST(InputControlMath, look_stick_response_per_second_is_the_same_at_60_and_30_fps) {
    // Dead zone first (0.5 → 0.375), then the quadratic, frame-time-scaled response.
    struct Case {
        float fps, perFrame;
    };
    // 0.375 squared is 0.140625, the step at 60 fps. At 30 fps a frame lasts twice as long and the
    // step doubles to 0.28125. Times the frame rate, both give 8.4375 per second.
    for (Case c : {Case{60, 0.140625f}, Case{30, 0.28125f}}) {
        Time::smoothDeltaTime = 1.0f / c.fps;
        const glm::vec2 s = InputControl::ApplyDeadzone({0.5f, 0}, 0.2f);
        const float perFrame = InputControl::AccelerateInput(s.x);
        EXPECT_NEAR(perFrame, c.perFrame, 1e-6) << c.fps << " fps";
        EXPECT_NEAR(perFrame * c.fps, 8.4375f, 1e-4) << c.fps << " fps";
    }
    // This test has no fixture to restore the clock, so the changed frame time is reset here.
    Time::Reset();
}

TEST_F(Look, opposite_buttons_cancel_but_the_stick_still_moves) {
    Hold("Left");
    Hold("Right");
    Axis("Joystick Move X", 0.6f);
    Frames(2);
    EXPECT_FLOAT_EQ(input->moveXButton, 0);
    // The stick has its own path past the buttons: 0.6 less the dead zone gives 0.5, while the two
    // buttons add up to 0.
    EXPECT_NEAR(input->moveX, 0.5f, 1e-5);
}

TEST_F(Look, fire_is_not_held_while_the_level_restarts) {
    Hold("Fire");
    Frames(2);
    EXPECT_TRUE(input->fireHold);
    // The button stays down, so it is the restart alone that clears the hold.
    player->restarting = true;
    Frames(1);
    EXPECT_FALSE(input->fireHold);
}

TEST_F(Look, a_held_look_stick_turns_as_far_per_second_at_30_fps_as_at_60) {
    Axis("Joystick Look X", 0.5f);
    Seconds(1.0f, 1.0f / 60.0f);
    const float at60 = look->rotationX;
    Frames(15, 1.0f / 30.0f);  // the smoothed frame time settles on the new rate
    // Starts the second measurement from zero, leaving out what turned during the settling frames.
    look->rotationX = 0;
    Seconds(1.0f, 1.0f / 30.0f);
    const float at30 = look->rotationX;
    EXPECT_GT(at60, 10.0f);
    EXPECT_NEAR(at30 / at60, 1.0f, 0.05f);
}

TEST_F(Look, view_settles_alike_at_60_and_30_fps) {
    auto settle = [&](float fps) {
        look->SetView(0, 0);
        Frames(10, 1.0f / fps);  // past the no-smoothing window after a teleport
        look->rotationX = 40.0f;
        // 0.1 s is 6 frames at 60 fps and 3 at 30 fps, short enough to catch the view still on its
        // way to 40. A view that had already arrived would hide any difference between the rates.
        Seconds(0.1f, 1.0f / fps);
        return pivotYaw();
    };
    const float at60 = settle(60), at30 = settle(30);
    EXPECT_GT(at60, 20.0f);
    EXPECT_LT(at60, 40.0f);
    EXPECT_NEAR(at30, at60, 1.5f);
}

TEST_F(Look, pitch_stays_inside_its_limit_shifted_by_pending_recoil) {
    look->recoilY = 10;
    look->rotationY = 70;
    look->UpdateAngles(0, 30);  // a fast upward flick: the kick is folded in, then clamped
    EXPECT_FLOAT_EQ(look->recoilY, 0);
    EXPECT_FLOAT_EQ(look->rotationY, 85);

    // With 10 degrees of recoil pending, the pitch itself may reach only 85 - 10 = 75, so that
    // pitch and recoil together stay within 85.
    look->recoilY = 10;
    look->rotationY = 70;
    look->UpdateAngles(0, 0.5f);  // a small move: the kick stays pending on top
    EXPECT_FLOAT_EQ(look->recoilY, 10);
    EXPECT_LE(look->rotationY, 75);
    EXPECT_LE(look->inputY, 85);

    look->recoilY = 0;
    look->UpdateAngles(0, -60);
    EXPECT_FLOAT_EQ(look->rotationY, -85);
    // Whole turns are removed before the clamp: 370 - 360 = 10. For -725 one turn is not enough,
    // as -365 is still out of range; two give -5.
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(370, -360, 360), 10);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-725, -360, 360), -5);
}

TEST_F(Look, dead_zone_aiming_ignores_look_input_but_not_recoil) {
    look->dzAiming = true;
    look->UpdateAngles(5, 5);
    EXPECT_FLOAT_EQ(look->rotationX, 0);
    EXPECT_FLOAT_EQ(look->rotationY, 0);
    // The recoil reaches inputY while rotationY stays 0, so the sum is exactly 3.
    look->recoilY = 3;
    look->UpdateAngles(5, 5);
    EXPECT_FLOAT_EQ(look->inputY, 3);
}

TEST_F(Look, the_view_is_frozen_at_time_scale_zero) {
    look->rotationX = 20;
    // Lets the view settle on 20 first. Otherwise leftover smoothing could be mistaken for
    // movement at time scale zero.
    Frames(30);
    const glm::quat before = look->transform().localRotation();
    Time::timeScale = 0;
    Axis("Mouse X", 3);
    Frames(30);
    EXPECT_FLOAT_EQ(look->rotationX, 20);
    EXPECT_LT(Quat::Angle(before, look->transform().localRotation()), 1e-3f);
}

TEST_F(Look, slow_motion_scales_look_input_down) {
    Time::timeScale = 0.5f;
    player->allowBulletTime = false;  // keep the scale where the test put it
    look->UpdateAngles(2, 0);
    EXPECT_FLOAT_EQ(look->rotationX, 2 * look->sensitivityAmt * 0.5f);
}

TEST_F(Look, bullet_time_eases_the_time_scale_and_the_physics_step_follows) {
    // The step before slow motion, used to check that it shrinks by the same factor as the time
    // scale and comes back in full.
    const float step = player->initialFixedTime;
    Tap("Bullet Time");
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale, player->bulletTimeSpeed);
    EXPECT_NEAR(Time::fixedDeltaTime, step * player->bulletTimeSpeed, 1e-6);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, player->sloMoMoveSpeed);

    Time::timeScale = 0;  // a pause menu opens: left alone
    Frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    // The scale is put back by hand, as a closing menu would do, because the player code does not
    // touch a scale of zero.
    Time::timeScale = player->bulletTimeSpeed;

    Tap("Bullet Time");
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_NEAR(Time::fixedDeltaTime, step, 1e-6);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 1);
}

TEST_F(Look, zoom_in_both_mode_tap_stays_and_long_hold_ends_on_release) {
    hands().canZoom = true;
    Hold("Zoom");
    // 0.2 s still counts as a tap, so the zoom outlives the release. The hold of 1 s further down
    // is long, and there the release ends it.
    Seconds(0.2f);
    Release("Zoom");
    Frames(2);
    EXPECT_TRUE(player->zoomed);

    Tap("Zoom");  // a second tap flips it back
    EXPECT_FALSE(player->zoomed);

    Seconds(0.5f);
    Hold("Zoom");
    Seconds(1.0f);
    EXPECT_TRUE(player->zoomed);
    Release("Zoom");
    Frames(2);
    EXPECT_FALSE(player->zoomed);
}

// Here canZoom is left as the rig sets it for empty hands, so the button alone must not zoom.
TEST_F(Look, empty_hands_cannot_zoom) {
    Hold("Zoom");
    Seconds(0.3f);
    EXPECT_FALSE(player->zoomed);
}
}  // namespace
