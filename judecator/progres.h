// How far the gradings in flight got, for the submissions' pages: held in memory only, since a
// grading that the judge's stop cuts short starts again whole at the next start.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace judecator {

struct Progress {
    int total = 0, done = 0;
    // The first failing test once known: it failed, and every test before it has run; 0 till then.
    int first_failed = 0;
    std::string first_what, first_kind, first_verdict;
};

// The gradings in flight, by submission: each one's round and its tests' results so far ("" for
// a test that runs or waits).
struct InFlight {
    struct Grading {
        int64_t round = 0;
        std::vector<std::string> whats, kinds, verdicts;
        int done = 0;
    };
    std::mutex lock;
    std::map<int64_t, Grading> gradings;
};

// A grading of the submission begins (its round), with `total` tests.
void progress_begin(InFlight& f, int64_t submission, int64_t round, int total);

// Its test k (from 1), `what` it is, has run, with its verdict.
void progress_test(InFlight& f, int64_t submission, int64_t round, int k, const std::string& what,
                   const std::string& kind, const std::string& verdict);

// The grading has ended, stored or cut short.
void progress_end(InFlight& f, int64_t submission, int64_t round);

// How far the submission's grading got; false when none is in flight.
bool progress_of(InFlight& f, int64_t submission, Progress& p);

} // namespace judecator
