// The runner as its callers use it: what it says when a run cannot start, runs in flight from
// several threads at once, and runs in a scratch directory.
#include "fisiere.h"
#include "izolare.h"
#include "lucru.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <ostream>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using rulare::Files;
using rulare::isolation_problem;
using rulare::Limits;
using rulare::Outcome;
using rulare::read_file;
using rulare::run_in_scratch;
using rulare::runner_failure;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::spawn;
using rulare::Streams;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

// Each failure of the runner carries its step and errno back; a program that cannot start is
// an outcome of its own, not an exit status.
TEST(Rulare, FailuresCarriedBack) {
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
        const Outcome o = spawn(row.argv, row.dir, row.in, "", "", Limits{});
        EXPECT_EQ(runner_failure(o), row.failure);
        EXPECT_EQ(o.start_error, row.start_error);
        EXPECT_EQ(o.exit_code, -1);
    }
}

// A descriptor that the caller left open across exec does not reach the program.
TEST(Rulare, OnlyStandardStreamsInherited) {
    const int open_fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(open_fd, 3);
    const std::string fd = std::to_string(open_fd);
    const Outcome o = spawn({"/bin/sh", "-c", "[ -e /proc/self/fd/" + fd + " ] && exit 7; exit 0"},
                            "", "", "", "", Limits{});
    close(open_fd);
    EXPECT_EQ(o.exit_code, 0) << "descriptor " << fd << " was inherited";
}

