#include "AudioTestKit.h"
#include "engine/audio/AudioSettings.h"

using namespace audiotest;

namespace {
class ScheduleTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        Load();
    }
};

// The module on its own, as a headless run opens it.
class HeadlessAudioTest : public AudioTest {
  protected:
    HeadlessAudioTest() { openLoopback_ = false; }
};
}  // namespace

TEST_F(ScheduleTest, scheduled_clip_starts_on_its_sample_and_cuts_what_played) {
    AudioSource& s = AddSource();
    s.clip = Tone(440, 1.0f);
    const double start = AudioSettings::dspTime() + 0.05;
    s.PlayScheduled(start);
    EXPECT_TRUE(s.isPlaying());
    Mix mix = Render(0.1f);
    EXPECT_NEAR(static_cast<double>(mix.FirstSound()), 0.05 * kRate, 2.0);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());

    // The next clip scheduled on the same source replaces the first at its moment.
    s.clip = Tone(1000, 1.0f);
    s.PlayScheduled(AudioSettings::dspTime() + 0.1);
    Mix handover = Render(0.2f);
    Mix before = handover.Slice(0.01f, 0.09f), after = handover.Slice(0.11f, 0.19f);
    EXPECT_GT(before.Level(440), 0.1);
    EXPECT_LT(before.Level(1000), 0.01);
    EXPECT_GT(after.Level(1000), 0.1);
    EXPECT_LT(after.Level(440), 0.01);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());

    // A moment already past plays at once; Stop cancels a wait.
    s.Stop();
    s.PlayScheduled(AudioSettings::dspTime() - 1.0);
    EXPECT_LE(Render(0.05f).FirstSound(), 1u);
    s.PlayScheduled(AudioSettings::dspTime() + 0.02);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(Render(0.1f).Rms(), 1e-4);
}

TEST_F(ScheduleTest, mixer_clock_counts_rendered_samples_into_dsp_time) {
    const double t0 = AudioSettings::dspTime();
    Render(0.5f);
    EXPECT_NEAR(AudioSettings::dspTime() - t0, 0.5, 1.0 / kRate);
    Frames(1);
    EXPECT_NEAR(Time::dspTime, AudioSettings::dspTime(), 1.0 / kRate);
}

TEST_F(HeadlessAudioTest, headless_playback_and_clock_follow_frame_time_exactly) {
    Load();
    ASSERT_EQ(AudioDevice::output(), AudioOutput::SilentMixer);
    AudioSource& s = AddSource();
    s.clip = Tone(440, 0.25f);
    s.Play();
    // A fixed step twice real time: the clip ends after 0.25 s of frames, not of wall clock.
    Frames(14, 1.0f / 60.0f);
    EXPECT_TRUE(s.isPlaying());
    Frames(2, 1.0f / 60.0f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(Time::dspTime, 16.0 / 60.0, 1e-4);
    EXPECT_NEAR(AudioSettings::dspTime(), 16.0 / 60.0, 1e-4);

    // Scheduled on the mixer clock, it starts on the frame that reaches that time.
    s.PlayScheduled(Time::dspTime + 0.1);
    Frames(7, 1.0f / 60.0f);
    EXPECT_GT(s.time(), 0.0f);
    EXPECT_LT(s.time(), 0.02f);
}

TEST_F(HeadlessAudioTest, clip_at_point_uses_a_short_lived_object_removed_when_done) {
    Scene& scene = Load();
    AudioSource::PlayClipAtPoint(Tone(440, 0.2f), {3, 0, 0}, 0.7f);
    GameObject* temp = scene.Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    AudioSource* s = temp->GetComponent<AudioSource>();
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->volume, 0.7f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(temp->transform().position(), glm::vec3(3, 0, 0));
    Frames(6, 0.02f);
    EXPECT_NE(scene.Find("One shot audio"), nullptr);
    Frames(6, 0.02f);
    EXPECT_EQ(scene.Find("One shot audio"), nullptr);
}

TEST_F(HeadlessAudioTest, every_call_is_safe_with_no_device) {
    Load();
    AudioDevice::Close();
    AudioSource& s = AddSource();
    s.clip = Tone(440, 1.0f);
    s.Play();
    s.PlayOneShot(s.clip, 2.0f);
    s.PlayScheduled(10.0);
    s.Pause();
    s.UnPause();
    s.SetTime(0.5f);
    EXPECT_FALSE(s.isPlaying());
    AudioSource::PlayClipAtPoint(s.clip, {1, 2, 3});
    Frames(3);
    EXPECT_TRUE(AudioDevice::RenderSamples(64) == std::vector<float>(128, 0.0f));
    EXPECT_GT(Time::dspTime, 0.0);  // the core's clock carries on
}
