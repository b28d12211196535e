#pragma once
// Where the game keeps what outlives the process (saved progress, caches): one folder per user.
#include <filesystem>

class DataFolder {
  public:
    // $XDG_DATA_HOME/breachline, or ~/.local/share/breachline, or the override when one is set.
    // Created on demand; a folder that cannot be created is logged and its path still returned,
    // so callers see the failure when they write there and can fall back.
    static std::filesystem::path Path();

    // Set by --data-dir DIR. An empty path goes back to the default.
    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride() { SetOverride({}); }
};
