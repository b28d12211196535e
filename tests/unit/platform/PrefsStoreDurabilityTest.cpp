// A set is durable once it returns: a writer killed at any moment never leaves an older value
// than one it acknowledged, nor a value it never wrote.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

namespace {
// Child process: counts "coins" up from what is stored, writing each value to `ackFd` once its
// set has returned. Runs until killed.
[[noreturn]] void CountCoins(const std::filesystem::path& file, int ackFd) {
    PrefsStore store;
    store.Open(file);
    for (int value = store.GetInt("coins") + 1;; ++value) {
        store.SetInt("coins", value);
        if (write(ackFd, &value, sizeof value) != sizeof value) _exit(1);
    }
}

// Reads acknowledged values until `wanted` have arrived or the writer is gone; returns the last.
int ReadAcks(int fd, int wanted, int last) {
    for (int got = 0; got < wanted;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) break;
        int value = 0;
        if (read(fd, &value, sizeof value) != sizeof value) break;
        last = value;
        ++got;
    }
    return last;
}

TEST(PrefsStoreDurability, a_killed_writer_never_loses_an_acknowledged_set) {
    TempFolder temp;
    const auto file = temp / "prefs.db";
    std::mt19937 random(20240611);
    Log::Capture capture;
    int acknowledged = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountCoins(file, fds[1]);
        }
        close(fds[1]);

        // Let it run for a random number of sets, then a random few microseconds more, so the
        // kill lands anywhere in a set: before, during or after its commit.
        acknowledged = ReadAcks(fds[0], std::uniform_int_distribution(1, 40)(random), acknowledged);
        usleep(std::uniform_int_distribution(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died on its own";
        // Acknowledgements already in the pipe were sent after their sets returned.
        for (int value = 0; read(fds[0], &value, sizeof value) == sizeof value;) {
            acknowledged = value;
        }
        close(fds[0]);

        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        const int stored = store.GetInt("coins", -1);
        // At most one set past the last acknowledgement can have landed: the one in flight.
        EXPECT_GE(stored, acknowledged);
        EXPECT_LE(stored, acknowledged + 1);
        acknowledged = stored;
    }
    EXPECT_GT(acknowledged, 20);
    EXPECT_FALSE(capture.Contains("damaged")) << "no kill may damage the file";
    EXPECT_FALSE(capture.Contains("moved it to"));
}
}  // namespace
