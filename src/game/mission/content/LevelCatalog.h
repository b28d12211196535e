#pragma once
// Every level of the game and the environment they share, read from the data folder:
// <folder>/environment.json and <folder>/levels/level_NN.json. A level file with any fault is
// left out of the game and logged; the others keep their file name order and are numbered
// 0..n-1 without gaps, so the per-level tables built from the catalog (goals, starts, object
// groups, the menu's objective records) always agree and have an entry for every level.
// Loading never throws; a missing or broken folder gives an empty catalog and log lines.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonReport.h"
#include "game/mission/content/EnvironmentData.h"
#include "game/mission/content/LevelData.h"

// What the level map and the briefing panel show for one level (same field names as theirs).
struct LevelObjective {
    int TotalKill = 0;  // `tagetkill`
    int plantBomb = 0;  // `Numc4explosion`
};

class LevelCatalog {
  public:
    static LevelCatalog Load(const std::filesystem::path& folder = DataFolder());

    // The folder content is read from: the override when set, else the build's data/ folder.
    static std::filesystem::path DataFolder();
    static void SetDataFolderOverride(const std::filesystem::path& folder);  // empty: default

    const EnvironmentData& environment() const { return environment_; }
    const std::vector<LevelData>& levels() const { return levels_; }
    int count() const { return static_cast<int>(levels_.size()); }
    const LevelData* Find(int index) const;  // null when out of range

    std::vector<LevelObjective> Objectives() const;

    // Every fault and notice reported while loading, in order; the files left out.
    const std::vector<JsonFault>& faults() const { return faults_; }
    int faultCount() const;
    const std::vector<std::string>& leftOut() const { return leftOut_; }

  private:
    void Collect(const JsonReport& report);

    EnvironmentData environment_;
    std::vector<LevelData> levels_;
    std::vector<JsonFault> faults_;
    std::vector<std::string> leftOut_;
};
