// Loading the data folder: a faulty level is left out and logged, the game keeps the others in
// file name order with indices 0..n-1, and nothing a folder holds makes loading throw.
#include <gtest/gtest.h>

#include <fstream>

#include "ContentFixture.h"
#include "engine/core/Log.h"
#include "game/mission/content/LevelCatalog.h"
#include "support/TempFolder.h"

namespace {
using nlohmann::json;

void Write(const std::filesystem::path& path, const std::string& text) {
    // Makes the "levels" folder along with the first file written into it.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a catalog reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A valid level marked by its name and kill goal, so a test can tell which file ended up at which
// index.
json Named(const char* name, int kills) {
    json level = TestLevel();
    level["name"] = name;
    level["tagetkill"] = kills;
    return level;
}

class LevelCatalogTest : public ::testing::Test {
  protected:
    // Every test starts with a sound environment; one that needs another writes over this file.
    void SetUp() override { Write(folder / "environment.json", TestEnvironment().dump()); }
    TempFolder folder;
};

TEST_F(LevelCatalogTest, a_faulty_level_is_left_out_and_the_others_close_up_in_order) {
    Write(folder / "levels/level_00.json", Named("First", 1).dump());
    json bad = Named("Second", 2);
    // A word in place of three numbers, deep inside the level, so the logged path has to lead all
    // the way to it.
    bad["enemies"][1]["patrol"]["waypoints"][0] = "north";
    Write(folder / "levels/level_01.json", bad.dump());
    Write(folder / "levels/level_02.json", Named("Third", 2).dump());
    Write(folder / "levels/level_10.json", Named("Fourth", 0).dump());  // after 02, not after 01
    // Not a level file by its name: it is neither loaded nor listed among those left out.
    Write(folder / "levels/notes.txt", "not a level");

    Log::Capture log;
    const LevelCatalog catalog = LevelCatalog::Load(folder.path());
    // Fatal on a mismatch, because Find gives null for an index past the end and the next lines
    // use its result directly.
    ASSERT_EQ(catalog.count(), 3);
    EXPECT_EQ(catalog.Find(0)->name, "First");
    EXPECT_EQ(catalog.Find(1)->name, "Third");
    // The index is the place in the catalog and not the number in the file name: with level_01
    // gone, level_02.json moves up to 1.
    EXPECT_EQ(catalog.Find(1)->index, 1);
    EXPECT_EQ(catalog.Find(1)->file, "level_02.json");
    EXPECT_EQ(catalog.Find(2)->name, "Fourth");
    EXPECT_EQ(catalog.Find(3), nullptr);
    EXPECT_EQ(catalog.Find(-1), nullptr);
    EXPECT_EQ(catalog.leftOut(), std::vector<std::string>{"level_01.json"});
    EXPECT_TRUE(log.Contains("level_01.json: /enemies/1/patrol/waypoints/0: expected [x, y, z]"));
    EXPECT_TRUE(log.Contains("level_01.json: left out of the game"));
    EXPECT_EQ(catalog.faultCount(), 1);
    const auto objectives = catalog.Objectives();
    ASSERT_EQ(objectives.size(), 3u);
    // The objectives use the same indices as Find, so entry 1 is "Third" with its 2 kills and the
    // one charge from TestLevel.
    EXPECT_EQ(objectives[1].TotalKill, 2);
    EXPECT_EQ(objectives[1].plantBomb, 1);
}

TEST_F(LevelCatalogTest, unreadable_and_empty_files_are_faults_not_crashes) {
    Write(folder / "levels/level_00.json", "");
    // Bytes that are not valid UTF-8, so the parser meets bad text rather than a bad field.
    Write(folder / "levels/level_01.json", std::string("\xff\xfe{", 3));
    Write(folder / "levels/level_02.json", Named("Good", 1).dump());
    const LevelCatalog catalog = LevelCatalog::Load(folder.path());
    ASSERT_EQ(catalog.count(), 1);
    EXPECT_EQ(catalog.Find(0)->name, "Good");
    // Both bad files are listed, and the good one after them still loads, at index 0.
    EXPECT_EQ(catalog.leftOut().size(), 2u);
}

TEST_F(LevelCatalogTest, a_missing_folder_gives_an_empty_catalog) {
    Log::Capture log;
    // This folder is never created, so neither the environment nor a levels folder can be found.
    const LevelCatalog catalog = LevelCatalog::Load(folder / "nowhere");
    EXPECT_EQ(catalog.count(), 0);
    EXPECT_FALSE(catalog.environment().valid);
    EXPECT_TRUE(log.Contains("environment.json: /: cannot be read"));
}

// Without a usable environment the levels still load (goals are still checked), so one broken
// file does not take every mission with it; placement cannot be checked and is not.
TEST_F(LevelCatalogTest, a_broken_environment_leaves_levels_unchecked_for_placement) {
    // Replaces the sound environment that SetUp wrote.
    Write(folder / "environment.json", "{ not json");
    json level = Named("Floating", 2);
    // 40 m up is above the environment's ceiling of 30 and far from any ground. A placement check
    // would turn this level away, so its loading shows that none was made.
    level["enemies"][0]["position"] = {0, 40, 0};
    Write(folder / "levels/level_00.json", level.dump());
    Log::Capture log;
    const LevelCatalog catalog = LevelCatalog::Load(folder.path());
    EXPECT_FALSE(catalog.environment().valid);
    EXPECT_EQ(catalog.count(), 1);
    EXPECT_TRUE(log.Contains("levels are loaded without placement checks"));
}

TEST_F(LevelCatalogTest, the_default_folder_is_the_build_data_folder_unless_overridden) {
    // The build tree's share/breachline, found beside the test program, is the source data.
    const std::filesystem::path source = std::filesystem::path(BREACHLINE_SOURCE_DIR) / "data";
    // equivalent() asks whether both paths lead to the same folder, so a link or another spelling
    // of the path still matches.
    EXPECT_TRUE(std::filesystem::equivalent(LevelCatalog::DataFolder(), source));
    LevelCatalog::SetDataFolderOverride(folder.path());
    Write(folder / "levels/level_00.json", Named("Here", 1).dump());
    // Load without an argument reads the folder that DataFolder gives, here the override.
    EXPECT_EQ(LevelCatalog::Load().Find(0)->name, "Here");
    // The override outlives the test while its folder does not. Clearing it brings the default
    // back for whatever runs next.
    LevelCatalog::SetDataFolderOverride({});
    EXPECT_TRUE(std::filesystem::equivalent(LevelCatalog::DataFolder(), source));
}
}  // namespace
