// Running a program on a test for a grading: each run in a scratch directory of its own under
// the context's scratch root, in a sandbox when the context has one; and the internal error,
// which stops a grading when the evaluator or its system fails, not the solution.
#pragma once

#include "context.h"
#include "generatoare.h"
#include "rulare.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace notare {

using rulare::Files;
using rulare::Limits;
using rulare::Outcome;

// A failure of the evaluator itself or of its system, not of the solution: the grading stops.
struct InternalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reason of a failed file operation, in words.
std::string reason(int error);

// Writes a file whole; an InternalError, with the reason, when it cannot.
void write_or_fail(const std::filesystem::path& path, const std::string& text);

// What a run did and left: its outcome, its console and errors, its output file, other names.
struct Ran {
    Outcome outcome;
    std::string out, err;
    bool has_output_file = false;
    std::string output_file;
    std::vector<std::string> left; // the names it left there besides the task files, sorted
    Files left_files; // the regular files among them, by path, up to the cap execute was given
};

// Runs argv in `dir` as spawn does, in a sandbox when the context has one and with the
// caller's sanitizer settings; an InternalError when the runner itself failed, whose outcome
// could not be trusted.
Outcome spawn_checked(const Context& context, const std::vector<std::string>& argv,
                      const std::string& dir, const std::string& in, const std::string& out,
                      const std::string& err, Limits limits,
                      const std::vector<std::string>& readable = {});

// Runs the program on a test in a directory of this run alone under the scratch root, removed
// after; an InternalError when the runner failed or the test's files could not be written.
Ran execute(const Context& context, const std::string& program, const Test& test,
            const std::string& output, const Limits& limits, size_t left_cap = 0);

} // namespace notare
