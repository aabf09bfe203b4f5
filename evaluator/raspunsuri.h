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
    size_t number; // its place in the whole set, from 1, which --test keeps
};

// The tests: the examples and the generated ones, or a set from disk, then the tests --adauga
// adds, with the answers they bring; with --test, only that one. Says once which tests of a
// folder have no .ok.
std::vector<StoredTest> test_set(const Settings& s, const Exercise& exercise);

// The folder under a solution's kept folder that a test set gets, so that gradings on other
// sets keep theirs: "samanta1-n20", "din-set", "samanta1-n20-adauga-mele".
std::string set_name(const Settings& s);

// Runs the model on every test: its answer, unless the test brings its own, and its time and
// memory, which set the limits. A test from disk with its own answer that the model refuses
// keeps the default limits; one without is a wrong command; a generated one that it refuses is
// an internal error.
std::vector<Expected> model_answers(const std::string& model, const Exercise& exercise,
                                    const std::vector<StoredTest>& given);

// --exporta: the tests and the model's answers, as a set for an online judge.
void export_set(const Settings& s, const Exercise& exercise, const std::vector<Expected>& expected);
