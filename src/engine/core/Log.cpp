/*
 * Sends each line first to the live captures and then to stderr through one spdlog logger.
 * Captures register themselves in a shared list for as long as they live. Write takes the list's
 * lock and then each capture's own, and that order must be kept.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace {
std::mutex gCapturesMutex;
std::vector<Log::Capture*> gCaptures;
std::atomic<bool> gDebugVisible{true};

spdlog::logger& Logger() {
    // Built once on first use, which C++ makes thread-safe; spdlog throws when a logger name is
    // registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("breachline");
        made->set_pattern("[%^%l%$] %v");
        // spdlog's default level is info, which would drop debug lines.
        made->set_level(spdlog::level::debug);
        return made;
    }();
    return *logger;
}
}  // namespace

void Log::Write(LogChannel channel, std::string_view line) {
    {
        std::lock_guard lock(gCapturesMutex);
        for (Capture* capture : gCaptures) {
            std::lock_guard inner(capture->mutex_);
            capture->lines_.push_back({channel, std::string(line)});
        }
    }
    if (channel == LogChannel::Error) {
        // The line is passed as an argument, so braces in it are not read as format fields.
        Logger().error("{}", line);
    } else if (gDebugVisible.load()) {
        Logger().debug("{}", line);
    }
}

void Log::SetDebugVisible(bool visible) {
    gDebugVisible = visible;
}

Log::Capture::Capture() {
    std::lock_guard lock(gCapturesMutex);
    gCaptures.push_back(this);
}

Log::Capture::~Capture() {
    // Waits for a Write in progress, so no thread appends to a capture that is gone.
    std::lock_guard lock(gCapturesMutex);
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

std::vector<Log::Line> Log::Capture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::Capture::Contains(std::string_view fragment) const {
    // Takes no lock here: Count locks the same non-recursive mutex.
    return Count(fragment) > 0;
}

size_t Log::Capture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void Log::Capture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}
