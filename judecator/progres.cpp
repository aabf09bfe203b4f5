/*
 * Tracks the tests finished in each running grading, in one map guarded by its lock.
 * progress_begin opens or resets a submission's entry, progress_test fills it and progress_end
 * removes it; the last two ignore a round other than the entry's, so a late call from an older
 * round cannot disturb a newer one.
 */
#include "progres.h"

namespace judecator {

void progress_begin(InFlight& f, int64_t submission, int64_t round, int total) {
    const std::lock_guard<std::mutex> held(f.lock);
    InFlight::Grading& g = f.gradings[submission];
    g.round = round;
    g.kinds.assign(static_cast<size_t>(total > 0 ? total : 0), "");
    g.verdicts = g.kinds;
    g.whats = g.kinds;
    g.done = 0;
}

void progress_test(InFlight& f, int64_t submission, int64_t round, int k, const std::string& what,
                   const std::string& kind, const std::string& verdict) {
    const std::lock_guard<std::mutex> held(f.lock);
    const auto found = f.gradings.find(submission);
    // A test already recorded is ignored, so `done` counts it once. An empty kind means not yet
    // run, so callers must pass a non-empty one.
    if (found == f.gradings.end() || found->second.round != round || k < 1 ||
        static_cast<size_t>(k) > found->second.kinds.size() ||
        !found->second.kinds[static_cast<size_t>(k - 1)].empty())
        return;
    found->second.kinds[static_cast<size_t>(k - 1)] = kind;
    found->second.verdicts[static_cast<size_t>(k - 1)] = verdict;
    found->second.whats[static_cast<size_t>(k - 1)] = what;
    found->second.done++;
}

void progress_end(InFlight& f, int64_t submission, int64_t round) {
    const std::lock_guard<std::mutex> held(f.lock);
    const auto found = f.gradings.find(submission);
    if (found != f.gradings.end() && found->second.round == round)
        f.gradings.erase(found);
}

bool progress_of(InFlight& f, int64_t submission, Progress& p) {
    const std::lock_guard<std::mutex> held(f.lock);
    const auto found = f.gradings.find(submission);
    if (found == f.gradings.end())
        return false;
    const InFlight::Grading& g = found->second;
    p = Progress();
    p.total = static_cast<int>(g.kinds.size());
    p.done = g.done;
    // Tests may finish out of order, so the scan stops at the first one still empty. With test 1
    // OK, 2 waiting and 3 failed, first_failed stays 0; once 2 is OK it becomes 3.
    for (size_t k = 0; k < g.kinds.size() && !g.kinds[k].empty(); k++)
        if (g.kinds[k] != "OK") {
            p.first_failed = static_cast<int>(k + 1);
            p.first_what = g.whats[k];
            p.first_kind = g.kinds[k];
            p.first_verdict = g.verdicts[k];
            break;
        }
    return true;
}

} // namespace judecator