// Through the runner, from eight threads at once: each call gets its own run's outcome.
TEST(Rulare, SeveralThreads) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; t++)
        threads.emplace_back([t, &wrong] {
            for (int k = 0; k < 5; k++) {
                const int status = 10 * t + k;
                const Outcome o = spawn({"/bin/sh", "-c", "exit " + std::to_string(status)}, "", "",
                                        "", "", Limits{});
                wrong[t] += o.exit_code == status && runner_failure(o).empty() ? 0 : 1;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

// How a run ended, as the outcome says it.
struct End {
    int exit_code = -1;
    int signal = 0;
    bool timed_out = false, wall_guard = false, memory_cap = false, wrote_too_much = false;
    bool operator==(const End& o) const {
        return exit_code == o.exit_code && signal == o.signal && timed_out == o.timed_out &&
               wall_guard == o.wall_guard && memory_cap == o.memory_cap &&
               wrote_too_much == o.wrote_too_much;
    }
};

std::ostream& operator<<(std::ostream& out, const End& e) {
    return out << "exit " << e.exit_code << ", signal " << e.signal << ", timed out " << e.timed_out
               << ", wall guard " << e.wall_guard << ", memory cap " << e.memory_cap
               << ", wrote too much " << e.wrote_too_much;
}

bool running(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc"))
        if (read_file((entry.path() / "comm").string()) == name + "\n")
            return true;
    return false;
}

// How each kind of run ends, in a sandbox and without: the same outcome, measured, never read
// from what the program printed. A time-limit row reports at least the limit it passed.
TEST(Rulare, HowRunsEnd) {
    struct Row {
        std::string name, script;
        double seconds;
        End end;
    };
    const int K = SIGKILL;
    // Named after this process, so that a copy of the test running at the same time is not seen.
    const std::string orphan = "urma" + std::to_string(getpid());
    const std::vector<Row> rows = {
        {"busy loop", "while :; do :; done", 0.5, {-1, K, true, false, false, false}},
        // Under one tick of CPU time, which the watch of /proc cannot see: only the check at
        // the end finds it over the limit.
        {"just over the limit, then ends",
         "i=0; while [ $i -lt 2000 ]; do i=$((i+1)); done",
         0.001,
         {0, 0, true, false, false, false}},
        {"sleeper", "exec sleep 30", 0.5, {-1, K, true, true, false, false}},
        {"writer past the cap",
         "exec head -c 3000000 /dev/zero > mare",
         10,
         {-1, SIGXFSZ, false, false, false, true}},
        {"memory hog",
         "x=$(head -c 400000000 /dev/zero | tr '\\0' a); echo ${#x}",
         10,
         {-1, K, false, false, true, false}},
        {"kill -SEGV $$", "kill -SEGV $$", 10, {-1, SIGSEGV, false, false, false, false}},
        {"return 139", "exit 139", 10, {139, 0, false, false, false, false}},
        {"a child outlives its parent",
         "cp /bin/sleep " + orphan + " && (setsid ./" + orphan + " 30 &) && sleep 0.2",
         10,
         {0, 0, false, false, false, false}},
        {"crash under ulimit -c unlimited",
         "ulimit -c unlimited 2>/dev/null; kill -SEGV $$",
         10,
         {-1, SIGSEGV, false, false, false, false}},
        {"timeout's own text, then 126",
         "echo \"/usr/bin/timeout: failed to run command '/program/x': No such file or "
         "directory\" >&2; exit 126",
         10,
         {126, 0, false, false, false, false}},
    };
    for (const bool isolated : {false, true}) {
        if (isolated && !isolation_problem().empty())
            GTEST_SKIP() << "no sandbox here, isolated rows skipped: " << isolation_problem();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name + (isolated ? ", isolated" : ", plain"));
            ScratchRun request;
            request.argv = {"/bin/sh", "-c", row.script};
            request.limits.seconds = row.seconds;
            // Only the sleeper meets the wall-clock guard, however loaded the machine.
            request.limits.wall_seconds = row.end.wall_guard ? 1 : 600;
            request.limits.write_bytes = 1 << 20;
            request.limits.resident_bytes = 64 << 20;
            request.limits.isolated = isolated;
            const ScratchResult ran = run_in_scratch(request);
            const Outcome& o = ran.outcome;
            EXPECT_EQ(runner_failure(o), "");
            EXPECT_EQ(o.start_error, 0);
            EXPECT_EQ((End{o.exit_code, o.signal, o.timed_out, o.wall_guard, o.memory_cap,
                           o.wrote_too_much}),
                      row.end);
            if (o.timed_out && !o.wall_guard) {
                EXPECT_GE(o.cpu_seconds, row.seconds);
            }
            if (o.wall_guard) {
                EXPECT_GE(o.seconds, 1.0);
                EXPECT_LT(o.cpu_seconds, row.seconds);
            }
            EXPECT_EQ(ran.files.count("core"), 0u) << "a core file was written";
            if (row.end.signal == SIGSEGV) {
                EXPECT_EQ(ran.err, "");
            }
        }
        EXPECT_FALSE(running(orphan)) << (isolated ? "isolated" : "plain");
    }
}

// A start slowed down before the program runs (on a loaded machine, joining the control groups and
// building the sandbox can take seconds) is not the program's time: a wall-clock guard shorter
// than the delay does not end it, and its wall time does not count the delay.
TEST(Rulare, SlowStartNotTheProgramsTime) {
    for (const bool isolated : {false, true}) {
        if (isolated && !isolation_problem().empty())
            GTEST_SKIP() << "no sandbox here, isolated row skipped: " << isolation_problem();
        SCOPED_TRACE(isolated ? "isolated" : "plain");
        ScratchRun request;
        request.argv = {"/bin/true"};
        request.limits.seconds = 0.5;
        request.limits.wall_seconds = 0.5;
        request.limits.setup_delay_seconds = 1.2;
        request.limits.isolated = isolated;
        const Outcome o = run_in_scratch(request).outcome;
        EXPECT_EQ(runner_failure(o), "");
        EXPECT_EQ(o.exit_code, 0);
        EXPECT_FALSE(o.timed_out) << o.cpu_seconds << " s of CPU in " << o.seconds << " s";
        EXPECT_LT(o.seconds, 1.2);
    }
}

// On a loaded machine a loop still ends at its CPU limit, not at the wall-clock guard: the time
// it waited for a CPU does not count. Six loops share its CPU, so 0.3 s of CPU takes it over 2 s,
// past the 1.6 s guard.
TEST(Rulare, LoadedMachineEndsAtTheCpuLimit) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &mine))
        cpu++;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    std::vector<pid_t> load;
    for (int i = 0; i < 6; i++) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            sched_setaffinity(0, sizeof one, &one);
            alarm(60); // ends by itself should the test die
            for (volatile unsigned spin = 0;; spin = spin + 1) {
            }
        }
        load.push_back(pid);
    }
    ScratchRun request;
    request.argv = {"/usr/bin/taskset", "-c", std::to_string(cpu),
                    "/bin/sh",          "-c", "while :; do :; done"};
    request.limits.seconds = 0.3;
    const Outcome o = run_in_scratch(request).outcome;
    for (const pid_t pid : load) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(runner_failure(o), "");
    EXPECT_TRUE(o.timed_out);
    EXPECT_FALSE(o.wall_guard) << o.cpu_seconds << " s of CPU in " << o.seconds << " s";
    EXPECT_GE(o.cpu_seconds, 0.3);
    EXPECT_GT(o.seconds, 1.6) << "the loop was not slowed down: the test shows nothing";
}

