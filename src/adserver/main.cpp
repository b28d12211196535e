// breachline-adserver: the game's local ad server on its own, for tests and for pointing several
// games at one (settings: "network": {"adServer": "http://127.0.0.1:PORT"}).
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <thread>

#include "adserver/AdServer.h"
#include "engine/core/ContentFolder.h"

namespace {
// The type that a signal handler may portably write; main polls it, so the shutdown itself runs
// outside the handler.
volatile std::sig_atomic_t stopping = 0;
void OnSignal(int) {
    stopping = 1;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Breachline's local ad server"};
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string file = (ContentFolder::Path() / "ads.json").string();
    // A negative value means the option was not given. The check below admits 0 to 60, so --delay
    // 0 still overrides the file.
    double delay = -1;
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on (0: a free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--file", file, "the fills file")->capture_default_str();
    app.add_option("--delay", delay, "seconds every reply waits (overrides the file)")
        ->check(CLI::Range(0.0, 60.0));
    CLI11_PARSE(app, argc, argv);

    AdServer server(AdBook::Load(file));
    if (delay >= 0) server.SetReplyDelay(delay);
    if (server.Start(host, port) < 0) return 1;
    std::printf("breachline-adserver: listening on %s\n", server.base().c_str());
    // Output to a pipe is buffered, so without the flush a program waiting for the address might
    // not see it while the server runs.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
