#include "engine/platform/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace {
constexpr size_t kMaxUrl = 2048;
constexpr std::string_view kScheme = "https://";

LinkOpener::Mode gMode = LinkOpener::Mode::LogOnly;
std::string gLast;
int gCount = 0;

bool StartOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter would land in the game's terminal; it goes nowhere instead.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("link: cannot start xdg-open: {}", std::strerror(error));
        return false;
    }
    // Reaped off the game thread so the opener never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
}  // namespace

void LinkOpener::SetMode(Mode mode) {
    gMode = mode;
}

LinkOpener::Mode LinkOpener::mode() {
    return gMode;
}

bool LinkOpener::IsSafeUrl(std::string_view url) {
    if (url.size() <= kScheme.size() || url.size() > kMaxUrl ||
        url.substr(0, kScheme.size()) != kScheme)
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        const bool allowed =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
        if (!allowed) return false;
    }
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Error("link: refused an address that is not a plain https:// URL ({} bytes)",
                   url.size());
        return false;
    }
    gLast = url;
    ++gCount;
    if (gMode == Mode::LogOnly) {
        Log::Debug("link: {}", url);
        return true;
    }
    return StartOpener(url);
}

const std::string& LinkOpener::lastOpened() {
    return gLast;
}

int LinkOpener::openedCount() {
    return gCount;
}
