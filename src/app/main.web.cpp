// The browser's start-up: the page owns the frame loop, so the game runs one frame per display
// frame through emscripten_set_main_loop_arg. Saved progress lives on the browser's storage
// (IndexedDB, mounted at /saves): it is read before the game starts and written back after every
// committed change, so closing the tab loses nothing the game had acknowledged.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "engine/core/Console.h"
#include "engine/platform/PrefsStore.h"

namespace {
constexpr const char* kSaves = "/saves";

struct WebRun {
    AppOptions options;
    Application* app = nullptr;
    bool started = false;
};

// Mounts the browser store and starts reading it (web/saves.js); Module.blSavesReady turns 1
// when done.
void MountSaves() {
    EM_ASM({ Module.blMountSaves(UTF8ToString($0)); }, kSaves);
}

void Frame(void* arg) {
    auto* run = static_cast<WebRun*>(arg);
    if (!run->started) {
        if (!EM_ASM_INT({ return Module.blSavesReady; })) return;
        run->started = true;
        // The browser store lives on the page's thread; in the threaded build a commit made on a
        // worker queues the write there instead of calling into a worker's empty page state.
        PrefsStore::SetAfterCommit([] { MAIN_THREAD_ASYNC_EM_ASM({ Module.blFlush(); }); });
        run->app = new Application(run->options);
        if (auto status = run->app->Start()) {
            std::fprintf(stderr, "breachline: cannot start (status %d)\n", *status);
            emscripten_cancel_main_loop();
        }
        EM_ASM({
            if (Module.blStarted) Module.blStarted();
        });
        return;
    }
    if (!run->app->Step()) {
        const int status = run->app->Finish();
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.blFinished) Module.blFinished($0);
            },
            status);
    }
}
}  // namespace

// The page's console: runs one line of the game console and returns what it printed, so the
// page and its tests use the same commands as scripts do natively.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bl_web_console(const char* line) {
    static std::string printed;
    Console& console = Console::Get();
    const size_t before = console.output().size();
    console.Execute(line ? line : "");
    printed.clear();
    const auto& out = console.output();
    for (size_t i = before; i < out.size(); ++i) {
        if (!printed.empty()) printed += '\n';
        printed += out[i];
    }
    return printed.c_str();
}

int main(int argc, char** argv) {
    static WebRun run;
    if (auto status = ParseAppOptions(argc, argv, run.options)) return *status;
    run.options.hostedLoop = true;
    if (run.options.dataDir.empty()) run.options.dataDir = std::string(kSaves) + "/breachline";
    MountSaves();
    emscripten_set_main_loop_arg(Frame, &run, 0, false);
    return 0;
}
