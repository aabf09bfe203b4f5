#include "oprire.h"

#include "lucru.h"
#include "rulare.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Process-wide, as the signals are: the scratch directories to remove, and what to show.
std::mutex scratch_lock;
std::set<std::string> scratches;
std::mutex show_lock;
std::function<void(int)> show_on_signal;

// The signals that stop the grading, but for those the evaluator was started ignoring (as
// nohup, or a shell's background job, start it).
sigset_t stopping_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            sigaddset(&set, signal);
    }
    return set;
}

// The signal's default action, now that it is unblocked in this thread: the process ends by it.
[[noreturn]] void die_by(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal); // not reached: its default action ends the process
}

} // namespace

void watch_signals() {
    // Blocked in every thread, taken by one that waits for them: what it then does need not be
    // async-signal-safe.
    const sigset_t set = stopping_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        stop_runs();
        remove_scratch();
        {
            const std::lock_guard<std::mutex> held(show_lock);
            if (show_on_signal)
                show_on_signal(signal);
        }
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: evaluarea a fost intrerupta (%s)\n",
                     signal_name(signal).c_str());
        die_by(signal);
    }).detach();
}

Interruption::Interruption(std::function<void(int)> show) {
    const std::lock_guard<std::mutex> held(show_lock);
    show_on_signal = std::move(show);
}

Interruption::~Interruption() {
    const std::lock_guard<std::mutex> held(show_lock);
    show_on_signal = nullptr;
}

std::string new_scratch() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "evaluator-XXXXXX").string();
    const std::lock_guard<std::mutex> guard(scratch_lock);
    if (error || !mkdtemp(pattern.data()))
        return "";
    scratches.insert(pattern);
    return pattern;
}

void remove_scratch(const std::string& path) {
    const std::lock_guard<std::mutex> guard(scratch_lock);
    for (auto it = scratches.begin(); it != scratches.end();) {
        if (path.empty() || *it == path) {
            remove_whole(*it);
            it = scratches.erase(it);
        } else {
            ++it;
        }
    }
}
