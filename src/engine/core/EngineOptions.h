#pragma once
// How this run of the engine talks to the machine, decided at start-up from the command line.
#include <string>

struct EngineOptions {
    bool headless = false;   // null renderer and audio: no window, no GL, no device
    bool offscreen = false;  // real GL with no display (SDL offscreen driver / EGL)
    bool touch = false;      // mouse acts as touches; phone control layout
    int width = 1280;        // window or offscreen target, pixels
    int height = 720;
    std::string title = "Breachline";
};
