#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/ContentFolder.h"
#include "game/mission/MissionContent.h"

namespace {
// A refused command line: the reason and the usage line on stderr, exit status 2.
int Refuse(const std::string& reason) {
    std::fprintf(stderr,
                 "breachline: %s\nusage: breachline [OPTIONS] (breachline --help lists them)\n",
                 reason.c_str());
    return 2;
}

// What the parser's own checks cannot say: values that parse but make no run.
std::optional<std::string> Fault(const AppOptions& o, bool dataDirGiven) {
    if (dataDirGiven && o.dataDir.empty()) return "--data-dir: the folder name is empty";
    // A frame of NaN or infinite seconds never advances game time; over a second per frame
    // the fixed steps (8 at most) cannot keep up with it.
    if (o.fixedDt && !(std::isfinite(*o.fixedDt) && *o.fixedDt > 0.0f && *o.fixedDt <= 1.0f))
        return "--fixed-dt: seconds per frame must be a number above 0 and at most 1";
    if (o.level) {
        // The levels of the folder the game will play, read once: the mission keeps this catalog.
        if (!o.contentDir.empty()) ContentFolder::SetOverride(o.contentDir);
        const int count = MissionContent::Catalog().count();
        if (*o.level < 0 || *o.level >= count) {
            return "--level: no level " + std::to_string(*o.level) + " (the levels are 0 to " +
                   std::to_string(count - 1) + ")";
        }
    }
    return std::nullopt;
}
}  // namespace

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Breachline: a mission-based first-person shooter", "breachline"};
    app.add_flag("--headless", o.headless, "Run with no window, renderer or audio device");
    app.add_flag("--offscreen", o.offscreen, "Render with no display (for screenshots)");
    app.add_flag("--touch", o.touch, "Mouse clicks act as touches; phone control layout");
    CLI::Option* dataDir =
        app.add_option("--data-dir", o.dataDir, "Folder for saved progress and caches");
    app.add_option("--content-dir", o.contentDir,
                   "The game's content folder (levels/, weapons.json ...) instead of the one "
                   "beside the program")
        ->check(CLI::ExistingDirectory);
    app.add_option("--seed", o.seed, "Seed of the game's random generator");
    app.add_option(
        "--fixed-dt", o.fixedDt,
        "Every frame advances exactly S seconds (above 0, at most 1) and does not sleep");
    app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--exec", o.execFiles, "Run a console script file")->check(CLI::ExistingFile);
    app.add_option("--cmd", o.cmds, "Run console commands, separated by ';'");
    app.add_option("--level", o.level, "Start level N (zero-based) directly");
    app.add_option("--record", o.recordFile,
                   "Record the run's seed, step, level and input of every frame to FILE");
    app.add_option("--replay", o.replayFile,
                   "Play a recording back: its seed, step and level, and no live input")
        ->check(CLI::ExistingFile);
    app.add_flag("--autoplay", o.autoplay, "The player bot plays the missions (bot on)");
    app.add_flag("--profile", o.profile, "Print per-phase frame time averages at exit");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    app.add_flag("--version", o.version, "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        return Refuse(e.what());
    }
    if (o.version) {
        std::printf("breachline %s\n", BREACHLINE_VERSION);
        return 0;
    }
    if (auto fault = Fault(o, dataDir->count() > 0)) return Refuse(*fault);
    return std::nullopt;
}