// ---- running in a scratch directory ----

// An empty directory of the test's own, for scratch directories to go in; removed at the end.
struct Parent {
    fs::path path;
    Parent() {
        std::string pattern = (fs::temp_directory_path() / "cerc-proba-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Parent() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// What the program wrote and left comes back: its streams, every file and directory below its
// working directory, and a link as a name with no bytes, neither read nor entered.
TEST(Rulare, ScratchReadsBackWhatWasLeft) {
    const std::string leaves = "cat; printf eroare >&2; printf rezultat > rez.out; mkdir -p d/e; "
                               "printf b > d/f; mkfifo p; ln -s date.in legat; ln -s d spre_d; "
                               "ln -s nicaieri rupt";
    const Files task = {{"date.in", "1 2\n"}, {"sub/", ""}};
    struct Row {
        std::string name, script;
        std::optional<std::set<std::string>> read_only;
        bool out_elsewhere; // standard output sent elsewhere before the run: not read back
        std::string out, err;
        Files files;
        std::set<std::string> special;
    };
    const std::vector<Row> rows = {
        {"everything read",
         leaves,
         std::nullopt,
         false,
         "tastat\n",
         "eroare",
         {{"date.in", "1 2\n"},
          {"sub/", ""},
          {"rez.out", "rezultat"},
          {"d/", ""},
          {"d/e/", ""},
          {"d/f", "b"},
          {"p", ""},
          {"legat", ""},
          {"spre_d", ""},
          {"rupt", ""}},
         {"p", "legat", "spre_d", "rupt"}},
        {"only the named files read",
         leaves,
         std::set<std::string>{"rez.out"},
         true,
         "",
         "eroare",
         {{"date.in", ""},
          {"sub/", ""},
          {"rez.out", "rezultat"},
          {"d/", ""},
          {"d/e/", ""},
          {"d/f", ""},
          {"p", ""},
          {"legat", ""},
          {"spre_d", ""},
          {"rupt", ""}},
         {"p", "legat", "spre_d", "rupt"}},
        {"its directory removed",
         "cd .. && rm -r work && cat",
         std::nullopt,
         false,
         "tastat\n",
         "",
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Parent parent;
        ScratchRun request;
        request.argv = {"/bin/sh", "-c", row.script};
        request.files = task;
        request.typed = "tastat\n";
        request.parent = parent.path.string();
        request.read_only = row.read_only;
        if (row.out_elsewhere)
            request.prepare = [](const std::string&, Streams& streams) {
                write_file(streams.out, "nu se citeste");
                streams.out = "";
            };
        const ScratchResult ran = run_in_scratch(request);
        EXPECT_EQ(ran.outcome.exit_code, 0);
        EXPECT_EQ(ran.out, row.out);
        EXPECT_EQ(ran.err, row.err);
        EXPECT_EQ(ran.files, row.files);
        EXPECT_EQ(ran.special, row.special);
        EXPECT_TRUE(fs::is_empty(parent.path));
    }
}

// The scratch directory goes when the call ends in an exception.
TEST(Rulare, ScratchRemovedOnException) {
    Parent parent;
    ScratchRun request;
    request.argv = {"/bin/true"};
    request.files = {{"a/b", "x"}};
    request.parent = parent.path.string();
    std::string seen;
    request.prepare = [&seen](const std::string& scratch, Streams&) {
        seen = scratch;
        throw std::runtime_error("oprit");
    };
    EXPECT_THROW(run_in_scratch(request), std::runtime_error);
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(fs::is_empty(parent.path));
}

// The scratch directory goes even when the program took away every right on it and on what it
// left. Root needs no rights, so as root the call is made by another user, in a child process.
TEST(Rulare, ScratchRemovedWhateverTheProgramDid) {
    Parent parent;
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    fs::permissions(parent.path, fs::perms::all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(3);
        ScratchRun request;
        // A runner started as root runs the program as root: its files are given to the user.
        request.argv = {"/bin/sh", "-c",
                        "mkdir -p d/e && printf x > d/e/f && chown -R \"$OWNER\" .. && "
                        "chmod 000 d/e/f d/e d .. ."};
        request.env = {"OWNER=" + std::to_string(user)};
        request.files = {{"date.in", "1\n"}};
        request.parent = parent.path.string();
        try {
            _exit(run_in_scratch(request).outcome.exit_code == 0 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::is_empty(parent.path));
}

} // namespace
