/*
 * Loads the shared environment and then the level files of a data folder into one catalog. The
 * environment comes first because its shapes are needed to check the placements in each level.
 * Level files are picked by name, sorted by number, parsed one at a time, and either given the
 * next free index or listed as left out. Report entries from both stages are gathered in the
 * catalog, including those of levels that were dropped.
 */
#include "game/mission/content/LevelCatalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "game/mission/content/EnvironmentGeometry.h"

namespace {
// Process-wide, and empty means no override. Load's default argument reads it at the call, so it
// has to be set before Load.
std::filesystem::path gOverride;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes this check and yields empty text; only a read error gives nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The NN of "level_NN.json", or nothing for any other name.
std::optional<long> LevelNumber(const std::string& name) {
    const std::string prefix = "level_", suffix = ".json";
    // The length test leaves room for at least one character between prefix and suffix, so
    // "level_.json" is refused.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Six digits at most, so the value is no more than 999999 and std::stol cannot overflow.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return std::stol(digits);
}
}  // namespace

std::filesystem::path LevelCatalog::DataFolder() {
    return gOverride.empty() ? ContentFolder::Path() : gOverride;
}

void LevelCatalog::SetDataFolderOverride(const std::filesystem::path& folder) {
    gOverride = folder;
}

LevelCatalog LevelCatalog::Load(const std::filesystem::path& folder) {
    LevelCatalog catalog;
    {
        JsonReport report("environment.json");
        if (auto text = ReadFile(folder / "environment.json")) {
            catalog.environment_ = EnvironmentData::Parse(*text, report);
        } else {
            report.Fault("/", "cannot be read from " + (folder / "environment.json").string());
        }
        if (!catalog.environment_.valid) {
            Log::Error("environment.json: unusable; levels are loaded without placement checks");
        }
        catalog.Collect(report);
    }
    // Built after parsing because it keeps a reference to the catalog's environment and pointers
    // to its elements.
    const EnvironmentGeometry geometry(catalog.environment_);
    const EnvironmentData* environment =
        catalog.environment_.valid ? &catalog.environment_ : nullptr;

    std::vector<std::pair<long, std::string>> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range, and the failure is
    // logged after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "levels", error)) {
        const std::string name = entry.path().filename().string();
        if (auto number = LevelNumber(name)) {
            files.emplace_back(*number, name);
        } else {
            Log::Debug("levels/{}: not a level file name (level_NN.json), skipped", name);
        }
    }
    if (error) {
        Log::Error("levels: cannot list {}: {}", (folder / "levels").string(), error.message());
    }
    // Directory order is unspecified. Sorting by number puts level_2 before level_10, and equal
    // numbers fall back to the name.
    std::sort(files.begin(), files.end());

    for (const auto& [number, name] : files) {
        JsonReport report(name);
        std::optional<LevelData> level;
        if (auto text = ReadFile(folder / "levels" / name)) {
            level = LevelData::Parse(name, *text, environment, environment ? &geometry : nullptr,
                                     report);
        } else {
            report.Fault("/", "cannot be read");
        }
        catalog.Collect(report);
        if (!level) {
            Log::Error("{}: left out of the game", name);
            catalog.leftOut_.push_back(name);
            continue;
        }
        // The count before the push is the level's position in levels_, which Find relies on. If
        // the second of three files is left out, the third gets index 1.
        level->index = catalog.count();
        catalog.levels_.push_back(std::move(*level));
    }
    Log::Debug("levels: {} loaded, {} left out", catalog.count(), catalog.leftOut_.size());
    return catalog;
}

const LevelData* LevelCatalog::Find(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &levels_[static_cast<size_t>(index)];
}

std::vector<LevelObjective> LevelCatalog::Objectives() const {
    std::vector<LevelObjective> objectives;
    for (const auto& level : levels_) objectives.push_back({level.tagetkill, level.Numc4explosion});
    return objectives;
}

int LevelCatalog::faultCount() const {
    // Entries that are not fatal stay in faults_ but are not counted here.
    return static_cast<int>(
        std::count_if(faults_.begin(), faults_.end(), [](const JsonFault& f) { return f.fatal; }));
}

void LevelCatalog::Collect(const JsonReport& report) {
    faults_.insert(faults_.end(), report.entries().begin(), report.entries().end());
}
