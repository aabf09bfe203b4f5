// The grading queue: submissions wait in the database's queue table, and worker threads of the
// judge (never the HTTP threads) take them in order, grade them and store each one's result in
// the same transaction that takes it off the queue, so that each gets exactly one. One
// submission of a student is graded at a time: their later ones wait, and the class's go first.
#pragma once

#include <cstdint>
#include <string>

namespace judecator {

// Puts back in the queue every submission that was being graded when the judge stopped.
void requeue_interrupted();

// Starts `count` workers.
void start_workers(int count);

// Tells the workers that a submission is waiting.
void wake_workers();

// Stops the workers: the gradings in flight are stopped and stay in the queue, to be graded
// again at the next start.
void stop_workers();

// Empty while the runner serves; once a worker found it gone, how it ended: that worker put its
// submission back in the queue and asked the judge to stop.
std::string runner_lost();

// The submission of the same student being graded while `submission` waits for it, else 0.
int64_t graded_before(int64_t submission);

// Puts a submission in the queue, inside the caller's transaction.
void enqueue(int64_t submission, int64_t round);

} // namespace judecator
