// The scratch directories of a grading, removed whatever ends it, and the signals that end it:
// SIGINT, SIGTERM or SIGHUP stop every run in flight, remove the scratch directories, show what
// was graded, say so on one line, and the evaluator dies by that signal, so that a shell or a
// script running it stops too.
#pragma once

#include <functional>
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

// What a grading shows when a signal stops it, once its runs are stopped and its scratch
// directories removed: set while it runs, from any thread.
struct Interruption {
    void set(std::function<void(int signal)> show);
    void show(int signal);

  private:
    std::mutex lock;
    std::function<void(int)> shown;
};

// While it lives, `show` is what the interruption shows.
struct Showing {
    Showing(Interruption& interruption, std::function<void(int signal)> show);
    ~Showing();
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

  private:
    Interruption& interruption;
};

// Call once in main, after start_runner and before any other thread.
void watch_signals(Scratches& scratches, Interruption& interruption);
