// What grading a class leaves behind: the results of every solution on every test, the summary
// that says why each lost points, a CSV line per solution and one HTML page for the whole class.
#pragma once

#include "generatoare.h"
#include "verdict.h"

#include <string>
#include <vector>

namespace notare {

// What the whole grading was: the header of the page.
struct Session {
    std::string exercise;
    unsigned seed = 0;
    std::string source;    // where the tests come from: generated, or a folder
    std::string time_rule; // the time limit, as a sentence
    std::string memory_rule;
    bool isolated = false;
    std::string interruption; // for a grading that a signal stopped, what it says of it
    std::vector<Test> tests;
    std::vector<size_t> numbers; // each test's place in the whole set, from 1
};

// The paths in the order a class list takes: without regard to case or diacritics ("Școala.cpp"
// after "ana.cpp"), ties in byte order.
std::vector<std::string> in_class_order(std::vector<std::string> paths);

// Per solution: its score, the count of each verdict kind and the first failing test's verdict;
// then the line of an interruption, when there is one.
void print_summary(const std::vector<Grade>& grades, const std::string& interruption = "");

// A line per solution: path, score, the verdict of each test. False when it cannot be written.
bool write_csv(const std::string& path, const Session& session, const std::vector<Grade>& grades);

// One page that needs no other file and no script. False when it cannot be written.
bool write_page(const std::string& path, const Session& session, const std::vector<Grade>& grades);

} // namespace notare
