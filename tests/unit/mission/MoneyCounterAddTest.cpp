// The success panel's count-up: what each text shows step by step, and when the coins are saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/mission/MoneyCounterAdd.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

namespace {
// Runs the panel against a real preferences store in a temporary file, so the tests can read back
// the coins it saves.
class MoneyCounterAddTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("bl-counter-" + std::to_string(::getpid()) + ".db");
        // A file left by an earlier run with the same process id would bring its old coins along.
        std::filesystem::remove(file_);
        ASSERT_TRUE(PrefsStore::Get().Open(file_));
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }
    void TearDown() override {
        // The scene goes down while the store is still open, and the store is closed before its
        // file is removed.
        Engine::Get().Shutdown();
        PrefsStore::Get().Close();
        std::filesystem::remove(file_);
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }

    // A success panel with two amount texts, its buttons and decoration hidden, still closed.
    void Build(int steps) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Panel", 0, [this, steps](Scene& scene) {
            scene.CreateGameObject("GameData").AddComponent<GameData>();
            GameObject& panel = scene.CreateGameObject("gameSuccess");
            counter_ = &panel.AddComponent<MoneyCounterAdd>();
            counter_->numOfiteration = steps;
            counter_->rate = 0.1f;
            // The order matters: text 0 shows the first entry of addCointList, the reward, and
            // text 1 the second, the balance.
            for (const char* name : {"reward", "balance"})
                counter_->rewradMoneyText.push_back(
                    &scene.CreateGameObject(name, &panel.transform()).AddComponent<Text>());
            counter_->totalKill =
                &scene.CreateGameObject("kills", &panel.transform()).AddComponent<Text>();
            counter_->AllButton = &scene.CreateGameObject("AllButton", &panel.transform());
            // Hidden at first, so that its becoming active marks the end of the count.
            counter_->AllButton->SetActive(false);
            counter_->startsObj = &scene.CreateGameObject("startsObj", &panel.transform());
            counter_->startsObj->SetActive(false);
            // The count begins when the panel is switched on. Keeping it closed lets a test fill
            // in the coins, the reward and addCointList after Build.
            panel.SetActive(false);
        });
        Engine::Get().Connect();
        sm.LoadScene("Panel");
        sm.SwitchIfPending();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
    }
    // Opens the panel and runs until its buttons appear, noting each value a text takes.
    void OpenAndCount(std::vector<std::string>& reward, std::vector<std::string>& balance) {
        counter_->gameObject().SetActive(true);
        // The limit of 10 simulated seconds turns a count that never ends into a failed check
        // instead of a hang.
        for (int frame = 0; frame < 60 * 10 && !counter_->AllButton->activeSelf(); ++frame) {
            Frames(1);
            // Notes a text only when it differs from the last one noted, so the frames between two
            // steps add nothing, and neither do steps that repeat a value: ten steps of 0 give a
            // single "0".
            for (auto [seen, text] : {std::pair{&reward, counter_->rewradMoneyText[0]},
                                      std::pair{&balance, counter_->rewradMoneyText[1]}})
                if (!text->text.empty() && (seen->empty() || seen->back() != text->text))
                    seen->push_back(text->text);
        }
    }

    std::filesystem::path file_;
    MoneyCounterAdd* counter_ = nullptr;
};

// The texts of an even count: Steps(252, 10) is "252", "504" and so on up to "2520".
std::vector<std::string> Steps(int step, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(std::to_string(step * i));
    return out;
}

TEST_F(MoneyCounterAddTest, amounts_count_up_in_steps_and_the_reward_is_credited_at_the_end) {
    struct Case {
        const char* what;
        int reward, balanceBefore, steps;
        std::vector<std::string> rewardShown, balanceShown;
    };
    // A step is the amount divided by the step count in whole numbers: 12520 / 10 is 1252. For 7 /
    // 10 it is 0, so the text stays at 0 until the last write puts in the full 7. With 0 steps
    // there is nothing to divide and the amount is written directly.
    const std::vector<Case> cases{
        {"the example: 2520 then 12520 in ten steps", 2520, 10000, 10, Steps(252, 10),
         Steps(1252, 10)},
        {"an amount below the step count shows 0 until the rest", 7, 0, 10, {"0", "7"}, {"0", "7"}},
        {"no kills count 0 to 0 and credit nothing", 0, 300, 10, {"0"}, Steps(30, 10)},
        {"no steps write each amount at once", 720, 50, 0, {"720"}, {"770"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.steps);
        // Stored after the load and before the panel opens, so the count starts from this case's
        // balance.
        PrefsStore::Get().SetInt("coins", c.balanceBefore);
        GlobalConstant::rewardCount = c.reward;
        // The kills follow from the reward at 360 each: 2520 gives 7, and the reward of 7 gives 0.
        GlobalConstant::totalKill = c.reward / 360;
        // The second entry is the balance with the reward already in it, 10000 + 2520 = 12520, so
        // the text counts up to the final sum from zero.
        counter_->addCointList = {c.reward, c.balanceBefore + c.reward};

        std::vector<std::string> reward, balance;
        OpenAndCount(reward, balance);
        EXPECT_TRUE(counter_->AllButton->activeSelf());
        EXPECT_TRUE(counter_->startsObj->activeSelf());
        EXPECT_EQ(reward, c.rewardShown);
        EXPECT_EQ(balance, c.balanceShown);
        EXPECT_EQ(counter_->totalKill->text, std::to_string(c.reward / 360));
        // The default of -1 tells a missing entry from a saved 0.
        EXPECT_EQ(PrefsStore::Get().GetInt("coins", -1), c.balanceBefore + c.reward);
        // The count uses up its list, so each opening needs it filled again.
        EXPECT_TRUE(counter_->addCointList.empty());
        // The next case builds its scene from nothing. After the last case TearDown calls Shutdown
        // once more, so a repeated call must do no harm.
        Engine::Get().Shutdown();
    }
}

TEST_F(MoneyCounterAddTest, the_buttons_and_the_coins_wait_for_the_last_step) {
    Build(10);
    PrefsStore::Get().SetInt("coins", 10000);
    GlobalConstant::rewardCount = 2520;
    counter_->addCointList = {2520, 12520};
    counter_->gameObject().SetActive(true);
    Frames(27);  // 0.45 s: before the decoration
    EXPECT_FALSE(counter_->startsObj->activeSelf());
    // 33 frames are 0.55 s, so the decoration has to appear between 0.45 s and 0.55 s.
    Frames(6);
    EXPECT_TRUE(counter_->startsObj->activeSelf());
    Frames(150);  // 3.05 s in: the second amount is still counting
    EXPECT_FALSE(counter_->AllButton->activeSelf());
    // The coins change only with the end of the whole count, not when the first amount is done.
    EXPECT_EQ(PrefsStore::Get().GetInt("coins", -1), 10000);
    // 243 frames in all, 4.05 s: the buttons and the saved coins both arrive within this last
    // second.
    Frames(60);
    EXPECT_TRUE(counter_->AllButton->activeSelf());
    EXPECT_EQ(PrefsStore::Get().GetInt("coins", -1), 12520);
}
}  // namespace
