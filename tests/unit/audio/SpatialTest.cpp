/*
 * Plays tones from sources placed around a listener and measures the rendered stereo mix, where
 * channel 0 is left and channel 1 is right. Each check renders a tenth of a second, drops the
 * first 0.02 s and compares levels with each other, so panning and roll-off are judged mostly as
 * ratios. The last test counts device sources instead, to pin down which sounds get a voice once
 * the budget is full.
 */
#include "AudioTestKit.h"
#include "engine/core/Maths.h"

using namespace audiotest;

namespace {
class SpatialTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        Load();
    }
    // Left and right levels of a 3D tone heard from `at`.
    std::pair<double, double> Ears(const glm::vec3& at, float blend = 1.0f) {
        // Each call adds another source to the same scene, so it has to be silent again before the
        // next call measures its own tone.
        AudioSource& s = AddSource(at);
        s.clip = Tone(440, 1.0f);
        s.spatialBlend = blend;
        s.maxDistance = 100.0f;
        s.Play();
        Mix mix = Render(0.1f).Slice(0.02f, 0.1f);
        // A tone left playing would be mixed into the levels of the next call.
        s.Stop();
        return {mix.Rms(0), mix.Rms(1)};
    }
};
}  // namespace

TEST_F(SpatialTest, three_d_sound_pans_toward_its_side_of_the_listener) {
    auto [rightL, rightR] = Ears({1, 0, 0});
    // A factor of two shows the side clearly without tying the test to an exact panning curve.
    EXPECT_GT(rightR, 2.0 * rightL);
    auto [leftL, leftR] = Ears({-1, 0, 0});
    EXPECT_GT(leftL, 2.0 * leftR);
    auto [aheadL, aheadR] = Ears({0, 0, 1});
    EXPECT_NEAR(aheadL, aheadR, 0.01 * aheadL);

    // Turned right (yaw 90) the listener faces +X: that sound is ahead, and +Z is on the left.
    listener->transform().SetRotation(Quat::Euler(0, 90, 0));
    auto [turnedL, turnedR] = Ears({1, 0, 0});
    EXPECT_NEAR(turnedL, turnedR, 0.01 * turnedL);
    auto [zL, zR] = Ears({0, 0, 1});
    EXPECT_GT(zL, 2.0 * zR);

    // A flat (2D) sound is centred wherever it is.
    auto [flatL, flatR] = Ears({1, 0, 0}, 0.0f);
    EXPECT_NEAR(flatL, flatR, 0.01 * flatL);
}

TEST_F(SpatialTest, roll_off_follows_distance_by_mode_and_blend) {
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        double gain;
    };
    // Linear gain is (max - d) / (max - min), so 7 gives (12 - 7) / (12 - 2) = 0.5. Logarithmic
    // gain is min / d, so 8 gives 2 / 8 = 0.25. Blend mixes that gain with a flat 1: at 30 with
    // blend 0.5 it is 0.5 * 0 + 0.5 * 1 = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 1, 1.0},
        {AudioRolloffMode::Linear, 1, 2, 1.0},
        {AudioRolloffMode::Linear, 1, 7, 0.5},
        {AudioRolloffMode::Linear, 1, 12, 0.0},
        {AudioRolloffMode::Linear, 1, 30, 0.0},
        {AudioRolloffMode::Linear, 0, 30, 1.0},
        {AudioRolloffMode::Linear, 0.5f, 30, 0.5},
        {AudioRolloffMode::Logarithmic, 1, 4, 0.5},
        {AudioRolloffMode::Logarithmic, 1, 8, 0.25},
        {AudioRolloffMode::Logarithmic, 1, 24, 2.0 / 12.0},  // held at maxDistance
    };
    AudioClipPtr tone = Tone(440, 1.0f);
    auto level = [&](const Case& c, float distance) {
        AudioSource& s = AddSource({0, 0, distance});  // straight ahead: same pan for all
        s.clip = tone;
        s.spatialBlend = c.blend;
        s.rolloffMode = c.mode;
        s.minDistance = 2.0f;
        s.maxDistance = 12.0f;
        s.Play();
        const double rms = Render(0.1f).Slice(0.02f, 0.1f).Rms();
        s.Stop();
        return rms;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " blend "
                                        << c.blend << " at " << c.distance);
        // At 0.5 the source is inside minDistance (2), where the gain is full. Dividing by this
        // level cancels the tone's own loudness and the pan, leaving the roll-off alone.
        const double reference = level(c, 0.5f);
        EXPECT_NEAR(level(c, c.distance) / reference, c.gain, 0.02);
    }
}

TEST_F(SpatialTest, moving_source_and_listener_are_followed_each_frame) {
    AudioSource& s = AddSource({-3, 0, 0});
    s.clip = Tone(440, 2.0f);
    s.spatialBlend = 1.0f;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.maxDistance = 50.0f;
    s.Play();
    Mix before = Render(0.1f).Slice(0.02f, 0.1f);
    EXPECT_GT(before.Rms(0), 2.0 * before.Rms(1));

    // The source is moved while it plays and is not restarted, so the change of side must come
    // from the frame that follows.
    s.transform().SetPosition({3, 0, 0});
    Frames(1);
    Mix after = Render(0.1f).Slice(0.02f, 0.1f);
    EXPECT_GT(after.Rms(1), 2.0 * after.Rms(0));

    // Listener at 6 and source at 3 give an offset of -3, the same as at the start of the test.
    listener->transform().SetPosition({6, 0, 0});  // the source is now on the listener's left
    Frames(1);
    Mix moved = Render(0.1f).Slice(0.02f, 0.1f);
    EXPECT_GT(moved.Rms(0), 2.0 * moved.Rms(1));
}

TEST_F(SpatialTest, past_the_voice_budget_far_sounds_give_way_to_near_ones) {
    // Two pitches let the near tone be picked out of the mix while the crowd still sounds.
    const AudioClipPtr far = Tone(300, 1.0f), near = Tone(2000, 1.0f);
    auto shooter = [&](float distance) -> AudioSource& {
        AudioSource& s = AddSource({0, 0, distance});
        s.spatialBlend = 1.0f;
        s.maxDistance = 200.0f;
        return s;
    };
    std::vector<AudioSource*> crowd;
    // Distances of 50, 51, 52 and so on leave exactly one farthest source to be displaced.
    for (int i = 0; i < AudioSource::kAudibleVoices; ++i) {
        crowd.push_back(&shooter(50.0f + static_cast<float>(i)));
        crowd.back()->PlayOneShot(far);
    }
    EXPECT_EQ(AudioDevice::sourcesInUse(), AudioSource::kAudibleVoices);

    AudioSource& farther = shooter(150.0f);  // quieter than all of them: skipped
    farther.clip = far;
    farther.Play();
    EXPECT_FALSE(farther.isPlaying());
    EXPECT_EQ(AudioDevice::sourcesInUse(), AudioSource::kAudibleVoices);

    AudioSource& close = shooter(2.0f);  // takes the voice of the farthest
    close.PlayOneShot(near);
    // The count stays at the budget because one voice was given up for the one gained.
    EXPECT_EQ(AudioDevice::sourcesInUse(), AudioSource::kAudibleVoices);
    EXPECT_GT(Render(0.1f).Slice(0.02f, 0.1f).Level(2000), 0.01);

    // Flat sounds and loops are not budgeted.
    AudioSource& music = AddSource();
    music.clip = far;
    music.loop = true;
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    // The loop gets a device source on top of a full budget.
    EXPECT_EQ(AudioDevice::sourcesInUse(), AudioSource::kAudibleVoices + 1);
}
