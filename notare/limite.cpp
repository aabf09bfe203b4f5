#include "limite.h"

#include <algorithm>
#include <cstdio>

namespace notare {

TestLimits test_limits(const Settings& s, double model_seconds, long long model_kb) {
    TestLimits limits;
    limits.seconds =
        s.seconds > 0 ? s.seconds : std::max(DEFAULT_SECONDS, TIME_FACTOR * model_seconds);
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
    return text;
}

std::string memory_rule(const Settings& s) {
    if (s.memory_mb > 0)
        return std::to_string(s.memory_mb) + " MB";
    return std::to_string(DEFAULT_MB) + " MB, sau de " + std::to_string(MEMORY_FACTOR) +
           " ori memoria modelului daca e mai mult";
}

} // namespace notare
