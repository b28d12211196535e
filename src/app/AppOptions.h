#pragma once
// The command line of the breachline executable.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;   // no window, no GL, no audio device
    bool offscreen = false;  // render with no display (SDL offscreen driver)
    bool touch = false;      // mouse acts as touches; phone layout
    std::string dataDir;     // overrides $XDG_DATA_HOME/breachline
    std::string contentDir;  // overrides the content folder found beside the program
    std::optional<unsigned long long> seed;
    std::optional<float> fixedDt;     // seconds of unscaled time per frame; no sleeping
    std::optional<long long> frames;  // quit after this many frames
    std::vector<std::string> execFiles;
    std::vector<std::string> cmds;
    std::optional<int> level;  // start this level directly
    std::string recordFile;    // --record: write the run's input here at the end
    std::string replayFile;    // --replay: play this recording back (seed, step, level from it)
    bool autoplay = false;     // the player bot plays from the start
    bool profile = false;
    bool version = false;
    bool hostedLoop = false;  // the host (a browser) runs the frame loop and paces the frames
    int width = 1280;
    int height = 720;
};

// Parses argv. Returns an exit status when the process should end now (help, version, error).
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out);
