// The grading library: what a front end (the evaluator's command line, the web judge) calls to
// grade solutions of an exercise against its model. A grading, step by step:
//
//     const Exercise* exercise = find_exercise(name);                    // exercitii.h
//     std::vector<StoredTest> tests;                                     // no answers yet
//     for (const Test& t : generated_tests(settings, *exercise)) tests.push_back({t, ""});
//     // or import_tests(dir, *exercise, tests) for a set on disk (set_teste.h)
//     std::vector<Expected> expected = model_answers(context, *exercise, tests);
//     std::vector<Grade> grades = grade(context, *exercise, settings, expected, solutions);
//
// A Context (context.h) holds all a grading needs from outside: its scratch root, whether runs
// are isolated, the models' folder, the runner, and where the console report goes as it is
// written. The library keeps no state of its own, so gradings with contexts of their own can run
// at once. Each Grade (verdict.h) holds its solution's report whole and, per test, its verdict,
// time, memory, limits and the lines the report shows. A failure of the grader or its system
// throws InternalError (executie.h). The process calls start_runner() first thing in its main.
#pragma once

#include "context.h"
#include "pastrare.h"
#include "raspunsuri.h"
#include "verdict.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notare {

// A solution as the report names it: its path, the shortest ending of the path that tells it
// apart from the others graded with it (its row in the summary), and the folder that keeps its
// report, its program and its failing tests on this test set ("" for none).
struct Solution {
    std::string path, name;
    std::filesystem::path kept;
    // A program compiled from `path` before, by compile(), which then runs as it is in the
    // language of `path`; "" to compile `path` here.
    std::string compiled = "";
};

// The shortest ending of each path, in whole components, that no other path ends with; the
// paths all differ. Where the file names without their extension still tell the solutions
// apart, those name the folders ("ion/main" for "ion/main.cpp"), under evaluare/EXERCISE/, each
// with a folder of its own for the test set: evaluare/EXERCISE/ion/main/SET.
std::vector<Solution> solutions_of(const std::vector<std::string>& paths,
                                   const std::string& exercise, const std::string& set);

// Grades every solution: first every compilation, then every test of every solution, each a job
// of its own, `s.threads` at once within the memory the machine has free. The report follows
// the runs: test by test with one solution or one run at a time, else each solution whole as its
// last test ends; each solution's is kept as raport.txt in its folder (not when one test is
// graded alone). A solution that cannot run gets 0 with the reason, and no test runs for it.
std::vector<Grade> grade(const Context& context, const Exercise& exercise, const Settings& s,
                         const std::vector<Expected>& expected,
                         const std::vector<Solution>& solutions);

} // namespace notare
