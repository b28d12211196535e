#pragma once
// The game's log: a debug channel for diagnostics and an error channel for faults.
// Lines go to stderr through spdlog; tests capture them with Log::Capture.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogChannel { Debug, Error };

class Log {
  public:
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogChannel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogChannel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    static void Write(LogChannel channel, std::string_view line);

    // Silences the debug channel on stderr (errors always print); captures still see it.
    static void SetDebugVisible(bool visible);

    struct Line {
        LogChannel channel;
        std::string text;
    };

    // While alive, records every line written from any thread. Nested captures each see all lines.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<Line> Lines() const;
        bool Contains(std::string_view fragment) const;
        size_t Count(std::string_view fragment) const;
        void Clear();

      private:
        friend class Log;
        mutable std::mutex mutex_;
        std::vector<Line> lines_;
    };
};
