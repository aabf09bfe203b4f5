// Runs one program as a grader does: in a working directory of its own, its standard streams on
// files, under limits of CPU time, memory, stack and output, optionally in a bubblewrap sandbox
// (izolare.h); and measures its CPU time, wall time and peak memory.
//
// spawn is thread-safe, each call waiting for its own run alone. After start_runner, a call goes
// to the runner, a small process forked before any large allocation that forks one process per
// run (server.cpp), so that no run inherits the caller's memory; without it, a call forks from
// the caller (rulare.cpp).
#pragma once

#include <string>
#include <vector>

namespace rulare {

struct Limits {
    double seconds = 10;                // CPU time (user + system) of the program and its children
    double wall_seconds = 0;            // a wall-clock guard from the program's start (not the
                                        // sandbox's set-up), less the time it waited for a CPU
                                        // (0: 2 x seconds + 1 s)
    long long write_bytes = 64ll << 20; // the largest file it may write (0: no cap)
    long long resident_bytes = 0;       // killed when its resident memory passes this (0: none)
    long long address_bytes = 0;        // a cap on its address space (0: none)
    long long stack_bytes = 0;          // its stack limit (0: as inherited)
    bool isolated = false;              // inside a bubblewrap sandbox (izolare.h)
    bool writes_fail = false;           // every write to a file fails, as on a full disk
    double setup_delay_seconds = 0;     // for tests: the start made this much slower before the
                                        // program starts (in a sandbox, its set-up)
};

struct Outcome {
    int exit_code = -1;          // its exit status, when it exited
    int signal = 0;              // the signal that ended it, otherwise
    bool timed_out = false;      // its CPU time passed the limit, or it met the wall-clock guard
    bool wall_guard = false;     // timed out at the wall-clock guard, its CPU time within the limit
    bool wrote_too_much = false; // stopped at the write cap
    bool memory_cap = false;     // killed at the memory cap
    double seconds = 0;          // wall time, from the moment the program itself started
    double cpu_seconds = 0;      // user + system: its own and its waited-for children's; in a
                                 // sandbox, every process's of the sandbox
    long long peak_kb = 0;       // peak resident memory
    int start_error = 0;         // the errno of exec when the program itself could not start
    int runner_error = 0;        // the errno of a step of the runner that failed (see below)
    char runner_step[160] = "";  // that step and what it worked on, e.g. "chdir /x"
};

// Starts argv (argv[0] is a path) in `dir` with standard input read from `in` and standard
// output and error written to `out` and `err` (each a path; "" means /dev/null and "-" a closed
// stream), the variables in `env` ("NAME=value") added to its environment. It inherits no other
// descriptor. Isolated, it may also read the files in `readable`.
Outcome spawn(const std::vector<std::string>& argv, const std::string& dir, const std::string& in,
              const std::string& out, const std::string& err, const Limits& limits,
              const std::vector<std::string>& env = {},
              const std::vector<std::string>& readable = {});

// "" when the run got under way, else what failed in the runner, e.g.
// "chdir /x: ENOENT (No such file or directory)": the caller cannot trust the outcome.
std::string runner_failure(const Outcome& outcome);

// Why the program could not start, in a few words, e.g. "format necunoscut".
std::string start_failure(const Outcome& outcome);

// Starts the runner. Call it first thing in main, before any large allocation and before any
// thread: a child inherits the resident memory of the process that forks it until it starts its
// program, and that would count in its measured peak.
void start_runner();

// Kills every run in flight, whole, and waits until they are gone; the calls waiting for them
// never return. For a process about to end on a signal.
void stop_runs();

// Empty while the runner serves, or when none was started; once it is gone (killed, say by the
// kernel's out-of-memory killer), how it ended, in words: every later spawn fails as a failure
// of the runner, and the process should stop or say so.
std::string runner_gone();

// A signal's short name, e.g. "SIGSEGV".
std::string signal_name(int signal);

} // namespace rulare
