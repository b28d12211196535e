// The mission's screen buttons, pressed by name as a player's touch would press them.
#include "MissionFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/mission/MoneyCounterAdd.h"

namespace {
// Presses the mission's buttons and keys and checks what each leaves behind: time scale, volume,
// saved preferences, open panels and the loaded scene. The tests start a yard level with Play,
// then act through Press, which sends the console's press command and runs one frame, or call
// BtnClick on the controller directly, after which the test runs any frame it needs itself.
// Results are read back from the controller, GlobalConstant and the console's own values. Where a
// button leads to another scene, SwitchIfPending has to run before scene() or controller() is read
// again.
class MissionButtonsTest : public MissionFixture {
  protected:
    // A saved volume of 0.4 differs from both the muted 0 and a full 1, so a restored volume
    // cannot be mistaken for either.
    void SetUp() override {
        MissionFixture::SetUp();
        UseYard();
        PrefsStore::Get().SetFloat("SoundVolume", 0.4f);
    }
    // The returned text is what the console printed before the frame ran. The frame then lets the
    // mission act on the press before the caller checks anything.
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
    // Had the second pause stored the already muted volume as the one to go back to, this would
    // read 0.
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
        // Written again on every pass, because the pass before leaves 7.5 in the preferences.
        PrefsStore::Get().SetFloat("senstivity", 3);
        Play(1);
        EXPECT_EQ(controller()->senstivity->value(), 3.0f) << "the slider shows the saved value";
        Press("btnPasue");
        controller()->senstivity->SetValue(7.5f);
        Frames(1);
        EXPECT_EQ(GlobalConstant::senstivity, 7.5f) << "read from the slider while paused";
        Press(c.button);
        // Retry and main menu take effect on the scene here, so the scene name below must be read
        // after this call. Resume goes through the same steps and has to stay in GamePlay.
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
    // The yard has levels 0 to 2. Winning 0 moves the selection to 1, while winning 2 leaves it at
    // 2 and goes to the menu.
    for (const Case& c : {Case{0, "GamePlay", 1}, Case{2, "FPS_Menu", 2}}) {
        SCOPED_TRACE(c.won);
        Play(c.won);
        // Both commands run for both rows. Level 0 has no goals and wins without them; level 2
        // needs one kill and one charge.
        Run("kill 1");
        Run("set GlobalConstant.totalc4exploded 1");  // level 2's charge, counted as blown
        // The buttons come after 3 s to the success panel, a 1.5 s wait and a 2 s count-up, about
        // 6.5 s in all, so 8 s leaves some room.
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
    // Once begun, the typing does not depend on the planting controls: going back to the gun
    // restores stick and zones at once, while the code goes on to its end and starts the
    // countdown.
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
    for (int zone = 1; zone <= 6; ++zone) {
        EXPECT_TRUE(touch.GetZone(zone)->inputEnabled()) << "zone " << zone;
        EXPECT_FALSE(touch.GetZone(zone)->hidden()) << "zone " << zone;
    }

    Seconds(1.0f);
    const std::string typed = gp.txt->text;
    EXPECT_FALSE(typed.empty());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the typed text is a prefix of the story.
    EXPECT_EQ(gp.story.rfind(typed, 0), 0u) << "the code so far: " << typed;
    EXPECT_EQ(GlobalConstant::C4DestroyTime, 0.0f);
    Seconds(1.5f);  // 8 characters, 0.3 s apart: 2.4 s
    EXPECT_EQ(gp.txt->text, gp.story);
    EXPECT_TRUE(GlobalConstant::isC4buttonPress);
    // The waits add up to 2.5 s, about 0.1 s past the last character, so the countdown has barely
    // begun: above 14, and shown as 15 a frame later.
    EXPECT_GT(GlobalConstant::C4DestroyTime, 14.0f);
    EXPECT_TRUE(Shown(gp.TimerObj));
    Frames(1);
    EXPECT_EQ(gp.timerText->text, "15");
}

TEST_F(MissionButtonsTest, retry_replays_the_level_with_counters_reset_and_three_grenades) {
    Play(1);
    // Kept only to compare addresses after the reload; it must not be dereferenced once the scene
    // has been switched.
    const GamePlay* first = controller();
    Run("kill 3");
    Run("set GlobalConstant.totalc4exploded 1");
    // Despite its name this holds the grenades left: 3 at the start of a level, 1 after two
    // throws.
    GlobalConstant::numOfGarnadUsed = 1;  // two thrown
    Frames(1);
    Press("btnPasue");
    Press("btnRetry");
    SceneManager::Get().SwitchIfPending();
    Frames(1);
    EXPECT_NE(controller(), first) << "a freshly loaded scene";
    EXPECT_EQ(GlobalConstant::selectedlevel, 1);
    EXPECT_EQ(Get("level.name"), "Yard 1");
    EXPECT_EQ(GlobalConstant::totalKill, 0);
    EXPECT_EQ(GlobalConstant::totalc4exploded, 0);
    EXPECT_EQ(GlobalConstant::numOfGarnadUsed, 3);
    EXPECT_EQ(controller()->garnadText->text, "3");
    EXPECT_EQ(Get("mission.state"), "playing");
}

TEST_F(MissionButtonsTest, the_pause_key_pauses_resumes_and_declines_an_offer) {
    Play(1);
    // A key press as the keyboard makes it: in the frame's event phase.
    auto key = [&](const std::string& button) {
        Console::Get().RunScript({"input \"" + button + "\" tap"});
        Frames(1);
    };
    key("Pause");
    EXPECT_EQ(Get("mission.state"), "paused");
    EXPECT_TRUE(Shown(controller()->pauseMenu));
    key("Pause");
    EXPECT_EQ(Get("mission.state"), "playing");
    EXPECT_EQ(Time::timeScale, 1.0f);

    // With the menu open the movement keys move a highlight and jump presses the button.
    key("Pause");
    key("Back");  // the first key picks the top widget: the sensitivity slider
    key("Back");  // then down to "RESUME"
    // A retry would also end in the playing state with the menu closed, so the controller's
    // address tells the two apart.
    const GamePlay* before = controller();
    key("Jump");
    EXPECT_EQ(Get("mission.state"), "playing");
    EXPECT_FALSE(Shown(controller()->pauseMenu));
    EXPECT_EQ(controller(), before) << "resumed, not retried";

    // Raising the flag is enough to open the grenade offer on the next frame. With an offer open,
    // the pause key has to close it and leave the mission running.
    GlobalConstant::isGarnadeFinished = true;
    Frames(1);
    ASSERT_TRUE(Shown(controller()->recoverGarnadePannel));
    key("Pause");
    EXPECT_FALSE(Shown(controller()->recoverGarnadePannel));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Get("mission.state"), "playing") << "declined, not paused";
}

TEST_F(MissionButtonsTest, a_video_offer_without_a_video_stays_open_until_declined) {
    struct Case {
        const char* raise;
        const char* watch;
        int code;
        // A pointer to member lets one loop check either panel; it is applied to the controller of
        // the current pass, after Play.
        GameObject* GamePlay::*panel;
    };
    for (const Case& c : {Case{"GlobalConstant.isNearToDie", "btnWatchVideoHealth", 5,
                               &GamePlay::recoverHealthPannel},
                          Case{"GlobalConstant.isGarnadeFinished", "btnWatchVideoGranade", 6,
                               &GamePlay::recoverGarnadePannel}}) {
        SCOPED_TRACE(c.watch);
        Play(1);
        Run(std::string("set ") + c.raise + " true");
        Frames(1);
        GameObject* panel = controller()->*c.panel;
        ASSERT_TRUE(Shown(panel));
        EXPECT_EQ(Time::timeScale, 0.0f);
        // The press records which offer was chosen, 5 for health and 6 for grenades, but time
        // stays stopped until the offer is declined.
        Press(c.watch);
        EXPECT_EQ(GlobalConstant::watchVideo, c.code);
        EXPECT_TRUE(Shown(panel)) << "the stand-in has no video ready";
        EXPECT_EQ(Time::timeScale, 0.0f);
        Press("btnNotNow");
        EXPECT_FALSE(Shown(panel));
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(GlobalConstant::isPause);
    }
}

TEST_F(MissionButtonsTest, a_video_result_is_logged_by_how_it_ended) {
    Play(1);
    struct Case {
        ShowResult result;
        const char* line;
    };
    for (const Case& c : {Case{ShowResult::Failed, "The ad failed to be shown."},
                          Case{ShowResult::Skipped, "The ad was skipped before reaching the end."},
                          Case{ShowResult::Finished, "The ad was successfully shown."}}) {
        // A new capture for each row keeps out the lines of the row before, so the last line
        // belongs to this call.
        Log::Capture log;
        controller()->HandleShowResult(c.result);
        const std::vector<Log::Line> lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, c.line);
    }
}

