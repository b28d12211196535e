#include "EngineFixture.h"
#include "engine/core/Console.h"

namespace {
class ConsoleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Console::Get().Reset();
        Console::Get().SetEcho(false);
        Load([](Scene&) {});
    }
    void TearDown() override {
        Console::Get().Reset();
        Console::Get().SetEcho(true);
        EngineFixture::TearDown();
    }
    bool Printed(const std::string& line) {
        const auto& out = Console::Get().output();
        return std::find(out.begin(), out.end(), line) != out.end();
    }
};

TEST_F(ConsoleTest, tokenizer_honours_quotes_comments_and_semicolons) {
    EXPECT_EQ(Console::Tokenize(R"(input "Throw Grenade" tap # a comment)"),
              (std::vector<std::string>{"input", "Throw Grenade", "tap"}));
    EXPECT_EQ(Console::Tokenize(R"(echo "a # b")"), (std::vector<std::string>{"echo", "a # b"}));
    EXPECT_EQ(Console::SplitCommands(R"(echo "x; y"; quit 3)"),
              (std::vector<std::string>{R"(echo "x; y")", " quit 3"}));
    std::string error;
    Console::Tokenize(R"(echo "open)", &error);
    EXPECT_FALSE(error.empty());
}

TEST_F(ConsoleTest, script_waits_frames_and_seconds_even_with_time_stopped) {
    Console& c = Console::Get();
    c.RunScript({"set time.scale 0", "wait 0.5", "echo after-wait", "frames 3", "echo done"});
    Frames(10);
    EXPECT_FALSE(Printed("after-wait"));  // 0.2 real seconds so far
    Frames(16);
    EXPECT_TRUE(Printed("after-wait"));
    EXPECT_FALSE(Printed("done"));
    Frames(3);
    EXPECT_TRUE(Printed("done"));
    EXPECT_FALSE(c.scriptsRunning());
}

TEST_F(ConsoleTest, failed_expect_and_bad_lines_keep_the_script_going_and_fail_the_run) {
    Console& c = Console::Get();
    c.RunScript({"expect time.scale == 2", "nonsense here", "wait soon", R"(echo "still here")",
                 "expect scene == Test", "quit 0"});
    Frames(1);
    EXPECT_TRUE(Printed("expect failed: time.scale == 2 (is 1)"));
    EXPECT_TRUE(Printed("unknown command 'nonsense' (try 'help')"));
    EXPECT_TRUE(Printed("wait: expected seconds, e.g. 'wait 1.5'"));
    EXPECT_TRUE(Printed("still here"));
    EXPECT_TRUE(Printed("expect ok: scene == Test"));
    EXPECT_EQ(c.failures(), 1);
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(Engine::Get().exitStatus(), 1);
}
}  // namespace
