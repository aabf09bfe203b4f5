// The evaluator's command line: its settings, which every step of a grading reads, and their
// parsing and checks, which stop a wrong command before anything runs; and where an exercise's
// example and statement are, which the tests, the report and --enunt all need.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

struct Settings {
    std::string exercise;
    std::vector<std::string> solutions;
    int tests = 20;
    unsigned seed = 1;
    double seconds = 0;      // 0: from the model's time
    long long memory_mb = 0; // 0: from the model's peak
    bool exact = false;
    bool keep_all = false;
    bool isolated = true;
    std::string csv, page;            // --csv, --raport: "" for none
    std::string export_dir, from_dir; // --exporta, --din: "" for none
    std::string added_dir;            // --adauga: "" for none
    int only_test = 0;                // --test K: 1 to the number of tests, 0 for every test
    int threads = std::max(1u, std::thread::hardware_concurrency()); // --paralel
    bool statement = false;                                          // only print the statement
};

// The settings of a command line; a wrong one ends the evaluator with a line on stderr and exit
// status 2, and -h with the help.
Settings parse(int argc, char** argv);

// A wrong command: says what is wrong on stderr, with where the usage is, and exits with 2.
[[noreturn]] void usage_error(const std::string& message);

// The folder of the evaluator's own program, where the models are; "." when it cannot be read.
std::string self_directory();

// The folder of an exercise's statement and example. The one place that knows where they are:
// installed, under ../share/ beside the evaluator's own folder; else in the source tree.
std::filesystem::path exercise_folder(const std::string& exercise);

// enunt.md in the exercise's folder.
std::filesystem::path statement_file(const std::string& exercise);

// What a solution is: a source that gets compiled, or a program that runs as it is. The
// extension counts whatever its case, as Windows editors write it: .C and .CPP too.
enum class Kind { cpp, c, program };

Kind kind_of(const std::string& solution);

// "" when the solution is a source or a program that can start, else why it cannot.
std::string why_not_runnable(const std::string& solution);
