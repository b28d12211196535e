// How a mission ends: when the success and failure panels open, what a win pays and unlocks,
// and what a loss or leaving early costs.
#include <vector>

#include "MissionFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/mission/MoneyCounterAdd.h"

namespace {
// Plays yard levels to their end and checks the timing of the panels and what reaches the saved
// coins and unlocked levels. Winning and losing are read from the panels the controller shows,
// which open some seconds after the deciding event, so most tests step time to just before and
// just after that moment. A win then runs the money counter, and the coins are saved only when its
// count-up ends and the buttons appear.
class MissionEndTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        UseYard();
    }
    bool Won() { return Shown(controller()->gameSuccess); }
    bool Lost() { return Shown(controller()->gameOver); }
};

TEST_F(MissionEndTest, goals_of_zero_win_three_seconds_after_the_start) {
    Play(0);
    EXPECT_EQ(Get("mission.state"), "playing");
    // With no goals to meet, the 3 s run from the start. The checks at about 2.9 s and 3.1 s
    // bracket the moment the panel opens.
    Seconds(2.9f);
    EXPECT_FALSE(Won());
    Seconds(0.2f);
    EXPECT_TRUE(Won());
    EXPECT_EQ(Get("mission.state"), "won");
    EXPECT_FALSE(Shown(controller()->gameOn));
    EXPECT_EQ(GlobalConstant::rewardCount, 0);
}

TEST_F(MissionEndTest, last_kill_during_a_countdown_wins_only_once_the_detonation_is_counted) {
    Play(2);
    GamePlay& gp = *controller();
    ASSERT_EQ(gp.Walls.size(), 1u);
    std::vector<Rigidbody*> blocks = gp.Walls[0]->GetComponentsInChildren<Rigidbody>(true);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks[0]->isKinematic());

    // A charge planted at point 0 by the player, then, with 2 s to go, the last enemy falls.
    Run("teleport 10 0 -10");
    ASSERT_TRUE(RunUntil([&] { return Shown(gp.c4ReadyBtn); }, 1.0f));
    ASSERT_EQ(Run("press btnC4Ready"), "pressed btnC4Ready");
    // Typing the code takes 2.4 s before the countdown starts, which fits in this 3 s limit.
    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::C4DestroyTime > 0; }, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::C4DestroyTime <= 1.5f; }, 14.0f));
    // Counting from this kill, the charge goes off at 1.5 s, the first check comes at 3.2 s, the
    // win is due at 4.5 s and the last check comes at 4.7 s.
    EXPECT_EQ(Run("kill 1"), "kill: killed 1 of 1 (totalKill 1)");
    Seconds(3.2f);  // past the kill's 3 s: the goals were not both met then
    EXPECT_FALSE(Won());
    EXPECT_EQ(GlobalConstant::totalc4exploded, 1);
    EXPECT_FALSE(Shown(gp.C4PointList[0]));
    // The wall's blocks stand still as kinematic bodies until the detonation hands them over to
    // physics.
    for (Rigidbody* block : blocks) EXPECT_FALSE(block->isKinematic());
    EXPECT_TRUE(GlobalConstant::isPartnerAIActive);
    EXPECT_FALSE(GlobalConstant::isInC4State);

    // The detonation came 1.5 s after the kill; the win follows it by 3 s.
    Seconds(1.5f);
    EXPECT_TRUE(Won());
}

TEST_F(MissionEndTest, a_loss_inside_the_three_second_window_pays_nothing_and_unlocks_nothing) {
    PrefsStore::Get().SetInt("coins", 500);
    Play(0);
    Seconds(1.0f);
    // The loss comes 1 s into the 3 s wait for the win. Its own panel takes 2 s, so it is still
    // closed 1.9 s from here and open at 2.2 s.
    Run("set GlobalConstant.isGameOver true");
    Seconds(1.9f);
    EXPECT_FALSE(Lost());
    Seconds(0.3f);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(Get("mission.state"), "lost");
    Seconds(5.0f);  // well past the success step and any count-up
    EXPECT_FALSE(Won());
    EXPECT_EQ(SavedCoins(), 500);
    EXPECT_EQ(Unlocked(), 1);
}

