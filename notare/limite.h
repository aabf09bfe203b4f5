// The limits of a test: as the settings give them, else 1 s of CPU time or 3 times the model's
// if more, and 256 MB or twice the model's peak if more. The grading, the export, --help and
// every page that states the limits take them from here.
#pragma once

#include "context.h"

#include <string>

namespace notare {

const double DEFAULT_SECONDS = 1;
const int TIME_FACTOR = 3;
const long long DEFAULT_MB = 256;
const int MEMORY_FACTOR = 2;

struct TestLimits {
    double seconds = 0;
    long long kb = 0;
};

// The limits of a test on which the model took `model_seconds` of CPU time and `model_kb`.
TestLimits test_limits(const Settings& s, double model_seconds, long long model_kb);

// The rules as sentences, e.g. "256 MB, sau de 2 ori memoria modelului daca e mai mult".
std::string time_rule(const Settings& s);
std::string memory_rule(const Settings& s);

} // namespace notare
