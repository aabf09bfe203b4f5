// The grading queue: submissions wait in the database's queue table, and worker threads of the
// judge (never the HTTP threads) take them in order, grade them and store each one's result in
// the same transaction that takes it off the queue, so that each gets exactly one. One
// submission of a student is graded at a time: their later ones wait, and the class's go first.
#pragma once

#include "notare_web.h"
#include "progres.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace judecator {

// Puts back in the queue every submission that was being graded when the judge stopped.
void requeue_interrupted();

// The workers: their threads, how they are woken and stopped, the gradings they share, and how
// far each grading in flight got.
struct Workers {
    std::mutex lock;
    std::condition_variable waiting;
    uint64_t wakes = 0; // under `lock`: how many times a submission came, so that none is missed
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
    // Gradings begun since the start, in the order they began: a free run slot goes to the
    // oldest (notare_web.cpp), which is not always the oldest in the queue, since a student's
    // later submissions wait for their earlier one while the class's younger ones go ahead.
    std::atomic<int64_t> begun{0};
    std::mutex lost_lock;
    std::string lost; // how the runner ended, once a worker saw it gone
    Grading grading;
    InFlight progress;
};

// Starts `count` workers.
void start_workers(Workers& w, int count);

// Tells the workers that a submission is waiting.
void wake_workers(Workers& w);

// Stops the workers: the gradings in flight are stopped and stay in the queue, to be graded
// again at the next start.
void stop_workers(Workers& w);

// Empty while the runner serves; once a worker found it gone, how it ended: that worker put its
// submission back in the queue and asked the judge to stop.
std::string runner_lost(Workers& w);

// The submission of the same student being graded while `submission` waits for it, else 0.
int64_t graded_before(int64_t submission);

// Puts a submission in the queue, inside the caller's transaction.
void enqueue(int64_t submission, int64_t round);

} // namespace judecator
