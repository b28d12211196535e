#pragma once
// Runs a shell command line (the built game, usually) and collects what it writes to standard
// output and how it ended. Standard error goes where the command line sends it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandOutcome {
    int status = -1;  // the exit status; -1 when it could not start or did not exit
    std::string out;
};

inline CommandOutcome RunCommand(const std::string& commandLine) {
    CommandOutcome r;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
