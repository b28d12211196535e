// The mission HUD's hit markers and the instruction voice, on the real HUD pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiModule.h"
#include "game/mission/HitMarkerPop.h"
#include "game/mission/InstructionController.h"
#include "game/state/GlobalConstant.h"
#include "scenes/mission/FeedbackHud.h"

namespace {
// Builds the HUD in a scene of its own, with a silent audio device and a headless UI module, so
// the tests need neither sound nor a window.
class Feedback : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        Random::InitState(3);
        AudioDevice::OpenSilent();
        Templates::Clear();
        // Must follow the Clear above, which would drop these templates, and precede the scene
        // that uses them.
        FeedbackHud::RegisterTemplates();
        Engine::Get().AddModule(CreateUiModule(EngineOptions{.headless = true}));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Hud", 0, [](Scene& scene) {
            FeedbackHud::Build(scene, UiFactory::CreateCanvas(scene, "Canvas").transform());
        });
        Engine::Get().Connect();
        sm.LoadScene("Hud");
        sm.SwitchIfPending();
        voice = SceneManager::Get().active()->FindObjectOfType<InstructionController>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use voice
        // without checking it.
        ASSERT_NE(voice, nullptr);
    }
    void TearDown() override {
        // The engine goes first, while the audio device that the scene's sources were made on is
        // still open.
        Engine::Get().Shutdown();
        Templates::Clear();
        AudioDevice::Close();
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }
    // Rounds to whole frames, so Seconds(kFrame) is exactly one frame and Seconds(kFrame * 3) is
    // three.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) Engine::Get().Frame(kFrame);
    }
    // The clip the voice plays now, as its index in the shipped list (-1: none).
    int Spoken() const {
        // Looks only at the clip set on the source, not at whether it sounds: after the partner
        // deaths the last test still reads 1 with the volume at 0. Before the first line no entry
        // matches.
        for (size_t i = 0; i < voice->instructionclip.size(); ++i)
            if (voice->source->clip == voice->instructionclip[i]) return static_cast<int>(i);
        return -1;
    }
    InstructionController* voice = nullptr;
};

TEST_F(Feedback, one_marker_pops_per_frame_however_many_hits_and_each_removes_itself) {
    Seconds(0.1f);
    EXPECT_EQ(HitMarkerPop::LiveCount(), 0);
    GlobalConstant::isHited = true;  // three hits in one frame set the same flag
    GlobalConstant::isHited = true;
    GlobalConstant::isHited = true;
    Seconds(kFrame);
    // The HUD takes the flag down when it makes the marker; left up, it would give another marker
    // in the next frame.
    EXPECT_FALSE(GlobalConstant::isHited);
    EXPECT_EQ(HitMarkerPop::LiveCount(), 1);
    Seconds(kFrame * 3);
    EXPECT_EQ(HitMarkerPop::LiveCount(), 1);  // no flag, no marker
    // Here the flag is raised anew before each frame, so four frames give four markers. The first
    // one, 7 frames old by the end, is still alive and makes five.
    for (int i = 0; i < 4; ++i) {
        GlobalConstant::isHited = true;
        Seconds(kFrame);
    }
    EXPECT_EQ(HitMarkerPop::LiveCount(), 5);
    EXPECT_EQ(Console::Get().GetVar("hud.hitMarkers").value_or(""), "5");
    Seconds(1.0f);  // their animation is over: all gone through DestroyObj
    EXPECT_EQ(HitMarkerPop::LiveCount(), 0);
}

TEST_F(Feedback,
       the_voice_waits_6_s_then_speaks_every_12_s_with_the_first_line_twice_after_a_wrap) {
    // The expected order below holds for five lines only.
    ASSERT_EQ(voice->instructionclip.size(), 5u);
    for (const AudioClipPtr& c : voice->instructionclip) ASSERT_FALSE(c->empty());
    Seconds(5.9f);
    EXPECT_EQ(Spoken(), -1);
    std::vector<int> heard;
    // 5.9 s and 6.1 s lie on either side of the first line. From here on, each 12 s step reads the
    // voice 0.1 s after a line was due.
    Seconds(0.2f);
    heard.push_back(Spoken());
    for (int i = 0; i < 7; ++i) {
        Seconds(12.0f);
        heard.push_back(Spoken());
    }
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3, 4, 0, 0, 1}));
    EXPECT_FLOAT_EQ(voice->source->volume, InstructionController::kVolume);
}

TEST_F(Feedback, the_voice_falls_silent_on_pause_and_for_good_after_the_second_partner_death) {
    Seconds(6.1f);
    ASSERT_EQ(Spoken(), 0);
    GlobalConstant::isPause = true;
    Seconds(kFrame);
    EXPECT_FLOAT_EQ(voice->source->volume, 0.0f);  // the line playing is cut at once
    Seconds(12.0f);
    // playclip is the index of the next line. A full interval has passed, so a voice that ran on
    // would have moved it to 2.
    EXPECT_EQ(voice->playclip, 1);  // nothing spoken while paused
    GlobalConstant::isPause = false;
    Seconds(12.0f);
    EXPECT_EQ(Spoken(), 1);
    GlobalConstant::isPartnerDie = true;
    // Three whole intervals, so a voice that only skipped one line would be caught.
    for (int i = 0; i < 3; ++i) Seconds(12.0f);
    EXPECT_EQ(Spoken(), 1);
    EXPECT_FLOAT_EQ(voice->source->volume, 0.0f);
}
}  // namespace
