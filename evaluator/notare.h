// Grading: each solution compiled, then run on every test under the test's limits, each run
// judged into a verdict, the failing tests kept on disk for the student, and the report written
// as the runs end. The runs are jobs that may run at once; the report reads the same whatever
// their order.
#pragma once

#include "clasa.h"
#include "optiuni.h"
#include "raspunsuri.h"

#include <filesystem>
#include <string>
#include <vector>

// A solution as the report names it: its path, the shortest ending of the path that tells it
// apart from the others graded with it (its row in the summary), and the folder that keeps its
// report, its program and its failing tests on this test set.
struct Solution {
    std::string path, name;
    std::filesystem::path kept;
};

// The shortest ending of each path, in whole components, that no other path ends with; the
// paths all differ. Where the file names without their extension still tell the solutions
// apart, those name the folders ("ion/main" for "ion/main.cpp"), each with a folder of its own
// for the test set: evaluare/EXERCISE/ion/main/SET.
std::vector<Solution> solutions_of(const std::vector<std::string>& paths,
                                   const std::string& exercise, const std::string& set);

// Fails at once, before any test runs, when the kept tests could not be written where they go.
void check_kept_place(const std::filesystem::path& kept);

// Grades every solution: first every compilation, then every test of every solution, each a job
// of its own, `s.threads` at once within the memory the machine has free. The report follows
// the runs: test by test with one solution or one run at a time, else each solution whole as its
// last test ends; each solution's is kept as raport.txt in its folder (not with --test). A
// solution that cannot run gets a grade of 0 with the reason, and no test runs for it.
std::vector<Grade> grade_all(const Settings& s, const Exercise& exercise,
                             const std::vector<Expected>& expected,
                             const std::vector<Solution>& solutions);
