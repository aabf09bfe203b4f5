#include "progres.h"

#include <map>
#include <mutex>
#include <vector>

namespace judecator {

namespace {

struct Grading {
    int64_t round = 0;
    std::vector<std::string> whats, kinds, verdicts; // per test; "" while it runs or waits
    int done = 0;
};

std::mutex lock;
std::map<int64_t, Grading> gradings;

} // namespace

void progress_begin(int64_t submission, int64_t round, int total) {
    const std::lock_guard<std::mutex> held(lock);
    Grading& g = gradings[submission];
    g.round = round;
    g.kinds.assign(static_cast<size_t>(total > 0 ? total : 0), "");
    g.verdicts = g.kinds;
    g.whats = g.kinds;
    g.done = 0;
}

void progress_test(int64_t submission, int64_t round, int k, const std::string& what,
                   const std::string& kind, const std::string& verdict) {
    const std::lock_guard<std::mutex> held(lock);
    const auto found = gradings.find(submission);
    if (found == gradings.end() || found->second.round != round || k < 1 ||
        static_cast<size_t>(k) > found->second.kinds.size() ||
        !found->second.kinds[static_cast<size_t>(k - 1)].empty())
        return;
    found->second.kinds[static_cast<size_t>(k - 1)] = kind;
    found->second.verdicts[static_cast<size_t>(k - 1)] = verdict;
    found->second.whats[static_cast<size_t>(k - 1)] = what;
    found->second.done++;
}

void progress_end(int64_t submission, int64_t round) {
    const std::lock_guard<std::mutex> held(lock);
    const auto found = gradings.find(submission);
    if (found != gradings.end() && found->second.round == round)
        gradings.erase(found);
}

bool progress_of(int64_t submission, Progress& p) {
    const std::lock_guard<std::mutex> held(lock);
    const auto found = gradings.find(submission);
    if (found == gradings.end())
        return false;
    const Grading& g = found->second;
    p = Progress();
    p.total = static_cast<int>(g.kinds.size());
    p.done = g.done;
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
