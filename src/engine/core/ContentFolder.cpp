#include "engine/core/ContentFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace {
std::mutex gMutex;
std::filesystem::path gOverride;

// The nearest ancestor of the program's folder that holds share/breachline. Empty when the
// program's path is unknown or no such folder exists above it.
std::filesystem::path BesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (std::filesystem::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const std::filesystem::path candidate = dir / "share" / "breachline";
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        if (dir == dir.root_path()) break;
    }
    return {};
}

std::filesystem::path DefaultFolder() {
    if (const char* env = std::getenv("BREACHLINE_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    // Looked up once: the program does not move while it runs.
    static const std::filesystem::path beside = BesideProgram();
    if (!beside.empty()) return beside;
    return "data";
}
}  // namespace

std::filesystem::path ContentFolder::Path() {
    std::lock_guard lock(gMutex);
    return gOverride.empty() ? DefaultFolder() : gOverride;
}

void ContentFolder::SetOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gOverride = folder;
}

std::filesystem::path ContentFolder::Resolve(const std::filesystem::path& relative) {
    return relative.is_absolute() ? relative : Path() / relative;
}
