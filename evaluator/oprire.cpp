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

using rulare::remove_whole;
using rulare::signal_name;
using rulare::stop_runs;

namespace fs = std::filesystem;

namespace {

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

void watch_signals(Scratches& scratches, Interruption& interruption) {
    // Blocked in every thread, taken by one that waits for them: what it then does need not be
    // async-signal-safe.
    const sigset_t set = stopping_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, &scratches, &interruption] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        stop_runs();
        scratches.remove();
        interruption.show(signal);
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: evaluarea a fost intrerupta (%s)\n",
                     signal_name(signal).c_str());
        die_by(signal);
    }).detach();
}

void Interruption::set(std::function<void(int)> show) {
    const std::lock_guard<std::mutex> guard(lock);
    shown = std::move(show);
}

void Interruption::show(int signal) {
    const std::lock_guard<std::mutex> guard(lock);
    if (shown)
        shown(signal);
}

Showing::Showing(Interruption& i, std::function<void(int)> show) : interruption(i) {
    interruption.set(std::move(show));
}

Showing::~Showing() {
    interruption.set(nullptr);
}

std::string Scratches::make() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "evaluator-XXXXXX").string();
    const std::lock_guard<std::mutex> guard(lock);
    if (error || !mkdtemp(pattern.data()))
        return "";
    paths.insert(pattern);
    return pattern;
}

void Scratches::remove(const std::string& path) {
    const std::lock_guard<std::mutex> guard(lock);
    for (auto it = paths.begin(); it != paths.end();) {
        if (path.empty() || *it == path) {
            remove_whole(*it);
            it = paths.erase(it);
        } else {
            ++it;
        }
    }
}
