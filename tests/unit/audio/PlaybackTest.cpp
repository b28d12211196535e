/*
 * Checks what a source sounds like by rendering the mix and measuring its loudness, pitch and
 * level at single frequencies. Tests set fields on a source, start it and pull sound with Render,
 * which moves playback on. Changes to volume, pitch, mute or the listener reach a playing sound in
 * the audio step, so a test calls Frames between the change and the next Render. Slices often drop
 * the start of a render, where a gain ramp would blur the measure.
 */
#include "AudioTestKit.h"

using namespace audiotest;

namespace {
class PlaybackTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        Load();
        // Needs the active scene, so it comes after Load.
        source = &AddSource();
    }
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(PlaybackTest, played_clip_is_heard_until_its_end_then_stops) {
    source->clip = Tone(440, 0.3f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Mix first = Render(0.2f);
    EXPECT_LE(first.FirstSound(), 1u);  // a sine starts at zero
    EXPECT_GT(first.Rms(), 0.1);
    EXPECT_NEAR(source->time(), 0.2f, 0.01f);

    // Of the 0.3 s clip 0.2 s are spent, so it ends 0.1 s into this render. The slices keep 10 ms
    // clear of that point on both sides.
    Mix rest = Render(0.2f);
    EXPECT_GT(rest.Slice(0.0f, 0.09f).Rms(), 0.1);
    EXPECT_LT(rest.Slice(0.11f, 0.2f).Rms(), 1e-4);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(PlaybackTest, listener_volume_scales_every_sound_and_zero_silences) {
    source->clip = Tone(440, 2.0f);
    source->loop = true;
    source->Play();
    Frames(1);
    const double full = Render(0.2f).Slice(0.05f, 0.2f).Rms();
    ASSERT_GT(full, 0.1);
    // Ending on 1.0 shows that the loop kept running through the silence and comes back at full
    // level.
    for (float volume : {0.5f, 0.0f, 1.0f}) {
        SCOPED_TRACE(volume);
        AudioListener::volume = volume;
        Frames(1);  // the menus set it each frame; the audio step applies it
        // RMS grows in line with gain, so a volume of 0.5 must give half the full value. The slice
        // starts at 50 ms, once the ramp to the new gain is over.
        EXPECT_NEAR(Render(0.2f).Slice(0.05f, 0.2f).Rms(), full * volume, 0.01);
    }
}

TEST_F(PlaybackTest, pitch_sets_the_playback_rate) {
    source->clip = Tone(440, 3.0f);
    source->loop = true;
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(pitch);
        source->pitch = pitch;
        source->Play();
        // The crossing rate must lie within 2 percent of the scaled tone: at pitch 1.5 that is 660
        // Hz, give or take 13.2. Pitch is set before Play here, so no frame is needed.
        EXPECT_NEAR(Render(0.3f).Slice(0.02f, 0.3f).ZeroCrossingHz(), 440.0 * pitch,
                    440.0 * pitch * 0.02);
    }
    // A change while playing is heard from the next audio step.
    source->pitch = 2.0f;
    Frames(1);
    EXPECT_NEAR(Render(0.3f).Slice(0.02f, 0.3f).ZeroCrossingHz(), 880.0, 18.0);
}

TEST_F(PlaybackTest, pitch_follows_time_scale_only_where_the_source_opts_in) {
    source->clip = Tone(440, 3.0f);
    source->loop = true;
    source->pitchFollowsTimeScale = true;
    AudioSource& plain = AddSource();
    plain.clip = Tone(1000, 3.0f);
    plain.loop = true;
    source->Play();
    plain.Play();

    Time::timeScale = 0.5f;
    Frames(1);
    Mix slow = Render(0.3f).Slice(0.02f, 0.3f);
    // Half speed moves the 440 Hz tone down to 220 Hz, while the source that did not opt in stays
    // at 1000 Hz.
    EXPECT_GT(slow.Level(220), 0.1);
    EXPECT_LT(slow.Level(440), 0.02);
    EXPECT_GT(slow.Level(1000), 0.1);

    // Frozen time holds the opted-in sound where it is; it is still playing.
    Time::timeScale = 0.0f;
    Frames(1);
    // Taken before the render, so the comparison below shows that 0.3 s of mixing did not move the
    // position.
    const float heldAt = source->time();
    Mix frozen = Render(0.3f).Slice(0.02f, 0.3f);
    EXPECT_LT(frozen.Level(220), 0.01);
    EXPECT_LT(frozen.Level(440), 0.01);
    EXPECT_GT(frozen.Level(1000), 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), heldAt);

    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_GT(Render(0.3f).Slice(0.02f, 0.3f).Level(440), 0.1);
}

