// The limits of a test: as the settings give them, else 1 s of CPU time or 3 times the model's
// if more, where that factor 3 is itself multiplied by the factor of the solution's language;
// and 256 MB or twice the model's peak if more. The grading, the export, --help and every page
// that states the limits take them from here.
#pragma once

#include "context.h"
#include "exercitii.h"

#include <string>

namespace notare {

const double DEFAULT_SECONDS = 1;
const int TIME_FACTOR = 3;
const long long DEFAULT_MB = 256;
const int MEMORY_FACTOR = 2;

// How many times the model's time a solution in that language gets beside one in C or C++, so
// that a natural solution (the straightforward algorithm, written as a student writes it,
// reading the numbers its language's usual way) passes every exercise's largest tests, and one
// slower in its growth does not: measured with the fixtures of tests/solutii/. It multiplies
// the model's time only: the 1 s floor, which a light exercise's tests all get, is what keeps
// a slower growth out there (list.insert(0, x) on 100000 values takes 1.7 s).
const int PYTHON_FACTOR = 10;
const int PASCAL_FACTOR = 2;
int time_factor(Kind language);

struct TestLimits {
    double seconds = 0;
    long long kb = 0;
};

// The limits of a test on which the model took `model_seconds` of CPU time and `model_kb`, for a
// solution in `language` (a program: as C++).
TestLimits test_limits(const Settings& s, double model_seconds, long long model_kb,
                       Kind language = Kind::cpp);

// The rules as sentences, e.g. "256 MB, sau de 2 ori memoria modelului daca e mai mult"; the
// time rule ends with the languages' factors.
std::string time_rule(const Settings& s);
// The other languages' factors as the rule's words: "de 6 ori pentru Pascal, de 30 de ori
// pentru Python 3".
std::string factors_rule();
std::string memory_rule(const Settings& s);

// Empty when a solution's stack may be as large as the least memory limit a test gets;
// otherwise why it cannot, as one sentence: the hard stack limit this process was started
// under, which none of its children may pass, is smaller (a shell's ulimit -Hs), and a deep
// recursion then ends with SIGSEGV below its memory limit.
std::string stack_shortfall(const Settings& s);

} // namespace notare
