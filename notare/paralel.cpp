#include "paralel.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace notare {

namespace {

// What the workers share: the next job to start, the jobs in flight and their memory, and the
// first exception a job threw.
struct Pool {
    const std::vector<Job>& jobs;
    long long budget_bytes;
    const std::function<void(size_t)>& finished;
    std::mutex lock, report;
    std::condition_variable changed;
    size_t next = 0;
    int running = 0;
    long long in_flight = 0;
    std::exception_ptr failure; // the first job that threw: no other job starts after it
};

// Takes the next job into `k` once it fits in the budget; false when no job is left to start.
bool take(Pool& pool, size_t& k) {
    std::unique_lock<std::mutex> held(pool.lock);
    // In order: a large job waits for room rather than being overtaken for ever.
    pool.changed.wait(held, [&] {
        return pool.next >= pool.jobs.size() || pool.failure || pool.running == 0 ||
               pool.budget_bytes <= 0 ||
               pool.in_flight + pool.jobs[pool.next].memory_bytes < pool.budget_bytes;
    });
    if (pool.next >= pool.jobs.size() || pool.failure)
        return false;
    k = pool.next++;
    pool.running++;
    pool.in_flight += pool.jobs[k].memory_bytes;
    held.unlock();
    pool.changed.notify_all();
    return true;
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
    std::unique_lock<std::mutex> held(pool.lock);
    if (thrown && !pool.failure)
        pool.failure = thrown;
    pool.running--;
    pool.in_flight -= pool.jobs[k].memory_bytes;
    held.unlock();
    pool.changed.notify_all();
}

} // namespace

void run_jobs(const std::vector<Job>& jobs, int threads, long long budget_bytes,
              const std::function<void(size_t)>& finished) {
    if (threads <= 1) {
        for (size_t k = 0; k < jobs.size(); k++) {
            jobs[k].work();
            finished(k);
        }
        return;
    }
    Pool pool{jobs, budget_bytes, finished, {}, {}, {}, 0, 0, 0, nullptr};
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
