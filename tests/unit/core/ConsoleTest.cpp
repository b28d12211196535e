/*
 * Drives the console by script lines and single commands, then reads its printed output to see
 * what happened. Scripts advance with engine frames of 0.02 s, so the tests step a counted number
 * of frames and check which echo lines have appeared. The console is one shared instance, and the
 * fixture therefore resets it both before and after each test.
 */
#include <fmt/format.h>

#include "EngineFixture.h"
#include "engine/core/Console.h"

namespace {
class ConsoleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Console::Get().Reset();
        Console::Get().SetEcho(false);
        // The scene is empty, but it is named "Test", which the script line "expect scene == Test"
        // depends on.
        Load([](Scene&) {});
    }
    void TearDown() override {
        Console::Get().Reset();
        Console::Get().SetEcho(true);
        EngineFixture::TearDown();
    }
    // Compares whole lines, so a message must match to the last character.
    bool Printed(const std::string& line) {
        const auto& out = Console::Get().output();
        return std::find(out.begin(), out.end(), line) != out.end();
    }
};

TEST_F(ConsoleTest, tokenizer_honours_quotes_comments_and_semicolons) {
    EXPECT_EQ(Console::Tokenize(R"(input "Throw Grenade" tap # a comment)"),
              (std::vector<std::string>{"input", "Throw Grenade", "tap"}));
    EXPECT_EQ(Console::Tokenize(R"(echo "a # b")"), (std::vector<std::string>{"echo", "a # b"}));
    // Splitting keeps the quotes and the leading space, since removing them is left to Tokenize.
    EXPECT_EQ(Console::SplitCommands(R"(echo "x; y"; quit 3)"),
              (std::vector<std::string>{R"(echo "x; y")", " quit 3"}));
    std::string error;
    Console::Tokenize(R"(echo "open)", &error);
    EXPECT_FALSE(error.empty());
}

TEST_F(ConsoleTest, script_waits_frames_and_seconds_even_with_time_stopped) {
    Console& c = Console::Get();
    // With the time scale at 0 game time stands still, so "wait" can only end if it counts real
    // time.
    c.RunScript({"set time.scale 0", "wait 0.5", "echo after-wait", "frames 3", "echo done"});
    Frames(10);
    EXPECT_FALSE(Printed("after-wait"));  // 0.2 real seconds so far
    // 26 frames make 0.52 s, just past the 0.5 s wait. The three-frame wait that follows cannot be
    // over yet.
    Frames(16);
    EXPECT_TRUE(Printed("after-wait"));
    EXPECT_FALSE(Printed("done"));
    Frames(3);
    EXPECT_TRUE(Printed("done"));
    EXPECT_FALSE(c.scriptsRunning());
}

TEST_F(ConsoleTest, waituntil_ends_when_the_value_changes_or_the_time_is_up) {
    Console& c = Console::Get();
    int flips = 0;
    // The getter holds flips by reference, so it must not be called after the test body has
    // returned.
    c.RegisterVar("test.flag",
                  [&] { return flips >= 5 ? std::string("up") : std::string("down"); });
    c.RunScript({"waituntil test.flag == up 10", "echo changed", "waituntil test.flag != up 0.2",
                 "echo timed-out", "waituntil test.flag == sideways", "echo refused"});
    // The loop counter is the watched value itself: it reads "down" for 0 to 4 and turns "up" only
    // when the loop ends, so the next frame is the first that can see the change.
    for (; flips < 5; ++flips) {
        EXPECT_FALSE(Printed("changed"));
        Frames(1);
    }
    Frames(1);
    EXPECT_TRUE(Printed("changed"));
    EXPECT_FALSE(Printed("timed-out"));
    // The flag stays "up", so only the time limit can end the second wait: 15 frames are 0.3 s
    // against a limit of 0.2 s.
    Frames(15);
    EXPECT_TRUE(Printed("timed-out"));
    // The third waituntil gives no time limit and its value never comes, yet the script moves on
    // to the next echo.
    EXPECT_TRUE(Printed("refused"));
}

TEST_F(ConsoleTest, failed_expect_and_bad_lines_keep_the_script_going_and_fail_the_run) {
    Console& c = Console::Get();
    c.RunScript({"expect time.scale == 2", "nonsense here", "wait soon", R"(echo "still here")",
                 "expect scene == Test", "quit 0"});
    // None of the lines manages to wait, so one frame runs the whole script.
    Frames(1);
    EXPECT_TRUE(Printed("expect failed: time.scale == 2 (is 1)"));
    EXPECT_TRUE(Printed("unknown command 'nonsense' (try 'help')"));
    EXPECT_TRUE(
        Printed("wait: argument 1 must be a finite number (is 'soon'); usage: wait SECONDS"));
    EXPECT_TRUE(Printed("still here"));
    EXPECT_TRUE(Printed("expect ok: scene == Test"));
    // Only the failed expect counts as a failure; the unknown command and the bad argument are
    // just printed.
    EXPECT_EQ(c.failures(), 1);
    EXPECT_TRUE(Engine::Get().quitRequested());
    // The script asked for status 0, but a counted failure turns it into 1.
    EXPECT_EQ(Engine::Get().exitStatus(), 1);
}
TEST_F(ConsoleTest, typed_arguments_refuse_bad_numbers_with_the_usage_line) {
    Console& c = Console::Get();
    c.Register("probe", "probe AMOUNT [COUNT]", "test command", [&c](const Console::Args& a) {
        const auto amount = Console::Float(a, 0, 0.0f, 100.0f);
        const auto count = a.size() > 1 ? Console::Int(a, 1, 1, 9) : std::optional<int>(1);
        // Count comes last, so a missing first argument is reported as missing and not as a wrong
        // number of arguments.
        if (!amount || !count || !Console::Count(a, 1, 2)) return c.Usage("probe");
        c.Print(fmt::format("probe {} {}", *amount, *count));
    });
    struct Case {
        const char* line;
        const char* printed;
    };
    // 1e39 is beyond the largest float (about 3.4e38) and so counts as not finite, and 99999999999
    // does not fit a 32-bit int. The "frames" case shows a built-in command reporting in the same
    // form.
    const Case cases[] = {
        {"probe 2.5", "probe 2.5 1"},
        {"probe +7 3", "probe 7 3"},
        {"probe", "probe: argument 1 is missing; usage: probe AMOUNT [COUNT]"},
        {"probe -1",
         "probe: argument 1 must be from 0 to 100 (is -1); usage: probe AMOUNT [COUNT]"},
        {"probe nan",
         "probe: argument 1 must be a finite number (is 'nan'); usage: probe AMOUNT [COUNT]"},
        {"probe inf",
         "probe: argument 1 must be a finite number (is 'inf'); usage: probe AMOUNT [COUNT]"},
        {"probe 1e39",
         "probe: argument 1 must be a finite number (is '1e39'); usage: probe AMOUNT [COUNT]"},
        {"probe 5 2.5",
         "probe: argument 2 must be a whole number (is '2.5'); usage: probe AMOUNT [COUNT]"},
        {"probe 5 99999999999",
         "probe: argument 2 must be a whole number (is '99999999999'); usage: probe AMOUNT "
         "[COUNT]"},
        {"probe 5 2 7", "probe: expected 1 to 2 arguments (got 3); usage: probe AMOUNT [COUNT]"},
        {"frames -3", "frames: argument 1 must be from 0 to 100000000 (is -3); usage: frames N"},
    };
    for (const Case& k : cases) {
        c.ClearOutput();
        c.Execute(k.line);
        // Exactly one line means the reason and the usage arrive together, and it makes the index
        // below valid.
        ASSERT_EQ(c.output().size(), 1u) << k.line;
        EXPECT_EQ(c.output()[0], k.printed) << k.line;
    }
    EXPECT_EQ(Console::ParseBool("on"), true);
    EXPECT_EQ(Console::ParseBool("0"), false);
    // An unknown word gives no value, which is different from false.
    EXPECT_EQ(Console::ParseBool("yes"), std::nullopt);
}
}  // namespace
