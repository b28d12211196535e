#pragma once
// Start-up, the frame loop and shut-down of one game run.
#include "app/AppOptions.h"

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
    AppOptions options_;
};
