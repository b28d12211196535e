// The installed tree (cmake --install) runs from anywhere and finds its own content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace {
using Outcome = CommandOutcome;

// Standard output and error together.
Outcome Shell(const std::string& cmd) {
    // In a chain such as "cd x && game" the redirection applies to the last command, here the
    // game.
    return RunCommand(cmd + " 2>&1");
}

// Every test gets an install of its own, so it may move or change the tree without affecting
// another.
class InstalledGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("bl-install-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        // Also creates root itself. The working folder stays empty, so content cannot be found
        // relative to it.
        std::filesystem::create_directories(root / "elsewhere");
        // cmake --install copies what is already built, so the build has to be finished before
        // this test runs.
        const Outcome install =
            Shell(std::string(BREACHLINE_CMAKE) + " --install " + BREACHLINE_TEST_BINARY_DIR +
                  " --prefix " + (root / "prefix").string());
        // A failure here makes GoogleTest skip the test body, but TearDown() still removes the
        // folder.
        ASSERT_EQ(install.status, 0) << install.out;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs the installed game headless from a folder unrelated to the build or the source.
    Outcome Play(const std::string& extra) {
        return Shell("cd " + (root / "elsewhere").string() + " && " +
                     (root / "prefix/bin/breachline").string() +
                     " --headless --fixed-dt 0.02 --seed 1 --data-dir " + (root / "user").string() +
                     " " + extra +
                     R"( --cmd "scene GamePlay; wait 2; expect scene == GamePlay; quit 0")");
    }
    std::filesystem::path root;
};

TEST_F(InstalledGameTest, the_installed_game_plays_a_mission_with_its_own_content) {
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "prefix/share/breachline/weapons.json"));
    const Outcome played = Play("");
    EXPECT_EQ(played.status, 0) << played.out;
    // The game can report a bad content file and still exit with 0, so the output is searched too.
    EXPECT_EQ(played.out.find("cannot read"), std::string::npos) << played.out;
}

TEST_F(InstalledGameTest, content_dir_points_the_game_at_a_moved_content_folder) {
    // Empties the place the other test relies on, so the run has to take its content from the
    // option.
    std::filesystem::rename(root / "prefix/share/breachline", root / "moved");
    const Outcome played = Play("--content-dir " + (root / "moved").string());
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(played.out.find("cannot read"), std::string::npos) << played.out;
}
}  // namespace
