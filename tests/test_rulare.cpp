// The runner as its callers use it: what it says when a run cannot start, and runs in flight
// from several threads at once.
#include "rulare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Each failure of the runner carries its step and errno back; a program that cannot start is
// an outcome of its own, not an exit status.
TEST(Runner, FailuresCarriedBack) {
    struct Row {
        std::vector<std::string> argv;
        std::string dir, in, failure;
        int start_error;
    };
    const std::vector<Row> rows = {
        {{"/bin/true"},
         "/nu/exista",
         "",
         "chdir /nu/exista: ENOENT (No such file or directory)",
         0},
        {{"/bin/true"},
         "",
         "/nu/exista",
         "stdin /nu/exista: ENOENT (No such file or directory)",
         0},
        {{"/nu/exista"}, "", "", "", ENOENT},
        {{"/"}, "", "", "", EACCES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argv[0] + " in " + row.dir);
        const Outcome o = run_program(row.argv, row.dir, row.in, "", "", Limits{});
        EXPECT_EQ(runner_failure(o), row.failure);
        EXPECT_EQ(o.start_error, row.start_error);
        EXPECT_EQ(o.exit_code, -1);
    }
}

// A descriptor that the caller left open across exec does not reach the program.
TEST(Runner, OnlyStandardStreamsInherited) {
    const int open_fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(open_fd, 3);
    const std::string fd = std::to_string(open_fd);
    const Outcome o =
        run_program({"/bin/sh", "-c", "[ -e /proc/self/fd/" + fd + " ] && exit 7; exit 0"}, "", "",
                    "", "", Limits{});
    close(open_fd);
    EXPECT_EQ(o.exit_code, 0) << "descriptor " << fd << " was inherited";
}

// Through the runner, from eight threads at once: each call gets its own run's outcome.
TEST(Runner, SeveralThreads) {
    start_runner();
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; t++)
        threads.emplace_back([t, &wrong] {
            for (int k = 0; k < 5; k++) {
                const int status = 10 * t + k;
                const Outcome o = run_program({"/bin/sh", "-c", "exit " + std::to_string(status)},
                                              "", "", "", "", Limits{});
                wrong[t] += o.exit_code == status && runner_failure(o).empty() ? 0 : 1;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

} // namespace