TEST_F(PlaybackTest, one_shots_overlap_the_clip_and_each_other) {
    source->clip = Tone(440, 2.0f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone(1000, 0.2f));
    source->PlayOneShot(Tone(1500, 0.4f), 0.5f);
    // Ends before the shorter one-shot does, so all three tones sound through the whole slice.
    Mix together = Render(0.15f).Slice(0.02f, 0.15f);
    EXPECT_GT(together.Level(440), 0.1);
    EXPECT_GT(together.Level(1000), 0.1);
    // The tones are made with the same amplitude and measured over the same slice, so the ratio is
    // the volume given to the second one-shot.
    EXPECT_NEAR(together.Level(1500) / together.Level(1000), 0.5, 0.05);
    EXPECT_TRUE(source->isPlaying());

    Mix later = Render(0.35f).Slice(0.1f, 0.2f);  // 0.25 to 0.35 s: the first one-shot is over
    EXPECT_LT(later.Level(1000), 0.01);
    EXPECT_GT(later.Level(1500), 0.05);
    EXPECT_GT(later.Level(440), 0.1);

    // Re-playing the main clip leaves a running one-shot alone.
    source->PlayOneShot(Tone(1000, 0.5f));
    source->Play();
    // By now 0.5 s have been rendered and both earlier one-shots are over, so the 1000 Hz heard
    // here is the new one.
    EXPECT_GT(Render(0.1f).Slice(0.02f, 0.1f).Level(1000), 0.1);

    // With only one-shots, the source does not count as playing its clip.
    AudioSource& shooter = AddSource();
    shooter.PlayOneShot(Tone(700, 0.5f));
    EXPECT_FALSE(shooter.isPlaying());
    EXPECT_GT(Render(0.1f).Slice(0.02f, 0.1f).Level(700), 0.1);
}

TEST_F(PlaybackTest, pause_holds_the_place_stop_rewinds_and_mute_silences) {
    source->clip = Tone(440, 1.0f);
    source->PlayOneShot(Tone(1000, 1.0f));
    source->Play();
    Render(0.2f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float at = source->time();
    EXPECT_NEAR(at, 0.2f, 0.01f);
    EXPECT_LT(Render(0.2f).Slice(0.02f, 0.2f).Rms(), 1e-4);  // one-shots are held too
    // The position has not moved although 0.2 s were rendered during the pause.
    EXPECT_FLOAT_EQ(source->time(), at);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Mix resumed = Render(0.2f).Slice(0.02f, 0.2f);
    EXPECT_GT(resumed.Level(440), 0.1);
    EXPECT_GT(resumed.Level(1000), 0.1);
    // Playback went on from the held position, so 0.2 s of sound adds exactly that to it.
    EXPECT_NEAR(source->time(), at + 0.2f, 0.01f);

    source->mute = true;
    Frames(1);
    // Gain changes ramp over the mixer's first 2048 frames (46 ms) to avoid clicks.
    EXPECT_LT(Render(0.1f).Slice(0.05f, 0.1f).Rms(), 1e-4);
    // A muted source still counts as playing; mute takes away the sound, not the playback.
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_LT(Render(0.1f).Rms(), 1e-4);

    // A time set while stopped is where the next Play starts.
    source->SetTime(0.75f);
    source->Play();
    Render(0.1f);
    // 0.75 s plus the 0.1 s rendered, still inside the 1 s clip.
    EXPECT_NEAR(source->time(), 0.85f, 0.01f);
}

TEST_F(PlaybackTest, looping_clip_plays_past_its_length_until_stopped) {
    source->clip = Tone(440, 0.1f);
    source->loop = true;
    source->Play();
    Mix mix = Render(0.5f);
    Frames(1);
    // The fifth pass of a 0.1 s clip. The position checked below is counted within one pass, so it
    // stays under the clip's length.
    EXPECT_GT(mix.Slice(0.4f, 0.5f).Level(440), 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f);
}

TEST_F(PlaybackTest, listener_pause_holds_every_sound_and_resumes_it) {
    source->clip = Tone(440, 1.0f);
    source->Play();
    AudioListener::pause = true;
    Frames(1);
    EXPECT_LT(Render(0.2f).Slice(0.02f, 0.2f).Rms(), 1e-4);
    // Unlike Pause on the source, the listener's pause leaves isPlaying true.
    EXPECT_TRUE(source->isPlaying());
    AudioListener::pause = false;
    Frames(1);
    EXPECT_GT(Render(0.2f).Slice(0.02f, 0.2f).Rms(), 0.1);
}

TEST_F(PlaybackTest, source_sounds_only_while_enabled_on_an_active_object) {
    source->clip = Tone(440, 2.0f);
    source->Play();
    source->gameObject().SetActive(false);
    // Deactivation stops the source at once, with no frame in between.
    EXPECT_FALSE(source->isPlaying());
    // Neither call may start a sound, or queue one for later, while the object is inactive.
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_LT(Render(0.1f).Rms(), 1e-4);

    // playOnAwake: enabling again starts the clip.
    source->playOnAwake = true;
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    // Destroying the object ends its sound at the end of the frame.
    SceneManager::Get().active()->Destroy(source->gameObject());
    Frames(1);
    EXPECT_LT(Render(0.1f).Rms(), 1e-4);
    // Silence alone would not show that the source was given back to the device, so the count is
    // checked too. The pointer named source is not used after the frame above.
    EXPECT_EQ(AudioDevice::sourcesInUse(), 0);
}

TEST_F(PlaybackTest, scene_built_source_with_play_on_awake_plays_its_clip) {
    // The fixture has already loaded a scene, which has to go before Load can set up another. From
    // here the test works with built, since source belonged to the old scene.
    Engine::Get().Shutdown();
    AudioClipPtr tick = Tone(440, 1.0f);
    AudioSource* built = nullptr;
    // Load runs this callback before it returns, so capturing locals by reference works and built
    // is set for the checks.
    Load([&](Scene& s) {
        built = &s.CreateGameObject("charge").AddComponent<AudioSource>();
        built->clip = tick;  // set after AddComponent, before the build ends
        built->loop = true;
    });
    // No Play call and no frame came before this: the clip was started as the scene finished
    // loading.
    EXPECT_TRUE(built->isPlaying());
    EXPECT_GT(Render(0.1f).Rms(), 0.1);
}
