// The mission's screen buttons, pressed by name as a player's touch would press them.
#include "MissionFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "game/mission/MoneyCounterAdd.h"

namespace {
class MissionButtonsTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        UseYard();
        PrefsStore::Get().SetFloat("SoundVolume", 0.4f);
    }
    std::string Press(const std::string& button) {
        std::string printed = Run("press " + button);
        Frames(1);
        return printed;
    }
};

TEST_F(MissionButtonsTest, pause_twice_then_resume_once_plays_on_at_the_saved_volume) {
    Play(1);
    Press("btnPasue");
    EXPECT_EQ(Get("mission.state"), "paused");
    controller()->BtnClick("btnPasue");  // a double tap reaching the handler twice
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(Shown(controller()->pauseMenu));
    EXPECT_FALSE(Shown(controller()->gameOn));

    Press("btnResume");
    EXPECT_EQ(Get("mission.state"), "playing");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Shown(controller()->pauseMenu));
    EXPECT_TRUE(Shown(controller()->gameOn));
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.4f);
}

TEST_F(MissionButtonsTest, leaving_the_pause_menu_saves_the_sensitivity_and_restores_the_volume) {
    struct Case {
        const char* button;
        const char* sceneAfter;
    };
    for (const Case& c : {Case{"btnResume", "GamePlay"}, Case{"btnRetry", "GamePlay"},
                          Case{"btnMainMenu", "FPS_Menu"}}) {
        SCOPED_TRACE(c.button);
        PrefsStore::Get().SetFloat("senstivity", 3);
        Play(1);
        EXPECT_EQ(controller()->senstivity->value(), 3.0f) << "the slider shows the saved value";
        Press("btnPasue");
        controller()->senstivity->SetValue(7.5f);
        Frames(1);
        EXPECT_EQ(GlobalConstant::senstivity, 7.5f) << "read from the slider while paused";
        Press(c.button);
        SceneManager::Get().SwitchIfPending();
        EXPECT_EQ(PrefsStore::Get().GetFloat("senstivity", 0), 7.5f);
        EXPECT_FLOAT_EQ(AudioListener::volume, 0.4f);
        EXPECT_FALSE(GlobalConstant::isPause);
        EXPECT_EQ(scene().name(), c.sceneAfter);
    }
}

TEST_F(MissionButtonsTest, next_after_a_win_starts_the_next_level_and_after_the_last_the_menu) {
    struct Case {
        int won;
        const char* sceneAfter;
        int levelAfter;
    };
    for (const Case& c : {Case{0, "GamePlay", 1}, Case{2, "FPS_Menu", 2}}) {
        SCOPED_TRACE(c.won);
        Play(c.won);
        Run("kill 1");
        Run("set GlobalConstant.totalc4exploded 1");  // level 2's charge, counted as blown
        ASSERT_TRUE(
            RunUntil([&] { return Shown(controller()->moneyCounterAdd->AllButton); }, 8.0f));
        Press("btnNext");
        SceneManager::Get().SwitchIfPending();
        EXPECT_EQ(scene().name(), c.sceneAfter);
        EXPECT_EQ(GlobalConstant::selectedlevel, c.levelAfter);
    }
}

TEST_F(MissionButtonsTest,
       a_planting_started_then_left_still_types_the_code_and_starts_the_countdown) {
    Play(2);
    GamePlay& gp = *controller();
    gp.BtnClick("btnC4Ready");
    EXPECT_TRUE(GlobalConstant::isInC4State);
    TouchController& touch = *gp.touchController;
    EXPECT_FALSE(touch.GetStick(0)->inputEnabled());
    EXPECT_FALSE(touch.GetZone(1)->inputEnabled());
    EXPECT_TRUE(touch.GetZone(0)->inputEnabled()) << "zone 0 is left alone";
    Frames(1);  // the controller starts the sequence on its next step
    gp.BtnClick("btnChangeToGunControll");
    EXPECT_FALSE(GlobalConstant::isInC4State);
    EXPECT_TRUE(touch.GetStick(0)->inputEnabled());
    EXPECT_FALSE(touch.GetStick(0)->hidden());

    Seconds(1.0f);
    const std::string typed = gp.txt->text;
    EXPECT_FALSE(typed.empty());
    EXPECT_EQ(gp.story.rfind(typed, 0), 0u) << "the code so far: " << typed;
    EXPECT_EQ(GlobalConstant::C4DestroyTime, 0.0f);
    Seconds(1.5f);  // 8 characters, 0.3 s apart: 2.4 s
    EXPECT_EQ(gp.txt->text, gp.story);
    EXPECT_TRUE(GlobalConstant::isC4buttonPress);
    EXPECT_GT(GlobalConstant::C4DestroyTime, 14.0f);
    EXPECT_TRUE(Shown(gp.TimerObj));
    Frames(1);
    EXPECT_EQ(gp.timerText->text, "15");
}

TEST_F(MissionButtonsTest, names_outside_the_table_do_nothing) {
    Play(1);
    for (const char* name : {"btnpasue", "BTNPASUE", "btnPause", ""}) controller()->BtnClick(name);
    Frames(1);
    EXPECT_EQ(Get("mission.state"), "playing");
    EXPECT_EQ(Time::timeScale, 1.0f);
}
}  // namespace
