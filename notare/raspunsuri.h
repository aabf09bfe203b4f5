// The tests of a grading and the answers it expects: the exercise's example and the generated
// tests, or a set from disk; the model's run on each, whose time and memory set a test's limits;
// and --exporta, which writes them out as a set for an online judge.
#pragma once

#include "generatoare.h"
#include "optiuni.h"
#include "set_teste.h"

#include <string>
#include <vector>

// A test, and the model's answer, time and memory on it.
struct Expected {
    Test test;
    std::string answer; // the model's output file or console
    double seconds;     // the model's CPU time
    long long peak_kb;
};

// The tests, with the answers of a set from disk.
std::vector<StoredTest> test_set(const Settings& s, const Exercise& exercise);

// Runs the model on every test: its answer, unless the test brings its own, and its time and
// memory, which set the limits. A test of a set from disk that the model refuses keeps the
// default limits; a generated one that it refuses is an internal error.
std::vector<Expected> model_answers(const std::string& model, const Exercise& exercise,
                                    const std::vector<StoredTest>& given, bool own_answers);

// --exporta: the tests and the model's answers, as a set for an online judge.
void export_set(const Settings& s, const Exercise& exercise, const std::vector<Expected>& expected);
