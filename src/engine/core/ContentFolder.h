#pragma once
// Where the game's content is read from: the data folder holding levels/, weapons.json, sounds …
// It is found beside the program, so the game runs from its build tree and from an installed
// tree alike, and no source path is compiled in.
#include <filesystem>

class ContentFolder {
  public:
    // The first of: the override (--content-dir DIR); $BREACHLINE_DATA_DIR; the nearest
    // share/breachline found walking up from the program's folder (an installed tree keeps the
    // program in bin/, a build tree links share/breachline to the source data folder); data/
    // under the working folder.
    static std::filesystem::path Path();

    // Set by --content-dir DIR. An empty path goes back to the default.
    static void SetOverride(const std::filesystem::path& folder);

    // A path inside the content folder; an absolute path is returned unchanged.
    static std::filesystem::path Resolve(const std::filesystem::path& relative);
};
