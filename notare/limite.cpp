/*
 * Works out a test's CPU-time and memory limits, and words the same rules in Romanian from the
 * same constants. A positive setting replaces a rule outright; otherwise the larger of a floor and
 * a multiple of the model's figure applies. The stack check compares the least such memory limit
 * with the process's hard stack limit.
 */
#include "limite.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace notare {

int time_factor(Kind language) {
    switch (language) {
    case Kind::python:
        return PYTHON_FACTOR;
    case Kind::pascal:
        return PASCAL_FACTOR;
    default:
        return 1;
    }
}

std::string factors_rule() {
    std::string text;
    for (Kind k : {Kind::pascal, Kind::python}) {
        const int times = TIME_FACTOR * time_factor(k);
        // Romanian counts from 20 up take "de": 6 ori, 30 de ori.
        text += std::string(text.empty() ? "" : ", ") + "de " + std::to_string(times) +
                (times % 100 >= 20 || times % 100 == 0 ? " de" : "") + " ori pentru " +
                language_name(k);
    }
    return text;
}

TestLimits test_limits(const Settings& s, double model_seconds, long long model_kb, Kind language) {
    TestLimits limits;
    // A set time is taken as it is, whatever the language. Otherwise a Python solution gets max(1,
    // 3 * 10 * 0.5) = 15 s where the model took 0.5 s, but the 1 s floor where it took 0.02 s.
    limits.seconds = s.seconds > 0 ? s.seconds
                                   : std::max(DEFAULT_SECONDS,
                                              TIME_FACTOR * time_factor(language) * model_seconds);
    // Counted in KB: the floor is 262144, so the model must pass 131072 KB before its double
    // counts.
    limits.kb = s.memory_mb > 0 ? s.memory_mb * 1024
                                : std::max(DEFAULT_MB * 1024, MEMORY_FACTOR * model_kb);
    return limits;
}

std::string time_rule(const Settings& s) {
    char text[160];
    if (s.seconds > 0)
        std::snprintf(text, sizeof text, "%g s de procesor pe test", s.seconds);
    else
        std::snprintf(text, sizeof text,
                      "%g s de procesor pe test, sau de %d ori timpul modelului daca e mai mult",
                      DEFAULT_SECONDS, TIME_FACTOR);
    return s.seconds > 0 ? text : std::string(text) + " (" + factors_rule() + ")";
}

std::string memory_rule(const Settings& s) {
    if (s.memory_mb > 0)
        return std::to_string(s.memory_mb) + " MB";
    return std::to_string(DEFAULT_MB) + " MB, sau de " + std::to_string(MEMORY_FACTOR) +
           " ori memoria modelului daca e mai mult";
}

std::string stack_shortfall(const Settings& s) {
    rlimit stack{};
    const long long least_mb = s.memory_mb > 0 ? s.memory_mb : DEFAULT_MB;
    // Unlimited is tested before the cast, which on Linux would turn it into -1, below any limit.
    // A failed getrlimit also gives the empty answer. The shift by 20 turns MB into the bytes of
    // rlim_max.
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_max == RLIM_INFINITY ||
        static_cast<long long>(stack.rlim_max) >= least_mb << 20)
        return "";
    // Both shifts round down: 1536 KB reads as 1 MB, while 512 KB stays in KB.
    const long long kb = static_cast<long long>(stack.rlim_max) >> 10;
    const std::string most =
        kb >= 1024 ? std::to_string(kb >> 10) + " MB" : std::to_string(kb) + " KB";
    return "stiva unei solutii poate avea cel mult " + most +
           ", mai putin decat limita de memorie de " + std::to_string(least_mb) +
           " MB: atat lasa limita stivei a shell-ului din care a pornit (ulimit -Hs), pe care "
           "niciun proces nu o poate creste; o recursie adanca primeste atunci SIGSEGV sub "
           "limita de memorie";
}

} // namespace notare
