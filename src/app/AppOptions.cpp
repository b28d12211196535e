#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Breachline: a mission-based first-person shooter", "breachline"};
    app.add_flag("--headless", o.headless, "Run with no window, renderer or audio device");
    app.add_flag("--offscreen", o.offscreen, "Render with no display (for screenshots)");
    app.add_flag("--touch", o.touch, "Mouse clicks act as touches; phone control layout");
    app.add_option("--data-dir", o.dataDir, "Folder for saved progress and caches");
    app.add_option("--seed", o.seed, "Seed of the game's random generator");
    app.add_option("--fixed-dt", o.fixedDt,
                   "Every frame advances exactly S seconds and does not sleep")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--exec", o.execFiles, "Run a console script file")->check(CLI::ExistingFile);
    app.add_option("--cmd", o.cmds, "Run console commands, separated by ';'");
    app.add_option("--level", o.level, "Start level N (zero-based) directly");
    app.add_flag("--profile", o.profile, "Print per-phase frame time averages at exit");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    app.add_flag("--version", o.version, "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (o.version) {
        std::printf("breachline %s\n", BREACHLINE_VERSION);
        return 0;
    }
    return std::nullopt;
}
