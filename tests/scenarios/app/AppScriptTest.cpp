// Drives the real breachline executable headless through console scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunCommand.h"

namespace {
using Outcome = CommandOutcome;

// Each test builds a command line, runs the game as a child process through this helper and judges
// it by exit status and captured output. The fixture gives every test a data folder of its own, so
// two runs in one test can share saved progress while different tests cannot. Standard error is
// dropped unless the caller names a file for it, so messages sent there do not show up in the
// returned text.
Outcome Breachline(const std::string& args, const char* stderrTo = "/dev/null") {
    return RunCommand(std::string(BREACHLINE_EXE) + " " + args + " 2>" + stderrTo);
}

class AppScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep apart tests that run at the same time in separate
        // processes.
        dir = std::filesystem::temp_directory_path() /
              ("bl-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Nothing here ends the run, so a caller has to add a quit command or --frames. At a step of
    // 0.02 s, one second of game time is 50 frames on a machine of any speed.
    std::string Base() { return "--headless --fixed-dt 0.02 --seed 1 --data-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(AppScriptTest, startup_scene_hands_over_to_menu_and_progress_survives_the_process) {
    // The temporary stream is destroyed at the end of this statement, which closes the script
    // before the game opens it.
    std::ofstream(dir / "first.txt") << "# the start-up scene waits, then loads the menu\n"
                                        "expect scene == Startup\n"
                                        "wait 1.1\n"
                                        "expect scene == FPS_Menu\n"
                                        "prefs set coins int 720\n"
                                        "prefs intarray set PurchasedItem 0 3\n"
                                        "quit\n";
    Outcome first = Breachline(Base() + " --exec " + (dir / "first.txt").string());
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.find("expect failed"), std::string::npos) << first.out;

    // A new process on the same data folder, so the values can only come from what the first run
    // saved. Status 3 is neither plain success nor a failed expect (1), which shows that the
    // script reached its quit.
    Outcome second = Breachline(
        Base() + R"( --cmd "prefs get coins; prefs intarray get PurchasedItem; quit 3")");
    EXPECT_EQ(second.status, 3);
    EXPECT_NE(second.out.find("coins = 720"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("PurchasedItem = [0, 3]"), std::string::npos) << second.out;
}

TEST_F(AppScriptTest, failed_expect_exits_one_and_run_state_is_readable) {
    Outcome r = Breachline(
        Base() +
        R"( --cmd "get GlobalConstant.numOfGarnad; set GlobalConstant.totalKill 5; expect GlobalConstant.totalKill == 6; echo after; quit 0")");
    // The status is 1 although the script ends in quit 0: an earlier failed expect outweighs the
    // status given to quit. The script still runs on, as the echoed word shows.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("GlobalConstant.numOfGarnad = 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("expect failed: GlobalConstant.totalKill == 6 (is 5)"), std::string::npos);
    EXPECT_NE(r.out.find("after"), std::string::npos);
}

TEST_F(AppScriptTest, scene_loads_leave_run_state_alone) {
    // Loads one scene by name and one by index, with two frames after each for the switch to
    // happen. The expects are checked inside the game, so status 0 is enough to prove them.
    Outcome r = Breachline(
        Base() +
        R"( --cmd "set GlobalConstant.selectedlevel 4; set GlobalConstant.isAutoFire false; scene FPS_Menu; frames 2; scene 1; frames 2; expect scene == FPS_Menu; expect GlobalConstant.selectedlevel == 4; expect GlobalConstant.isAutoFire == false; quit")");
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(AppScriptTest, frames_option_ends_the_run_and_version_prints) {
    EXPECT_EQ(Breachline(Base() + " --frames 5").status, 0);
    Outcome v = Breachline("--version");
    EXPECT_EQ(v.status, 0);
    // rfind from position 0 can match only at the very start, so the output must begin with this
    // word.
    EXPECT_EQ(v.out.rfind("breachline ", 0), 0u);
}
TEST_F(AppScriptTest, command_line_refuses_values_that_make_no_run_with_a_usage_line) {
    struct Case {
        std::string args;
        const char* reason;
    };
    // nan and inf are read as numbers by the standard parsing functions, and nan fails every
    // comparison, so a plain "not above zero" test would let it through.
    const Case cases[] = {
        {"--headless --fixed-dt nan", "--fixed-dt"},
        {"--headless --fixed-dt inf", "--fixed-dt"},
        {"--headless --fixed-dt -0.5", "--fixed-dt"},
        {"--headless --fixed-dt 0", "--fixed-dt"},
        {"--headless --level 99999", "--level: no level 99999"},
        {"--headless --level -1", "--level: no level -1"},
        {"--headless --data-dir ''", "--data-dir: the folder name is empty"},
        {"--headless --frames soon", "--frames"},
    };
    for (const Case& c : cases) {
        const std::string err = (dir / "stderr.txt").string();
        // The short frame limit ends the run if a bad value is accepted, so the test fails instead
        // of hanging. In the last case it follows a bad --frames, which must be refused all the
        // same.
        const Outcome r = Breachline(c.args + " --frames 3", err.c_str());
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.args << ": " << text;
        EXPECT_NE(text.find("usage: breachline"), std::string::npos) << c.args << ": " << text;
    }
    // The lowest level index is accepted, so -1 and 99999 are refused for their values and not for
    // the option.
    EXPECT_EQ(Breachline(Base() + " --level 0 --frames 3").status, 0);
}
}  // namespace

namespace {
// Takes the last hash printed: 13 is the length of "state.hash = " and 16 the length of the hash.
// Gives an empty string when there is none.
std::string HashIn(const std::string& out) {
    const size_t at = out.rfind("state.hash = ");
    return at == std::string::npos ? std::string() : out.substr(at + 13, 16);
}
}  // namespace

TEST_F(AppScriptTest, a_replay_reaches_the_recorded_state_and_a_cut_file_is_refused) {
    const std::string tape = (dir / "run.blr").string();
    Outcome recorded = Breachline(
        "--headless --fixed-dt 0.0166667 --seed 5 --level 0 --data-dir " + (dir / "a").string() +
        " --record " + tape +
        R"( --cmd "input Forward down; frames 90; input Forward up; input Fire down; frames 40; )"
        R"(input Fire up; input Jump tap; frames 30; get state.hash; quit")");
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    // Without this check, two runs that print no hash would compare equal below.
    ASSERT_EQ(HashIn(recorded.out).size(), 16u) << recorded.out;

    // Seed, step and level come from the file; the script's own input is not played.
    Outcome replayed = Breachline("--headless --data-dir " + (dir / "b").string() + " --replay " +
                                  tape + R"( --cmd "input Back down; frames 160; get state.hash")");
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    // The replay script's 160 frames equal the recorded 90 + 40 + 30, so both hashes are taken at
    // the same frame.
    EXPECT_EQ(HashIn(replayed.out), HashIn(recorded.out)) << replayed.out;

    std::filesystem::resize_file(tape, std::filesystem::file_size(tape) - 20);
    // Built by hand because the error message has to arrive in the captured output.
    const std::string cmd = std::string(BREACHLINE_EXE) + " --headless --replay " + tape + " 2>&1";
    const Outcome r = RunCommand(cmd);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--replay " + tape + ": damaged or cut short"), std::string::npos)
        << r.out;
}
