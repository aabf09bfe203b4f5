// What a grading takes from its caller: its settings, and a context holding all it needs from
// outside, so that gradings with contexts of their own can run at once in one process.
#pragma once

#include "lucru.h"
#include "rulare.h"
#include "verdict.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::run_in_scratch;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::spawn;

struct Settings {
    int tests = 20;          // generated tests, after the examples
    unsigned seed = 1;       // the same seed, the same tests
    double seconds = 0;      // 0: from the model's time (limite.h)
    long long memory_mb = 0; // 0: from the model's peak
    bool exact = false;      // compare bytes, not as white-diff does
    bool keep_all = false;   // keep every test, not only the failing ones
    int threads = std::max(1u, std::thread::hardware_concurrency()); // runs at once
    std::string from_dir; // the folder the tests were read from; "" when generated
    // The number of the one test graded, of a set whose other tests and report stay kept as an
    // earlier grading left them; 0 when the whole set is graded.
    int only_test = 0;
};

// How a grading starts its programs: `spawn` its compilations, `run_in_scratch` its tests (the
// model's and the solutions'). Each call may come from any thread.
struct Runner {
    std::function<Outcome(const std::vector<std::string>& argv, const std::string& dir,
                          const std::string& in, const std::string& out, const std::string& err,
                          const Limits& limits, const std::vector<std::string>& env,
                          const std::vector<std::string>& readable)>
        spawn = rulare::spawn;
    std::function<ScratchResult(const ScratchRun& run)> run_in_scratch = rulare::run_in_scratch;
};

struct Context {
    std::filesystem::path scratch_root; // an existing directory: each run's goes below it
    bool isolated = false;              // every run in a sandbox (see isolation_problem first)
    std::string models;                 // the folder of the model programs
    Runner runner;
    // The console report, each piece as soon as it is ready and in order; unset, none. Called
    // one piece at a time, from the threads that run the tests.
    std::function<void(const std::string& text)> report;
    // Each solution's grade once it is whole, by its place among the solutions, one call at a
    // time; unset, none. What a front end shows of a grading that a signal stops.
    std::function<void(size_t solution, const Grade& grade)> graded;
    // Each test's result as soon as it has run, whatever the order the tests end in, by its
    // solution's place among the solutions, one call at a time; unset, none. What a front end
    // shows of a grading in progress.
    std::function<void(size_t solution, const TestResult& result)> tested;
    // A compilation's CPU time and memory (which the budget of parallel runs counts too); at
    // either, it ends as a compile error that says so.
    double compile_seconds = 10;
    long long compile_mb = 512;
};

} // namespace notare
