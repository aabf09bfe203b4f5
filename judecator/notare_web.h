// The one door between the judge and the grading: a submission's source graded on the tests of
// the class's seed, with the same verdicts as the evaluator gives it at the command line, and the
// exercises' list and folders.
#pragma once

#include "paralel.h"
#include "probleme_notare.h"
#include "programe.h"
#include "raspunsuri.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace judecator {

// A file of a failing test, for the student to download: "intrare" (a task file or the typed
// input), "asteptat" (the expected answer) or "primit" (what the solution wrote).
struct WebFile {
    std::string what, name, bytes; // the bytes cut at 1 MB
    long long size = 0;            // before the cut
};

struct WebTest {
    std::string what;    // what the test is
    std::string kind;    // the cell's abbreviation, as the class page writes it: OK, RG, LT, ...
    std::string verdict; // the verdict's text
    double seconds = 0, limit_seconds = 0;
    long long peak_kb = 0, limit_kb = 0;
    std::string detail; // what the report shows under the verdict (difference, input, error)
    std::string reason; // why it failed, without the input: what groups the failures alike
    std::vector<WebFile> files; // a failing test's files
};

struct WebGrade {
    bool compiled = true;
    std::string compiler_output;
    std::string error; // not "" when the grading itself failed (an internal error)
    int points = 0;
    std::string first_kind = "OK"; // the first failing test's kind, EC for a compile error
    bool isolated = false;
    std::vector<WebTest> tests;
};

struct WebSubmission {
    std::string exercise;
    std::string language; // "cpp", "c", "pas" or "py", as key_of names them
    std::string source;
    unsigned seed = 1;
    int tests = 20;
    // Its place among the gradings (the order they began in): the older a grading, the sooner
    // its runs start.
    int64_t order = 0;
    // Called once its tests are known, with their count, then as each test ends, whatever the
    // order, with the test's number (from 1), what it is, its kind and its verdict; unset, none.
    std::function<void(int total)> started;
    std::function<void(int k, const std::string& what, const std::string& kind,
                       const std::string& verdict)>
        tested;
};

// What every grading of the judge shares: whether its runs go in a sandbox, how many at once,
// the scratch folder, the gate of the runs in flight, the models' answers on the tests of a seed
// (computed once for every grading that needs them), the teacher's problems' too, and the
// compiled programs kept.
struct Grading {
    bool isolated = true;
    int runs_at_once = 1;
    std::filesystem::path scratch;
    std::atomic<bool> stopping{false};
    // At most runs_at_once runs at once, within the memory the machine had free at the start, as
    // the evaluator's -j schedules its own runs. A free slot goes to the first run waiting of the
    // oldest grading, so that one submission's tests take every free slot before the next
    // submission's get any.
    notare::MemoryGate gate{1, 0};
    // (exercise, seed, generated tests) -> the model's answers
    std::mutex answers_lock;
    std::map<std::tuple<std::string, unsigned, int>,
             std::shared_future<std::vector<notare::Expected>>>
        answers;
    OwnPrepared own; // the same for the teacher's problems
    Programs programs;
};

// Called once, first thing in main, before any thread.
void prepare_grading();

// Called once before any grading: whether the runs go in a sandbox, and how many runs at once
// the machine may have (as the evaluator's -j), shared by every grading: the oldest submission's
// runs first. Returns how many submissions to grade at once. `scratch_dir` is the judge's scratch
// folder (aparare.h): what a killed judge left there goes.
int start_grading(Grading& g, bool isolated, int runs, const std::string& scratch_dir);

// Grades one submission, its tests side by side on the free slots; safe to call from several
// threads at once. Once stop_grading has been
// called, no run starts any more and a grading in flight throws as soon as its run in flight ends.
WebGrade grade_submission(Grading& g, const WebSubmission& submission);

// Whether the scratch folder's file system has less room left than a grading needs (1 MB): an
// internal error of a grading made then is taken for one made for want of room.
bool scratch_full(const Grading& g);

// Stops the gradings, for a server about to exit.
void stop_grading(Grading& g);

// Removes the gradings' scratch folder, once the workers have stopped.
void end_grading(Grading& g);

// The exercises, in the order of exercitii.txt.
std::vector<std::string> exercise_list();

// The folder of an exercise's statement and examples.
std::string exercise_folder_of(const std::string& exercise);

// The folder that holds every exercise's folder (and pages shared by all, such as the rules).
std::string examples_root();

// The rules that every statement links (reguli.md), which may be missing.
std::string common_rules();

} // namespace judecator