TEST_F(MissionEndTest, winning_the_highest_unlocked_level_unlocks_one_more_and_only_once) {
    EXPECT_EQ(Unlocked(), 1);
    Play(0);
    Seconds(3.1f);
    ASSERT_TRUE(Won());
    EXPECT_EQ(Unlocked(), 2);

    // The saved value is now 2, so level 0 is no longer the highest one open and winning it again
    // adds nothing.
    Play(0);
    Seconds(3.1f);
    ASSERT_TRUE(Won());
    EXPECT_EQ(Unlocked(), 2);
}

TEST_F(MissionEndTest, seven_kills_pay_2520_coins_counted_up_before_they_are_saved) {
    PrefsStore::Get().SetInt("coins", 10000);
    Play(1);
    EXPECT_EQ(Run("kill 7"), "kill: killed 7 of 7 (totalKill 7)");
    ASSERT_TRUE(RunUntil([&] { return Won(); }, 3.5f));
    MoneyCounterAdd& counter = *controller()->moneyCounterAdd;
    ASSERT_EQ(counter.rewradMoneyText.size(), 2u);

    // Every value each text shows, in order, until the buttons appear.
    std::vector<std::string> reward, balance;
    // Stores a text only when it differs from the last one stored, so a value that stays for many
    // frames is listed once.
    auto note = [](std::vector<std::string>& seen, const Text* text) {
        if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    };
    bool savedEarly = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            note(reward, counter.rewradMoneyText[0]);
            note(balance, counter.rewradMoneyText[1]);
            // The save is checked on every frame before the buttons show, which catches a payment
            // made at the start of the count-up.
            if (!Shown(counter.AllButton) && SavedCoins() != 10000) savedEarly = true;
            return Shown(counter.AllButton);
        },
        6.0f));
    EXPECT_FALSE(savedEarly);
    std::vector<std::string> expectReward{"0"}, expectBalance{"0"};
    // Seven kills at 360 coins pay 2520, shown in ten steps of 252. The balance counts from 0 as
    // well, not from 10000: 12520 in ten steps of 1252.
    for (int step = 1; step <= 10; ++step) {
        expectReward.push_back(std::to_string(252 * step));
        expectBalance.push_back(std::to_string(1252 * step));
    }
    EXPECT_EQ(reward, expectReward);
    EXPECT_EQ(balance, expectBalance);
    EXPECT_EQ(counter.totalKill->text, "7");
    EXPECT_EQ(SavedCoins(), 12520);
    EXPECT_TRUE(counter.addCointList.empty());
}

TEST_F(MissionEndTest, leaving_before_the_count_up_ends_loses_the_reward) {
    PrefsStore::Get().SetInt("coins", 10000);
    Play(1);
    Run("kill 7");
    ASSERT_TRUE(RunUntil([&] { return Won(); }, 3.5f));
    Seconds(2.0f);  // the count-up has started (1.5 s) and runs 2 s
    EXPECT_FALSE(Shown(controller()->moneyCounterAdd->AllButton));
    Run("level 0");
    SceneManager::Get().SwitchIfPending();
    // About 1.5 s of the count-up was left, so 3 s is long enough for a count that survived the
    // scene change to have saved its coins.
    Seconds(3.0f);
    EXPECT_EQ(SavedCoins(), 10000);
}

TEST_F(MissionEndTest, a_chest_found_on_the_way_is_paid_with_the_kill_reward) {
    Play(0);
    Run("set GlobalConstant.coinsBoxTrigger true");
    // One frame is enough for the controller to take the chest: it shows the splash and clears the
    // flag, so the same chest is not paid again.
    Frames(1);
    EXPECT_TRUE(Shown(controller()->coinsAddedSplash));
    EXPECT_FALSE(GlobalConstant::coinsBoxTrigger);
    Seconds(1.6f);
    EXPECT_FALSE(Shown(controller()->coinsAddedSplash)) << "the splash ends by itself";
    ASSERT_TRUE(RunUntil([&] { return Shown(controller()->moneyCounterAdd->AllButton); }, 8.0f));
    EXPECT_EQ(controller()->moneyCounterAdd->rewradMoneyText[0]->text, "1000");
    EXPECT_EQ(SavedCoins(), 1000);
}
}  // namespace
