#include "coada.h"

#include "baza.h"
#include "conturi.h"
#include "executie.h"
#include "notare_web.h"
#include "progres.h"
#include "rapoarte.h"
#include "rulare.h"
#include "verdict.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace judecator {

using rulare::runner_gone;

namespace {

struct Taken {
    int64_t id = 0, round = 0;
    WebSubmission submission;
};

// The first submission waiting whose student has none being graded, marked as being graded;
// false when none waits. One of a student's at a time, so that a student who sends twenty does
// not take every worker from the class. Being graded is the queue's `taken`, read and set in one
// transaction: two workers never take two of one student's, and a restart clears it
// (requeue_interrupted).
bool take(Workers& w, Taken& t) {
    Transaction tx;
    Query q("SELECT q.submission_id, q.round, s.exercise, s.language, s.source FROM queue q "
            "JOIN submissions s ON s.id = q.submission_id WHERE q.taken = 0 AND s.user_id NOT IN "
            "(SELECT b.user_id FROM queue g JOIN submissions b ON b.id = g.submission_id WHERE "
            "g.taken = 1) ORDER BY q.placed LIMIT 1");
    if (!q.step())
        return false;
    t.id = q.integer(0);
    t.round = q.integer(1);
    t.submission.exercise = q.text(2);
    t.submission.language = q.text(3);
    t.submission.source = q.text(4);
    t.submission.seed = static_cast<unsigned>(setting_number("seed", DEFAULT_SEED));
    t.submission.tests = static_cast<int>(setting_number("tests", DEFAULT_TESTS));
    Query mark("UPDATE queue SET taken = 1 WHERE submission_id = ?");
    mark.bind(t.id).run();
    t.submission.order = ++w.begun; // while no other worker can take one
    tx.commit();
    return true;
}

// Whether the result is new: a result stored twice for the same round is refused by the table's
// key, and the second is dropped.
bool store_result(const Taken& t, const WebGrade& g) {
    Query result("INSERT INTO results(submission_id, round, points, first_kind, compiled, "
                 "compiler_output, error, seed, isolated, graded) VALUES(?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?) ON CONFLICT DO NOTHING");
    result.bind(t.id)
        .bind(t.round)
        .bind(g.points)
        .bind(g.error.empty() ? g.first_kind
                              : notare::kind_abbreviation(notare::VerdictKind::internal))
        .bind(g.compiled ? 1 : 0)
        .bind(g.compiler_output)
        .bind(g.error)
        .bind(static_cast<int64_t>(t.submission.seed))
        .bind(g.isolated ? 1 : 0)
        .bind(now_seconds())
        .run();
    return sqlite3_changes(connection()) == 1;
}

// Test `k` (from 1) of the result, with its kept files.
void store_test(const Taken& t, int64_t k, const WebTest& w) {
    Query test("INSERT INTO result_tests(submission_id, round, k, what, kind, verdict, seconds, "
               "peak_kb, limit_seconds, limit_kb, detail, reason) VALUES(?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?)");
    test.bind(t.id).bind(t.round).bind(k).bind(w.what).bind(w.kind).bind(w.verdict);
    test.bind_real(w.seconds)
        .bind(static_cast<int64_t>(w.peak_kb))
        .bind_real(w.limit_seconds)
        .bind(static_cast<int64_t>(w.limit_kb))
        .bind(w.detail)
        .bind(w.reason)
        .run();
    store_test_files(t.id, t.round, k, w);
}

// The result, and the submission off the queue, in one transaction. A submission sent to be
// graded again while this grading ran stays in the queue for its new round, no longer taken.
void store(const Taken& t, const WebGrade& g) {
    Transaction tx;
    if (store_result(t, g))
        for (size_t k = 0; k < g.tests.size(); k++)
            store_test(t, static_cast<int64_t>(k + 1), g.tests[k]);
    Query done("DELETE FROM queue WHERE submission_id = ? AND round = ?");
    done.bind(t.id).bind(t.round).run();
    if (sqlite3_changes(connection()) == 0) {
        Query again("UPDATE queue SET taken = 0 WHERE submission_id = ?");
        again.bind(t.id).run();
    }
    tx.commit();
}

// The submission waits in the queue again, whatever its round now.
void put_back(const Taken& t) {
    Query back("UPDATE queue SET taken = 0 WHERE submission_id = ?");
    back.bind(t.id).run();
}

// A grading that failed because the runner is gone did not happen: the submission goes back to
// the queue, and the judge stops (a SIGTERM to itself, which main waits for), since no later
// grading could happen either.
bool runner_went(Workers& w, const Taken& t, const WebGrade& g) {
    if (g.error.empty())
        return false;
    const std::string gone = runner_gone();
    if (gone.empty())
        return false;
    try {
        put_back(t);
    } catch (const DbError&) {
        // still marked taken: the next start puts it back (requeue_interrupted)
    }
    const std::lock_guard<std::mutex> held(w.lost_lock);
    if (w.lost.empty()) {
        w.lost = gone;
        kill(getpid(), SIGTERM);
    }
    return true;
}

// A grading that failed for want of room (the scratch folder's disk, the compiled programs'
// folder's) did not happen: the submission goes back to the queue, to be graded once there is
// room, rather than keep an internal error for a grade. The judge's own messages say so in
// these words (a student's program cannot put words into `error`), or the disk is full now.
bool for_want_of_room(const Workers& w, const Taken& t, const WebGrade& g) {
    if (g.error.empty())
        return false;
    bool full = false;
    for (const int e : {ENOSPC, EDQUOT})
        full = full || g.error.find(std::strerror(e)) != std::string::npos;
    full = full || g.error.find(notare::reason(ENOSPC)) != std::string::npos;
    // A run of the model that could not write its answer says only that it failed.
    full = full || scratch_full(w.grading);
    if (!full)
        return false;
    std::fprintf(stderr,
                 "judecator: trimiterea %lld nu se poate evalua acum (%s); ramane in coada\n",
                 static_cast<long long>(t.id), g.error.c_str());
    return true;
}

void pause(Workers& w, int milliseconds) {
    std::unique_lock<std::mutex> held(w.lock);
    w.waiting.wait_for(held, std::chrono::milliseconds(milliseconds),
                       [&w] { return w.stopping.load(); });
}

// A submission taken from the queue; false when none could be, after waiting until one comes
// (counted from before the look at the queue, so that none slips in between), or two seconds
// at most.
bool next(Workers& w, Taken& t) {
    uint64_t seen = 0;
    {
        const std::lock_guard<std::mutex> held(w.lock);
        seen = w.wakes;
    }
    try {
        if (take(w, t))
            return true;
    } catch (const DbError& e) {
        std::fprintf(stderr, "judecator: coada: %s\n", e.what());
        pause(w, 1000);
        return false;
    }
    std::unique_lock<std::mutex> held(w.lock);
    w.waiting.wait_for(held, std::chrono::seconds(2),
                       [&w, seen] { return w.stopping.load() || w.wakes != seen; });
    return false;
}

WebGrade grade(Workers& w, Taken& t) {
    InFlight& progress = w.progress;
    const int64_t id = t.id, round = t.round;
    t.submission.started = [&progress, id, round](int total) {
        progress_begin(progress, id, round, total);
    };
    t.submission.tested = [&progress, id, round](int k, const std::string& what,
                                                 const std::string& kind,
                                                 const std::string& verdict) {
        progress_test(progress, id, round, k, what, kind, verdict);
    };
    try {
        return grade_submission(w.grading, t.submission);
    } catch (const std::exception& e) {
        WebGrade g;
        g.error = e.what();
        return g;
    }
}

// Back in the queue even while the database cannot grow either: left marked taken, no worker
// would take it, or another of its student's, again before the next start.
void put_back_for_sure(Workers& w, const Taken& t) {
    while (!w.stopping) {
        try {
            put_back(t);
            return;
        } catch (const DbError& e) {
            std::fprintf(stderr, "judecator: coada: %s\n", e.what());
            pause(w, 1000);
        }
    }
}

// Stopped first, the grading stays in the queue, to be graded again at the next start.
void store_for_sure(Workers& w, const Taken& t, const WebGrade& g) {
    while (!w.stopping) {
        try {
            store(t, g);
            return;
        } catch (const DbError& e) {
            std::fprintf(stderr, "judecator: rezultatul trimiterii %lld nu se poate salva: %s\n",
                         static_cast<long long>(t.id), e.what());
            pause(w, 5000);
        }
    }
}

void work(Workers& w) {
    while (!w.stopping) {
        Taken t;
        if (!next(w, t))
            continue;
        const WebGrade g = grade(w, t);
        if (runner_went(w, t, g))
            break;
        const bool later = for_want_of_room(w, t, g);
        if (later)
            put_back_for_sure(w, t);
        else
            store_for_sure(w, t, g);
        progress_end(w.progress, t.id, t.round);
        // The student's next submission may be taken now, by a worker that found none.
        wake_workers(w);
        if (later)
            pause(w, 5000);
    }
}

} // namespace

