// The tests of a grading and the answers it expects: the exercise's examples, its boundary tests
// and the generated tests, or a set from disk; the model's run on each, whose time and memory set a
// test's limits; and --exporta, which writes them out as a set for an online judge.
#pragma once

#include "context.h"
#include "exercitii.h"
#include "set_teste.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace notare {

// A test, and the model's answer, time and memory on it.
struct Expected {
    Test test;
    std::string answer; // the model's output file or console
    double seconds;     // the model's CPU time
    long long peak_kb;
    size_t number; // its place in the whole set, from 1, which a test graded alone keeps
};

// A test from disk with no answer of its own, which the model refuses: a wrong set of tests.
struct UnanswerableTest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The exercise's examples, in order, then its boundary tests, then `s.tests` tests generated from
// `s.seed`.
std::vector<Test> generated_tests(const Settings& s, const Exercise& exercise);

// The number of the exercise's examples: examples/NAME/, then exemplul2/, exemplul3/, ... up to
// the first number missing.
int examples_of(const Exercise& exercise);

// Where the tests come from, in a few words: "2 exemple, 11 teste la limite si 20 generate", or
// the folder of a set from disk.
std::string tests_source(const Settings& s, const Exercise& exercise);

// Runs the model (NAME in the context's models) on every test: its answer, unless the test brings
// its own, and its time and memory, which set the limits. A test with its own answer that the
// model refuses keeps the default limits; a test from disk without one that it refuses throws
// UnanswerableTest; a generated one that it refuses is an internal error. Each test keeps its
// number, or gets its place in `given`.
std::vector<Expected> model_answers(const Context& context, const Exercise& exercise,
                                    const std::vector<StoredTest>& given);

// --exporta: the tests and the model's answers written into `dir` as a set for an online judge.
// "" on success, else what failed.
std::string export_set(const Settings& s, const Exercise& exercise,
                       const std::vector<Expected>& expected, const std::string& dir);

} // namespace notare