TEST_F(MissionButtonsTest, auto_fire_toggled_twice_is_back_on_and_rate_us_opens_the_store_page) {
    Play(1);
    ASSERT_TRUE(GlobalConstant::isAutoFire);
    Press("btnAutoShoot");
    EXPECT_FALSE(GlobalConstant::isAutoFire);
    Press("btnAutoShoot");
    EXPECT_TRUE(GlobalConstant::isAutoFire);

    // The count is static and may already be above zero, so only the difference is checked.
    const int opened = LinkOpener::openedCount();
    controller()->RateUs();
    EXPECT_EQ(LinkOpener::openedCount(), opened + 1);
    EXPECT_EQ(LinkOpener::lastOpened(),
              "https://store.example.com/store/apps/details?id=com.breachline.game");
}

// The riflemen stand at x = -30 + 4i for i from 0 to 6, all at z = 30, and the player starts at
// (0, 0, -11). The one at x = -6 is about 41.4 away, the next at x = -10 about 42.2.
TEST_F(MissionButtonsTest, aim_enemy_looks_at_the_nearest_soldier_in_sight) {
    Play(1);
    EXPECT_EQ(Run("aim enemy").rfind("aim enemy: rifleman at ", 0), 0u);
    Frames(1);
    const FPSPlayer& player = *scene().FindObjectOfType<FPSPlayer>();
    const glm::vec3 eye = player.mainCamTransform->position();
    // The yard's nearest rifleman stands at (-6, 0, 30); the view is on his chest.
    const glm::vec3 toSoldier = Vec3::Normalized(glm::vec3(-6, 1.3f, 30) - eye);
    EXPECT_LT(Vec3::Angle(player.mainCamTransform->forward(), toSoldier), 2.0f);

    Run("kill 7");
    Frames(1);
    EXPECT_EQ(Run("aim enemy"), "aim enemy: no enemy in sight");
    EXPECT_EQ(Run("aim 0 1.6 40"), "aim: looking at 0 1.6 40");
    // Only the exact word "enemy" selects a target; any other first word is read as the X
    // coordinate and refused if it is not a number.
    EXPECT_EQ(
        Run("aim enemies"),
        "aim: argument 1 must be a finite number (is 'enemies'); usage: aim enemy | aim X Y Z");
}

TEST_F(MissionButtonsTest, names_outside_the_table_do_nothing) {
    Play(1);
    // Names match exactly, including case. The one that pauses is "btnPasue", so the correctly
    // spelled "btnPause" does nothing either.
    for (const char* name : {"btnpasue", "BTNPASUE", "btnPause", ""}) controller()->BtnClick(name);
    Frames(1);
    EXPECT_EQ(Get("mission.state"), "playing");
    EXPECT_EQ(Time::timeScale, 1.0f);
}
}  // namespace
