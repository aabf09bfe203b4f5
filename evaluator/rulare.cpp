#include "rulare.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Resident memory of a running process, in bytes; 0 once it is gone.
long long resident_bytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    FILE* statm = std::fopen(path, "r");
    if (!statm)
        return 0;
    long long size = 0, resident = 0;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

// In the child: put a standard stream on a file ("" is /dev/null, "-" leaves it closed), or
// give up with status 127.
void redirect(int fd, const std::string& path, int flags) {
    if (path == "-") {
        close(fd);
        return;
    }
    int opened = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0600);
    if (opened < 0 || dup2(opened, fd) < 0)
        _exit(127);
    close(opened);
}

} // namespace

Outcome run_program(const std::vector<std::string>& argv, const std::string& dir,
                    const std::string& in, const std::string& out, const std::string& err,
                    const Limits& limits, const std::vector<std::string>& env) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0)
        return Outcome{};
    if (child == 0) {
        setpgid(0, 0); // its own process group, so that a timeout kills whatever it started
        if (limits.write_bytes > 0) {
            rlimit cap{static_cast<rlim_t>(limits.write_bytes),
                       static_cast<rlim_t>(limits.write_bytes)};
            setrlimit(RLIMIT_FSIZE, &cap);
        }
        if (limits.address_bytes > 0) {
            rlimit cap{static_cast<rlim_t>(limits.address_bytes),
                       static_cast<rlim_t>(limits.address_bytes)};
            setrlimit(RLIMIT_AS, &cap);
        }
        signal(SIGXFSZ, SIG_DFL);
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(127);
        redirect(0, in, O_RDONLY);
        redirect(1, out, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(2, err, O_WRONLY | O_CREAT | O_TRUNC);
        for (const std::string& variable : env)
            putenv(const_cast<char*>(variable.c_str()));
        execv(args[0], args.data());
        _exit(127);
    }
    setpgid(child, child);

    Outcome outcome;
    const auto deadline = start + std::chrono::duration<double>(limits.seconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (limits.seconds > 0 && std::chrono::steady_clock::now() > deadline) {
            outcome.timed_out = true;
        } else if (limits.resident_bytes > 0 && resident_bytes(child) > limits.resident_bytes) {
            outcome.memory_cap = true;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            continue;
        }
        kill(-child, SIGKILL);
        wait4(child, &status, 0, &usage);
        break;
    }
    kill(-child, SIGKILL); // anything it left running
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peak_kb = usage.ru_maxrss;
    if (WIFEXITED(status))
        outcome.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.wrote_too_much = outcome.signal == SIGXFSZ;
    return outcome;
}

std::string signal_name(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "semnalul " + std::to_string(signal);
}