// It can't tell rows left by an earlier run from rows being graded now, so with workers running it
// would hand out the same submission twice.
void requeue_interrupted() {
    Query q("UPDATE queue SET taken = 0 WHERE taken = 1");
    q.run();
}

void start_workers(Workers& w, int count) {
    for (int k = 0; k < count; k++)
        w.threads.emplace_back(work, std::ref(w));
}

void wake_workers(Workers& w) {
    {
        const std::lock_guard<std::mutex> held(w.lock);
        w.wakes++;
    }
    w.waiting.notify_all();
}

void stop_workers(Workers& w) {
    {
        std::lock_guard<std::mutex> held(w.lock);
        w.stopping = true;
    }
    w.waiting.notify_all();
    stop_grading(w.grading);
    for (std::thread& t : w.threads)
        t.join();
    w.threads.clear();
}

std::string runner_lost(Workers& w) {
    const std::lock_guard<std::mutex> held(w.lost_lock);
    return w.lost;
}

int64_t graded_before(int64_t submission) {
    Query q("SELECT g.submission_id FROM queue g JOIN submissions b ON b.id = g.submission_id "
            "JOIN submissions s ON s.user_id = b.user_id JOIN queue w ON w.submission_id = s.id "
            "WHERE s.id = ? AND w.taken = 0 AND g.taken = 1 LIMIT 1");
    q.bind(submission);
    return q.step() ? q.integer(0) : 0;
}

void enqueue(int64_t submission, int64_t round) {
    // One being graded stays taken: the worker grading its old round puts it back when it ends.
    Query q("INSERT INTO queue(submission_id, round, placed, taken) VALUES(?, ?, "
            "(SELECT COALESCE(MAX(placed), 0) + 1 FROM queue), 0) "
            "ON CONFLICT(submission_id) DO UPDATE SET round = excluded.round, "
            "placed = excluded.placed");
    q.bind(submission).bind(round).run();
}

} // namespace judecator
