// A set of tests on disk, in the layout that online judges take: NN-NAME.in holds the task file
// (or the typed input) of test NN and NN-NAME.ok what the model wrote (its output file, or the
// console), beside a README.txt that says what the set is.
#pragma once

#include "exercitii.h"

#include <string>
#include <vector>

namespace notare {

struct StoredTest {
    Test test;
    std::string answer;    // the expected output, when `answered`
    bool answered = false; // false: the model's output is the expected one
    bool from_disk = false;
    size_t number = 0; // its place in the whole set, from 1
};

// Writes every test and `readme` into `dir`, creating it. "" on success, else what failed.
std::string export_tests(const std::string& dir, const Exercise& exercise,
                         const std::vector<StoredTest>& tests, const std::string& readme);

// Reads every NAME.in of `dir`, in the order of their names, each with its NAME.ok when there is
// one, after those already in `tests`. "" on success, else what is wrong with the folder.
std::string import_tests(const std::string& dir, const Exercise& exercise,
                         std::vector<StoredTest>& tests);

} // namespace notare
