#include "paralel.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace notare {

namespace {

// What the workers share: the next job to start and the first exception a job threw.
struct Pool {
    const std::vector<Job>& jobs;
    const std::function<void(size_t)>& finished;
    MemoryGate gate;
    std::mutex lock, report;
    size_t next = 0;
    std::exception_ptr failure; // the first job that threw: no other job starts after it
};

// Takes the next job into `k` once it fits in the budget; false when no job is left to start.
bool take(Pool& pool, size_t& k) {
    {
        const std::lock_guard<std::mutex> held(pool.lock);
        if (pool.next >= pool.jobs.size() || pool.failure)
            return false;
        k = pool.next++;
    }
    // In the jobs' order: a large job waits for room rather than being overtaken for ever.
    return pool.gate.enter(static_cast<int64_t>(k), pool.jobs[k].memory_bytes);
}

// Runs job k and reports it, then gives its memory back.
void run_one(Pool& pool, size_t k) {
    std::exception_ptr thrown;
    try {
        pool.jobs[k].work();
        std::lock_guard<std::mutex> one_at_a_time(pool.report);
        pool.finished(k);
    } catch (...) {
        thrown = std::current_exception();
    }
    if (thrown) {
        const std::lock_guard<std::mutex> held(pool.lock);
        if (!pool.failure)
            pool.failure = thrown;
        pool.gate.close();
    }
    pool.gate.leave(pool.jobs[k].memory_bytes);
}

} // namespace

MemoryGate::MemoryGate(int slots, long long budget_bytes) : slots_(slots), budget_(budget_bytes) {}

bool MemoryGate::enter(int64_t order, long long bytes) {
    std::condition_variable turn;
    std::unique_lock<std::mutex> held(lock_);
    const auto me = waiting_.emplace(std::make_pair(order, arrivals_++), &turn).first;
    turn.wait(held, [this, me, bytes] {
        return closed_ || (me == waiting_.begin() && running_ < slots_ &&
                           (running_ == 0 || budget_ <= 0 || in_flight_ + bytes < budget_));
    });
    waiting_.erase(me);
    if (closed_)
        return false;
    running_++;
    in_flight_ += bytes;
    // The next run waiting may fit in a slot too.
    wake_first();
    return true;
}

void MemoryGate::leave(long long bytes) {
    const std::lock_guard<std::mutex> held(lock_);
    running_--;
    in_flight_ -= bytes;
    wake_first();
}

void MemoryGate::close() {
    const std::lock_guard<std::mutex> held(lock_);
    closed_ = true;
    for (const auto& [key, turn] : waiting_)
        turn->notify_one();
}

void MemoryGate::set(int slots, long long budget_bytes) {
    const std::lock_guard<std::mutex> held(lock_);
    slots_ = slots;
    budget_ = budget_bytes;
    wake_first();
}

// Under lock_: the first run waiting looks again whether it may start.
void MemoryGate::wake_first() {
    if (!waiting_.empty())
        waiting_.begin()->second->notify_one();
}

void run_jobs(const std::vector<Job>& jobs, int threads, long long budget_bytes,
              const std::function<void(size_t)>& finished) {
    if (threads <= 1) {
        for (size_t k = 0; k < jobs.size(); k++) {
            jobs[k].work();
            finished(k);
        }
        return;
    }
    Pool pool{jobs, finished, {threads, budget_bytes}, {}, {}, 0, nullptr};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([&pool] {
            for (size_t k = 0; take(pool, k);)
                run_one(pool, k);
        });
    for (std::thread& t : workers)
        t.join();
    if (pool.failure)
        std::rethrow_exception(pool.failure);
}

long long free_memory() {
    FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (!meminfo)
        return 0;
    char line[256];
    long long kb = 0;
    while (std::fgets(line, sizeof line, meminfo))
        if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1)
            break;
    std::fclose(meminfo);
    return kb * 1024;
}

} // namespace notare
