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

namespace {

// Two checks at once (each ~50 ms of one core and 64 MB), six more waiting: a login holds its
// HTTP thread while it waits, and at most eight of them are held so, of the judge's sixteen.
const unsigned CHECKERS = 2;
const size_t WAITING = 6;
const auto LONGEST_WAIT = std::chrono::seconds(5);

struct Job {
    std::string secret, stored;
    std::promise<bool> result;
};

// The checkers' queue. Never destroyed: the checkers wait on it until the process ends.
struct Queue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    bool started = false;
};
Queue& queue = *new Queue;

[[noreturn]] void checker() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(queue.lock);
            queue.wake.wait(hold, [] { return !queue.jobs.empty(); });
            job = queue.jobs.front();
            queue.jobs.pop_front();
        }
        job->result.set_value(secret_matches(job->secret, job->stored));
    }
}

// The minute's logins of each address. Bounded: when it holds too many addresses, those whose
// minute is over go.
std::mutex rate_lock;
std::map<std::string, std::deque<int64_t>> logins;
const size_t ADDRESSES = 10000;

} // namespace

Check check_secret(const std::string& secret, const std::string& stored) {
    auto job = std::make_shared<Job>();
    job->secret = secret;
    job->stored = stored;
    std::future<bool> result = job->result.get_future();
    {
        const std::lock_guard<std::mutex> hold(queue.lock);
        if (!queue.started) {
            for (unsigned k = 0; k < CHECKERS; k++)
                std::thread(checker).detach();
            queue.started = true;
        }
        if (queue.jobs.size() >= WAITING)
            return Check::busy;
        queue.jobs.push_back(job);
    }
    queue.wake.notify_one();
    if (result.wait_for(LONGEST_WAIT) != std::future_status::ready)
        return Check::busy;
    return result.get() ? Check::matches : Check::differs;
}

int64_t login_rate_wait(const std::string& address, int64_t per_minute) {
    const int64_t now = now_seconds();
    const std::lock_guard<std::mutex> hold(rate_lock);
    if (logins.size() >= ADDRESSES)
        for (auto it = logins.begin(); it != logins.end();)
            it = it->second.empty() || it->second.back() <= now - 60 ? logins.erase(it)
                                                                     : std::next(it);
    std::deque<int64_t>& times = logins[address];
    while (!times.empty() && times.front() <= now - 60)
        times.pop_front();
    if (static_cast<int64_t>(times.size()) >= per_minute)
        return std::max<int64_t>(1, times.front() + 60 - now);
    times.push_back(now);
    return 0;
}

} // namespace judecator
