#pragma once
// Start-up, the frame loop and shut-down of one game run.
#include <chrono>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "engine/ui/InputRecording.h"

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs frames until a quit is asked for; returns the process exit status.
    int Run();

    // The same in three steps, for a host that owns the frame loop (the browser calls Step once
    // per display frame). Start returns an exit status when the run cannot start; Step runs one
    // frame and returns false when the run is over; Finish shuts down and returns the status.
    std::optional<int> Start();
    bool Step();
    int Finish();

  private:
    bool QueueScripts();
    bool LoadReplay();  // false (with a line on stderr) for a bad or cut recording
    void StartTape();
    void SaveTape();
    AppOptions options_;
    std::unique_ptr<InputRecording> replay_;
    std::chrono::steady_clock::time_point last_;
    long long frames_ = 0;
    bool paced_ = false;  // recording at a fixed step in a window: still paced at real time
    bool scripted_ = false;
    bool queued_ = false;
};
