/*
 * Runs secret checks on checker threads fed by a bounded queue, and limits the logins of an
 * address over a sliding minute. A caller queues a job and blocks on its future until a checker
 * fulfils the promise or the wait runs out. The queue, the thread list and the stop flag share one
 * lock; the rate table has its own, so neither part holds up the other.
 */
#include "intrare.h"

#include "conturi.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace judecator {

struct CheckJob {
    std::string secret, stored;
    std::promise<bool> result;
};

namespace {

// Two checks at once (each ~50 ms of one core and 64 MB), six more waiting: a login holds its
// HTTP thread while it waits, and at most eight of them are held so, of the judge's sixteen.
const size_t CHECKERS = 2;
const size_t WAITING = 6;
const auto LONGEST_WAIT = std::chrono::seconds(5);
const size_t ADDRESSES = 10000;

void checker(Logins& logins) {
    for (;;) {
        std::shared_ptr<CheckJob> job;
        {
            std::unique_lock<std::mutex> hold(logins.lock);
            logins.wake.wait(hold, [&logins] { return logins.stopping || !logins.jobs.empty(); });
            if (logins.stopping)
                return;
            job = logins.jobs.front();
            logins.jobs.pop_front();
        }
        // Done after the lock is released, so that the other checker and new callers reach the
        // queue during the slow hash.
        job->result.set_value(secret_matches(job->secret, job->stored));
    }
}

} // namespace

Check check_secret(Logins& logins, const std::string& secret, const std::string& stored) {
    // Shared, with its own copies of the strings: when the caller gives up waiting, the queue or a
    // checker may still hold the job.
    auto job = std::make_shared<CheckJob>();
    job->secret = secret;
    job->stored = stored;
    std::future<bool> result = job->result.get_future();
    {
        const std::lock_guard<std::mutex> hold(logins.lock);
        if (logins.stopping || logins.jobs.size() >= WAITING)
            return Check::busy;
        for (size_t k = logins.checkers.size(); k < CHECKERS; k++)
            logins.checkers.emplace_back(checker, std::ref(logins));
        logins.jobs.push_back(job);
    }
    logins.wake.notify_one();
    if (result.wait_for(LONGEST_WAIT) != std::future_status::ready)
        return Check::busy;
    return result.get() ? Check::matches : Check::differs;
}

int64_t login_rate_wait(Logins& l, const std::string& address, int64_t per_minute) {
    std::map<std::string, std::deque<int64_t>>& logins = l.per_address;
    const int64_t now = now_seconds();
    const std::lock_guard<std::mutex> hold(l.rate_lock);
    if (logins.size() >= ADDRESSES)
        for (auto it = logins.begin(); it != logins.end();)
            it = it->second.empty() || it->second.back() <= now - 60 ? logins.erase(it)
                                                                     : std::next(it);
    std::deque<int64_t>& times = logins[address];
    while (!times.empty() && times.front() <= now - 60)
        times.pop_front();
    // With per_minute 3 and logins at 100, 110 and 130, one at 140 gets 100 + 60 - 140 = 20; at
    // 160 the first has expired and it passes.
    if (static_cast<int64_t>(times.size()) >= per_minute)
        return std::max<int64_t>(1, times.front() + 60 - now);
    times.push_back(now);
    return 0;
}

void stop_checkers(Logins& logins) {
    {
        const std::lock_guard<std::mutex> hold(logins.lock);
        logins.stopping = true;
    }
    logins.wake.notify_all();
    // Joined without the lock, which a checker needs to see the flag and exit; the flag already
    // keeps check_secret from adding threads.
    for (std::thread& t : logins.checkers)
        t.join();
    logins.checkers.clear();
}

} // namespace judecator
