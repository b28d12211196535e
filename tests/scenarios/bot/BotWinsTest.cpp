// The player bot wins every shipped level through the player's own inputs, headless, god mode
// off, at seed 1 with a fixed step of 1/60 s, within 10 game minutes; and a recording of a bot
// run replays to the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace {
using Outcome = CommandOutcome;

Outcome Breachline(const std::string& args) {
    return RunCommand(std::string(BREACHLINE_EXE) + " " + args + " 2>/dev/null");
}

std::string Value(const std::string& out, const std::string& name) {
    const size_t at = out.rfind(name + " = ");
    if (at == std::string::npos) return {};
    const size_t from = at + name.size() + 3;
    return out.substr(from, out.find('\n', from) - from);
}

class BotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bl-bot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Run(int level, const std::string& data, const std::string& extra) {
        return "--headless --fixed-dt 0.0166667 --seed 1 --level " + std::to_string(level) +
               " --autoplay --data-dir " + (dir / data).string() + " " + extra;
    }
    std::filesystem::path dir;
};

class BotWins : public BotTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotWins, the_level_is_won_at_seed_1_within_ten_game_minutes) {
    const Outcome o = Breachline(Run(GetParam(), "data",
                                     R"(--cmd "waituntil mission.state != playing 600; )"
                                     R"(get mission.state; get bot.report; quit")"));
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(Value(o.out, "mission.state"), "won")
        << "bot.report = " << Value(o.out, "bot.report");
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotWins, ::testing::Range(0, BOT_LEVEL_COUNT),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

TEST_F(BotTest, a_recorded_bot_run_replays_to_the_same_state) {
    const std::string tape = (dir / "bot.blr").string();
    const Outcome recorded =
        Breachline(Run(0, "a", "--record " + tape + R"( --cmd "wait 40; get state.hash; quit")"));
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    const std::string hash = Value(recorded.out, "state.hash");
    ASSERT_EQ(hash.size(), 16u) << recorded.out;

    const Outcome replayed =
        Breachline("--headless --data-dir " + (dir / "b").string() + " --replay " + tape +
                   R"( --cmd "wait 40; get state.hash; quit")");
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(Value(replayed.out, "state.hash"), hash);
}

// Through a planted charge, its blast and the win: the plant is a key press on the tape, and
// the bot's looks while it works change nothing a replay without it would not see.
TEST_F(BotTest, a_recorded_run_through_a_demolition_replays_to_the_same_end_state) {
    const std::string tape = (dir / "charge.blr").string();
    const char* script = R"( --cmd "waituntil mission.state != playing 600; )"
                         R"(get mission.state; get state.hash; quit")";
    const Outcome recorded = Breachline(Run(2, "a", "--record " + tape + script));
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    ASSERT_EQ(Value(recorded.out, "mission.state"), "won") << recorded.out;
    const Outcome replayed =
        Breachline("--headless --data-dir " + (dir / "b").string() + " --replay " + tape + script);
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(Value(replayed.out, "mission.state"), "won");
    EXPECT_EQ(Value(replayed.out, "state.hash"), Value(recorded.out, "state.hash"));
}
}  // namespace
