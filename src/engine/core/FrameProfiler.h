/*
 * Keeps a start time and a running total for each phase, indexed by the enum's value, and one
 * frame count that all averages share.
 */
#pragma once
// Per-phase wall-clock totals of the frame function, for --profile.
#include <array>
#include <chrono>
#include <string>

enum class FramePhase {
    Events,
    Completions,
    Start,
    Fixed,
    Update,
    LateUpdate,
    AnimAudio,
    Render,
    EndOfFrame,
    // Sizes the arrays and ends the loop in Report, so new phases go before it.
    Count
};

const char* FramePhaseName(FramePhase phase);

class FrameProfiler {
  public:
    void Begin(FramePhase phase);
    void End(FramePhase phase);
    void FrameDone() { ++frames_; }
    double AverageMs(FramePhase phase) const;
    long long frames() const { return frames_; }
    std::string Report() const;  // one line per phase, averages in milliseconds
    void Reset();

  private:
    using Clock = std::chrono::steady_clock;
    std::array<Clock::time_point, static_cast<size_t>(FramePhase::Count)> started_{};
    std::array<double, static_cast<size_t>(FramePhase::Count)> totalMs_{};
    long long frames_ = 0;
};
