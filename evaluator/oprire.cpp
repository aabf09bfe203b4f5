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

namespace fs = std::filesystem;

namespace {

std::mutex scratch_lock;
std::set<std::string> scratches;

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
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: evaluarea a fost intrerupta (%s)\n",
                     signal_name(signal).c_str());
        std::_Exit(128 + signal);
    }).detach();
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
