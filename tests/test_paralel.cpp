// The gate that the evaluator's parallel runs and the judge's runs of every grading pass: never
// more memory in flight than the budget, a run larger than it alone, and no run started once the
// gate is closed.
#include "paralel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using notare::MemoryGate;

namespace {

// Runs of these sizes, each on a thread of its own, at a gate of 8 slots and a budget of 100:
// the most memory that was in flight at once.
long long most_in_flight(const std::vector<long long>& sizes) {
    MemoryGate gate(8, 100);
    std::atomic<long long> in_flight{0}, most{0};
    std::vector<std::thread> runs;
    for (size_t k = 0; k < sizes.size(); k++)
        runs.emplace_back([&, k] {
            EXPECT_TRUE(gate.enter(static_cast<int64_t>(k), sizes[k]));
            const long long now = in_flight += sizes[k];
            long long seen = most;
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            in_flight -= sizes[k];
            gate.leave(sizes[k]);
        });
    for (std::thread& t : runs)
        t.join();
    return most;
}

TEST(Paralel, MemoryInFlightStaysUnderTheBudget) {
    EXPECT_LE(most_in_flight(std::vector<long long>(12, 30)), 90);
    // One larger than the whole budget runs, alone.
    EXPECT_EQ(most_in_flight({30, 30, 500, 30, 30}), 500);
}

TEST(Paralel, ClosedGateStartsNothing) {
    MemoryGate gate(1, 0);
    ASSERT_TRUE(gate.enter(0, 10));
    bool waited = true;
    std::thread second([&] { waited = gate.enter(1, 10); });
    gate.close();
    second.join();
    EXPECT_FALSE(waited);
    EXPECT_FALSE(gate.enter(2, 10));
    gate.leave(10);
}

} // namespace
