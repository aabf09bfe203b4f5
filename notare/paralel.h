// Runs the jobs of a grading on several threads at once, within the memory the machine has free.
#pragma once

#include <functional>
#include <vector>

namespace notare {

struct Job {
    long long memory_bytes = 0; // the most it may take: the memory cap of its run
    std::function<void()> work;
};

// Runs every job, at most `threads` at once, starting them in their order, and never starting one
// while the memory of the jobs in flight and its own would reach `budget_bytes` (0: no budget); a
// job larger than the whole budget runs alone. `finished(k)` runs after job k, one call at a time.
// With one thread, the jobs run one after the other in the calling thread. When a job throws, no
// other job starts, and the first exception is thrown again once the jobs in flight are done.
void run_jobs(const std::vector<Job>& jobs, int threads, long long budget_bytes,
              const std::function<void(size_t)>& finished);

// The memory the machine has free now (MemAvailable), in bytes; 0 when it cannot be read.
long long free_memory();

} // namespace notare
