#pragma once
// Records a run's input, or plays a recording back, one frame at a time. Step() runs once a
// frame after the event phase (platform events, touch kit, console scripts) has settled the
// frame's input: recording, it notes the named inputs as the game will read them and the
// pointer events the UI received; replaying, it gives the game the recorded frame instead of
// any live input and feeds the recorded pointer events to the UI. After the last recorded
// frame a replay goes on with nothing pressed, so the game holds its last state until the
// script, --frames or the player ends the run.
#include <filesystem>
#include <optional>

#include "engine/ui/InputRecording.h"

class InputTape {
  public:
    static InputTape& Get();

    // Starts recording with this header (seed, fixed step, level); the names are the known
    // buttons and axes.
    void StartRecording(uint64_t seed, float fixedDt, int32_t level);
    // Plays `recording` back from the next Step on.
    void StartReplay(InputRecording recording);
    void Step();
    // Ends recording or replay; a recording is written to `file` (false with the reason).
    bool SaveRecording(const std::filesystem::path& file, std::string& why);
    void Stop();

    bool recording() const { return recording_; }
    bool replaying() const { return replay_.has_value(); }
    // Frames recorded so far, or frames of the replay played so far.
    size_t frame() const { return next_; }
    const InputRecording& tape() const { return tape_; }

  private:
    InputTape() = default;
    void Capture();
    void Feed();

    bool recording_ = false;
    InputRecording tape_;
    std::optional<InputRecording> replay_;
    std::vector<RecordedPointer> pendingPointers_;
    size_t next_ = 0;
};
