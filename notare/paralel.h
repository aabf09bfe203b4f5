// Runs the jobs of a grading on several threads at once, within the memory the machine has free.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace notare {

// Runs that start only while the memory of the runs in flight and their own stays under a
// budget (0: none), at most `slots` at once; a run larger than the whole budget runs alone. A
// free slot goes to the first run waiting by its order, then its arrival: in that order a large
// run waits for room rather than being overtaken for ever. Only that first run is woken, each
// with a condition of its own.
class MemoryGate {
  public:
    MemoryGate(int slots, long long budget_bytes);
    MemoryGate(const MemoryGate&) = delete;
    MemoryGate& operator=(const MemoryGate&) = delete;

    // Waits for a run's turn; false, at once or later, when the gate is closed.
    bool enter(int64_t order, long long bytes);
    // A run that entered ends: its slot and its memory are free again.
    void leave(long long bytes);
    // No run starts any more: every wait, now or later, returns false.
    void close();
    // The slots and the budget, for a gate made before they were known.
    void set(int slots, long long budget_bytes);

  private:
    void wake_first();

    std::mutex lock_;
    int slots_, running_ = 0;
    long long budget_, in_flight_ = 0;
    bool closed_ = false;
    uint64_t arrivals_ = 0;
    // (order, arrival) -> the waiting run's own condition
    std::map<std::pair<int64_t, uint64_t>, std::condition_variable*> waiting_;
};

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
