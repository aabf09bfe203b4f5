// The scratch directories of a grading, removed whatever ends it, and the signals that end it:
// SIGINT, SIGTERM or SIGHUP stop every run in flight, remove the scratch directories, say so on
// one line and exit with 128 + the signal's number.
#pragma once

#include <mutex>
#include <set>
#include <string>

// Made and removed from any thread, and by the signals' thread.
struct Scratches {
    // A new scratch directory under the system's temporary directory, or "" when none can be made.
    std::string make();
    // Removes one scratch directory, or every one left when `path` is "".
    void remove(const std::string& path = "");

  private:
    std::mutex lock;
    std::set<std::string> paths;
};

// Call once in main, after start_runner and before any other thread.
void watch_signals(Scratches& scratches);
