// Whole missions won by the real game, headless: each playthrough script (playthrough_levelNN.txt
// beside this file) drives the breachline executable on level NN with the console's aim, input,
// wait and expect, and the run must end with status 0 (every expect held).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace {
using Outcome = CommandOutcome;

Outcome Breachline(const std::string& args) {
    return RunCommand(std::string(BREACHLINE_EXE) + " " + args + " 2>&1");
}

// The lines a failing run printed about its goals: enough to see how far it got.
std::string Summary(const std::string& out) {
    std::string lines;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? end : end - at);
        if (line.find("expect") != std::string::npos || line.find("[error]") != std::string::npos)
            lines += line + "\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

class PlaythroughTest : public ::testing::TestWithParam<int> {};

TEST_P(PlaythroughTest, the_script_wins_the_level_with_real_shooting) {
    const int level = GetParam();
    char name[32];
    std::snprintf(name, sizeof name, "playthrough_level%02d.txt", level);
    const std::filesystem::path script =
        std::filesystem::path(BREACHLINE_SOURCE_DIR) / "tests/scenarios/mission" / name;
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("bl-playthrough-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    const Outcome run =
        Breachline("--headless --fixed-dt 0.0166667 --seed 1 --data-dir " + data.string() +
                   " --level " + std::to_string(level) + " --exec " + script.string());
    std::filesystem::remove_all(data);
    EXPECT_EQ(run.status, 0) << Summary(run.out);
    EXPECT_NE(run.out.find("expect ok: mission.state == won"), std::string::npos)
        << Summary(run.out);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaythroughTest, ::testing::Values(0, 1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });
}  // namespace
