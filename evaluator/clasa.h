// What grading a class leaves behind: the results of every solution on every test, the summary
// that says why each lost points, a CSV line per solution and one HTML page for the whole class.
#pragma once

#include "generatoare.h"

#include <string>
#include <vector>

// The kinds of verdict, as the summary, the CSV and the page count them.
enum class VerdictKind { ok, wrong, time, memory, runtime, missing, compile };

// How a run with a runtime verdict ended.
enum class RunEnd { not_started, output_cap, signal, exit_code };

// A test's verdict: its kind, and for a runtime error what its text says of how the run ended.
struct Verdict {
    VerdictKind kind = VerdictKind::ok;
    RunEnd end = RunEnd::exit_code;
    std::string start_error; // not_started: why, in words
    long long cap_mb = 0;    // output_cap: the cap it wrote past
    int signal = 0;          // signal: the one that ended it
    int exit_code = 0;       // exit_code: its status
};

// The verdict as the report, the CSV and the page write it, e.g. "Eroare la executie (SIGSEGV)".
std::string verdict_text(const Verdict& verdict);

// The word of a kind in the summary: "OK", "gresit", "timp", "memorie", "executie", "lipsa",
// "compilare".
const char* kind_word(VerdictKind kind);

struct TestResult {
    size_t number = 0; // the test's place in the whole set, from 1
    Verdict verdict;
    std::string detail; // the report's lines on why it failed: the difference, stderr, files left
    double seconds = 0;
    long long peak_kb = 0;
    double limit_seconds = 0;
    long long limit_kb = 0;
};

struct Grade {
    std::string path; // as given on the command line
    std::string name; // its row in the summary
    int points = 0;
    int first_failed = 0;        // 0: none, every test was OK
    bool compiled = true;        // false: a compile error, or it cannot run, and no test ran
    std::string compiler_output; // what the compiler said, when it failed
    std::string refused;         // why it cannot run at all (an empty file...), or ""
    std::string kept;            // where its failing tests are kept
    std::vector<TestResult> results;
};

// What the whole grading was: the header of the page.
struct Session {
    std::string exercise;
    unsigned seed = 0;
    std::string source;    // where the tests come from: generated, or a folder
    std::string time_rule; // the time limit, as a sentence
    std::string memory_rule;
    bool isolated = false;
    std::vector<Test> tests;
    std::vector<size_t> numbers; // each test's place in the whole set, from 1
};

// The paths in the order a class list takes: without regard to case or diacritics ("Școala.cpp"
// after "ana.cpp"), ties in byte order.
std::vector<std::string> in_class_order(std::vector<std::string> paths);

// Per solution: its score, the count of each verdict kind and the first failing test's verdict.
void print_summary(const std::vector<Grade>& grades);

// A line per solution: path, score, the verdict of each test. False when it cannot be written.
bool write_csv(const std::string& path, const Session& session, const std::vector<Grade>& grades);

// One page that needs no other file and no script. False when it cannot be written.
bool write_page(const std::string& path, const Session& session, const std::vector<Grade>& grades);
