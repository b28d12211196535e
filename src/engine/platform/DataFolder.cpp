/*
 * Works out the per-user data folder on each call to Path and creates it if needed. An override
 * wins; otherwise the environment is read again, so a change to either takes effect on the next
 * call.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace {
std::mutex gMutex;
std::filesystem::path gOverride;

// The user's home: $HOME, else the password database, else the working folder.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    // The error_code overload gives an empty path instead of throwing when the working folder
    // cannot be read.
    std::error_code error;
    return std::filesystem::current_path(error);
}

std::filesystem::path DefaultFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "breachline";
    }
    return HomeFolder() / ".local" / "share" / "breachline";
}
}  // namespace

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder;
    {
        // The lock covers the read of gOverride, which SetOverride may change from another thread;
        // the disk work below uses a copy outside it.
        std::lock_guard lock(gMutex);
        folder = gOverride.empty() ? DefaultFolder() : gOverride;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Data folder {}: cannot create it: {}", folder.string(), error.message());
    }
    return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gOverride = folder;
}
