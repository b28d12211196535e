#pragma once
// Start-up, the frame loop and shut-down of one game run.
#include <memory>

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

  private:
    bool QueueScripts();
    bool LoadReplay();  // false (with a line on stderr) for a bad or cut recording
    void StartTape();
    void SaveTape();
    AppOptions options_;
    std::unique_ptr<InputRecording> replay_;
};
