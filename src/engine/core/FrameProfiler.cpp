/*
 * Times the phases of a frame and turns the sums into a table of averages. Begin stores a start
 * time in the phase's own slot, End adds the time since then to that phase's total, and the
 * averages divide by the frames counted through FrameDone.
 */
#include "engine/core/FrameProfiler.h"

#include <fmt/format.h>

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Events:
            return "events";
        case FramePhase::Completions:
            return "completions";
        case FramePhase::Start:
            return "start";
        case FramePhase::Fixed:
            return "fixed";
        case FramePhase::Update:
            return "update";
        case FramePhase::LateUpdate:
            return "late-update";
        case FramePhase::AnimAudio:
            return "anim-audio-particles";
        case FramePhase::Render:
            return "render";
        case FramePhase::EndOfFrame:
            return "end-of-frame";
        case FramePhase::Count:
            break;
    }
    // Reached for Count and for values outside the enum.
    return "?";
}

void FrameProfiler::Begin(FramePhase p) {
    started_[static_cast<size_t>(p)] = Clock::now();
}

void FrameProfiler::End(FramePhase p) {
    auto i = static_cast<size_t>(p);
    // Adds to the total, so a phase entered twice in one frame counts both spans; End relies on an
    // earlier Begin for the same phase.
    totalMs_[i] += std::chrono::duration<double, std::milli>(Clock::now() - started_[i]).count();
}

double FrameProfiler::AverageMs(FramePhase p) const {
    // No frames yet gives 0 instead of a division by zero; 12 ms over 3 frames gives 4.
    return frames_ ? totalMs_[static_cast<size_t>(p)] / static_cast<double>(frames_) : 0.0;
}

std::string FrameProfiler::Report() const {
    std::string out = fmt::format("profile over {} frames (ms per frame):\n", frames_);
    double sum = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(FramePhase::Count); ++i) {
        double avg = AverageMs(static_cast<FramePhase>(i));
        sum += avg;
        out += fmt::format("  {:<22} {:9.4f}\n", FramePhaseName(static_cast<FramePhase>(i)), avg);
    }
    out += fmt::format("  {:<22} {:9.4f}\n", "total", sum);
    return out;
}

void FrameProfiler::Reset() {
    totalMs_.fill(0.0);
    frames_ = 0;
}
