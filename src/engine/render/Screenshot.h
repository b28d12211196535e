#pragma once
// Screenshots as PNG files. Capture queues a path; the render module writes it from the next
// frame it draws (after the UI, before presenting). Headless runs have nothing to capture.
#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"

class Renderer;

class Screenshot {
  public:
    // False (and a log line) when there is no picture to take (headless).
    static bool Capture(const std::string& path);
    // Writes every queued capture from renderer's back buffer; called by the render module.
    static void WritePending(Renderer& renderer);
    // Writes image as PNG; false with a log line naming the file on failure.
    static bool Write(const RgbaImage& image, const std::string& path);
    // The console command "screenshot FILE".
    static void RegisterCommand();

  private:
    static inline std::vector<std::string> pending_;
};
