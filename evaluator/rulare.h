// Runs one program the way a grader does: in a working directory of its own, with its standard
// streams on files, under a time limit, a cap on what it may write and a cap on its memory, and
// measures its wall time and peak memory. Used by the evaluator, the tests and the benchmark.
#pragma once

#include <string>
#include <vector>

struct Limits {
    double seconds = 10;                // wall time; then the whole process group is killed
    long long write_bytes = 64ll << 20; // the largest file it may write (0: no cap)
    long long resident_bytes = 0;       // killed when its resident memory passes this (0: none)
    long long address_bytes = 0;        // a cap on its address space (0: none)
    bool writes_fail = false;           // every write to a file fails, as on a full disk
};

struct Outcome {
    int exit_code = -1;          // its exit status, when it exited
    int signal = 0;              // the signal that ended it, otherwise
    bool timed_out = false;      // killed at the time limit
    bool wrote_too_much = false; // stopped at the write cap
    bool memory_cap = false;     // killed at the memory cap
    double seconds = 0;          // wall time
    long long peak_kb = 0;       // peak resident memory
};

// Starts argv (argv[0] is a path) in `dir` with standard input read from `in` and standard
// output and error written to `out` and `err` (each a path; "" means /dev/null and "-" a closed
// stream), the variables
// in `env` ("NAME=value") added to its environment.
Outcome run_program(const std::vector<std::string>& argv, const std::string& dir,
                    const std::string& in, const std::string& out, const std::string& err,
                    const Limits& limits, const std::vector<std::string>& env = {});

// Starts a small helper process that does every later run_program: a child inherits the
// resident memory of the process that forks it until it starts its program, and that would count
// in its measured peak. Call it first thing in main, before any large allocation.
void start_runner();

// A whole file's bytes ("" when it cannot be read), and a file made to hold `text`.
std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& text);

// A signal's short name, e.g. "SIGSEGV".
std::string signal_name(int signal);
