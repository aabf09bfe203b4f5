// The scratch directories of a grading, removed whatever ends it, and the signals that end it:
// SIGINT, SIGTERM or SIGHUP stop every run in flight, remove the scratch directories, show what
// was graded, say so on one line, and the evaluator dies by that signal, so that a shell or a
// script running it stops too.
#pragma once

#include <functional>
#include <string>

// While it lives, `show` runs when a signal stops the grading, after its runs are stopped and
// its scratch directories removed.
struct Interruption {
    explicit Interruption(std::function<void(int signal)> show);
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;
};

// Call once in main, after start_runner and before any other thread.
void watch_signals();

// A new scratch directory under the system's temporary directory, or "" when none can be made.
std::string new_scratch();

// Removes one scratch directory, or every one left when `path` is "".
void remove_scratch(const std::string& path = "");
