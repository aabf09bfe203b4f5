/*
 * Runs a list of jobs on a pool of threads that share the index of the next job, the number
 * running and the bytes they claim, all guarded by one mutex, and reads how much memory the
 * machine has available.
 */
#include "paralel.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

void run_jobs(const std::vector<Job>& jobs, int threads, long long budget_bytes,
              const std::function<void(size_t)>& finished) {
    if (threads <= 1) {
        for (size_t k = 0; k < jobs.size(); k++) {
            jobs[k].work();
            finished(k);
        }
        return;
    }
    std::mutex lock, report;
    std::condition_variable changed;
    size_t next = 0;
    int running = 0;
    long long in_flight = 0;
    std::exception_ptr failure; // the first job that threw: no other job starts after it
    auto worker = [&] {
        for (;;) {
            std::unique_lock<std::mutex> held(lock);
            // In order: a large job waits for room rather than being overtaken for ever.
            changed.wait(held, [&] {
                // With nothing running the next job starts whatever its size, so one larger than
                // the budget still gets its turn. With a budget of 100 and 60 in flight, a job of
                // 30 starts and one of 40 waits.
                return next >= jobs.size() || failure || running == 0 || budget_bytes <= 0 ||
                       in_flight + jobs[next].memory_bytes < budget_bytes;
            });
            if (next >= jobs.size() || failure)
                return;
            const size_t k = next++;
            running++;
            in_flight += jobs[k].memory_bytes;
            held.unlock();
            changed.notify_all();

            std::exception_ptr thrown;
            try {
                jobs[k].work();
                // A second mutex keeps the calls of finished one at a time without holding up the
                // threads that pick jobs.
                std::lock_guard<std::mutex> one_at_a_time(report);
                finished(k);
            } catch (...) {
                thrown = std::current_exception();
            }
            held.lock();
            if (thrown && !failure)
                failure = thrown;
            running--;
            in_flight -= jobs[k].memory_bytes;
            held.unlock();
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    // Only after every join, so the jobs already started have ended when the caller gets the
    // exception.
    if (failure)
        std::rethrow_exception(failure);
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
