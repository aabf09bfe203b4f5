// Starting one program under limits and watching it: fork, exec, the limits, the watch, the
// reaping; the runner (server.cpp) does this in a process of its own for each request.
#include "proces.h"

#include "izolare.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// ---- watching a running program ----

// Adds the CPU ticks of a process, and of the children it has waited for, and its resident
// pages; false when it is gone.
bool add_usage(pid_t pid, long long& ticks, long long& pages) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* stat = std::fopen(path, "r");
    if (!stat)
        return false;
    char text[1024];
    const size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[got] = '\0';
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    const char* fields = std::strrchr(text, ')');
    if (!fields)
        return false;
    unsigned long long utime = 0, stime = 0;
    long long cutime = 0, cstime = 0, rss = 0;
    if (std::sscanf(fields + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %lld %lld %*d %*d "
                    "%*d %*d %*u %*u %lld",
                    &utime, &stime, &cutime, &cstime, &rss) != 5)
        return false;
    ticks += static_cast<long long>(utime + stime) + cutime + cstime;
    pages += rss;
    return true;
}

// The children of every thread of a process.
std::vector<pid_t> children_of(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    std::vector<pid_t> children;
    DIR* tasks = opendir(path);
    if (!tasks)
        return children;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream list(std::string(path) + "/" + task->d_name + "/children");
        for (long child; list >> child;)
            children.push_back(static_cast<pid_t>(child));
    }
    closedir(tasks);
    return children;
}

// CPU ticks and resident pages of a process and everything below it that is still running,
// counting also the children each one has waited for. Read from /proc; a process that ends
// meanwhile counts as nothing.
void tree_usage(pid_t pid, long long& ticks, long long& pages, int& budget) {
    if (budget-- <= 0 || !add_usage(pid, ticks, pages))
        return;
    for (pid_t child : children_of(pid))
        tree_usage(child, ticks, pages, budget);
}

// Kills whatever the program left behind outside its process group (a child that made a
// session of its own, say), once the orphans have come to this process.
void kill_orphans(bool reaper) {
    if (!reaper)
        return;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", static_cast<int>(getpid()),
                  static_cast<int>(getpid()));
    for (int round = 0; round < 1000; round++) {
        std::ifstream list(path);
        bool any = false;
        for (long child; list >> child; any = true)
            kill(static_cast<pid_t>(child), SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (!any)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What the child sends back when it cannot start the program.
struct Failure {
    int error = 0;
    bool exec = false; // exec itself failed: the program cannot start, the runner is fine
    char step[160] = "";
};

[[noreturn]] void child_fails(int fd, const char* step, const char* what, bool exec) {
    Failure f;
    f.error = errno;
    f.exec = exec;
    // Only async-signal-safe calls here: no snprintf.
    size_t n = 0;
    for (const char* s : {step, " ", what})
        for (; *s && n + 1 < sizeof f.step; s++)
            f.step[n++] = *s;
    f.step[n] = '\0';
    if (write(fd, &f, sizeof f) < 0) {
        // Nothing more can be said: the parent sees a run that ended at once.
    }
    _exit(127);
}

// In the child: put a standard stream on a file ("" is /dev/null, "-" leaves it closed).
void redirect(int fd, const char* path, int flags, int report, const char* step) {
    if (std::strcmp(path, "-") == 0) {
        close(fd);
        return;
    }
    int opened = open(*path ? path : "/dev/null", flags, 0600);
    if (opened < 0)
        child_fails(report, step, path, false);
    if (opened != fd) {
        if (dup2(opened, fd) < 0)
            child_fails(report, step, path, false);
        close(opened);
    }
}

// Sets a limit, as far as the hard limit that the caller was given lets it.
void limit(int resource, long long bytes, int report, const char* step) {
    rlimit cap{};
    if (getrlimit(resource, &cap) != 0)
        child_fails(report, "getrlimit", step, false);
    if (cap.rlim_max == RLIM_INFINITY || static_cast<rlim_t>(bytes) < cap.rlim_max)
        cap.rlim_max = static_cast<rlim_t>(bytes);
    cap.rlim_cur = cap.rlim_max;
    if (setrlimit(resource, &cap) != 0)
        child_fails(report, "setrlimit", step, false);
}

// Closes every descriptor from `first` on except `keep`.
void close_from(int first, int keep) {
#ifdef SYS_close_range
    if (syscall(SYS_close_range, first, keep - 1, 0) == 0 &&
        syscall(SYS_close_range, keep + 1, ~0u, 0) == 0)
        return;
#endif
    for (int fd = first; fd < 4096; fd++)
        if (fd != keep)
            close(fd);
}

// The program's environment: the caller's, less the variables that `env` sets, then those of
// `env`; in a sandbox, bwrap sets them instead.
std::vector<std::string> environment(const Request& r) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; v++) {
        const std::string variable = *v;
        bool replaced = false;
        for (const std::string& added : r.env) {
            const size_t name = added.find('=');
            replaced = replaced || (name != std::string::npos &&
                                    variable.compare(0, name + 1, added, 0, name + 1) == 0);
        }
        if (!replaced)
            variables.push_back(variable);
    }
    if (!r.limits.isolated)
        variables.insert(variables.end(), r.env.begin(), r.env.end());
    return variables;
}

// The null-terminated list that exec takes, pointing into `strings`.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (const std::string& s : strings)
        list.push_back(const_cast<char*>(s.c_str()));
    list.push_back(nullptr);
    return list;
}

// In the child: a signal that the caller ignores or blocks would stay so across exec.
void reset_signals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; s++)
        if (s != SIGKILL && s != SIGSTOP)
            signal(s, SIG_DFL);
}

// In the child: the limits of the run; one that cannot be set is reported on `fd`.
void set_limits(const Limits& limits, int fd) {
    if (limits.write_bytes > 0)
        limit(RLIMIT_FSIZE, limits.write_bytes, fd, "RLIMIT_FSIZE");
    if (limits.address_bytes > 0)
        limit(RLIMIT_AS, limits.address_bytes, fd, "RLIMIT_AS");
    if (limits.stack_bytes > 0)
        limit(RLIMIT_STACK, limits.stack_bytes, fd, "RLIMIT_STACK");
    if (limits.writes_fail) {
        // A file size cap of 0, with SIGXFSZ ignored, makes each write fail with EFBIG.
        limit(RLIMIT_FSIZE, 0, fd, "RLIMIT_FSIZE");
        signal(SIGXFSZ, SIG_IGN);
    }
    if (limits.seconds > 0) {
        // A backstop only, per process, where the hard limit allows it: the watcher counts the
        // whole tree.
        const rlim_t seconds = static_cast<rlim_t>(std::ceil(limits.seconds)) + 1;
        const rlimit cap{seconds, seconds + 1};
        setrlimit(RLIMIT_CPU, &cap);
    }
}

// In the child, from the fork to the program; what fails on the way is reported on `report`.
// Only async-signal-safe calls, since the caller may have threads.
[[noreturn]] void start_child(const Request& r, int report, char* const* args, char* const* envp) {
    reset_signals();
    setpgid(0, 0); // its own process group, so that a timeout kills whatever it started
    // The report pipe away from the low descriptors that the streams take.
    const int fd = fcntl(report, F_DUPFD_CLOEXEC, 10);
    if (fd < 0)
        child_fails(report, "fcntl", "", false);
    redirect(0, r.in.c_str(), O_RDONLY, fd, "stdin");
    redirect(1, r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, fd, "stdout");
    redirect(2, r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, fd, "stderr");
    close_from(3, fd);
    set_limits(r.limits, fd);
    if (!r.limits.isolated && !r.dir.empty() && chdir(r.dir.c_str()) != 0)
        child_fails(fd, "chdir", r.dir.c_str(), false);
    execve(args[0], args, envp);
    child_fails(fd, "exec", args[0], !r.limits.isolated);
}

// Whether the child said, on `report`, that it could not start the program; the outcome then
// says why. Its word comes before the program starts, or the pipe closes at exec.
bool start_failed(pid_t child, int report, Outcome& outcome) {
    Failure failure;
    ssize_t got;
    while ((got = read(report, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report);
    if (got != static_cast<ssize_t>(sizeof failure))
        return false;
    waitpid(child, nullptr, 0);
    if (failure.exec)
        outcome.start_error = failure.error;
    else
        set_failure(outcome, failure.step, failure.error);
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether the run is past its CPU time, its wall-clock guard or its memory cap; the outcome
// says which.
bool past_limits(pid_t child, const Limits& limits, std::chrono::steady_clock::time_point start,
                 Outcome& outcome) {
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    const long long page = sysconf(_SC_PAGESIZE);
    long long ticks = 0, pages = 0;
    int budget = 1000;
    tree_usage(child, ticks, pages, budget);
    const double wall = seconds_since(start);
    const double cpu_limit = limits.seconds;
    const double wall_limit = limits.wall_seconds > 0 ? limits.wall_seconds : 2 * cpu_limit + 1;
    if (cpu_limit > 0 &&
        (static_cast<double>(ticks) / ticks_per_second > cpu_limit || wall > wall_limit))
        outcome.timed_out = true;
    else if (limits.resident_bytes > 0 && pages * page > limits.resident_bytes)
        outcome.memory_cap = true;
    else
        return false;
    return true;
}

// Waits for the child to end, killing its whole group at a limit or when the runner is asked to
// stop, then whatever it left running; returns its status, and `usage` is its own.
int watch(pid_t child, const Limits& limits, bool reaper,
          std::chrono::steady_clock::time_point start, Outcome& outcome, rusage& usage) {
    int status = 0;
#ifdef SYS_pidfd_open
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    const int exited = -1;
#endif
    while (wait4(child, &status, WNOHANG, &usage) != child) {
        if (past_limits(child, limits, start, outcome) || stop_requested) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            break;
        }
        // Woken at once when it ends; otherwise every 2 ms to look at its limits.
        if (exited >= 0) {
            pollfd end{exited, POLLIN, 0};
            poll(&end, 1, 2);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (exited >= 0)
        close(exited);
    kill(-child, SIGKILL); // anything it left running in its group
    kill_orphans(reaper);
    return status;
}

// How the run ended, from the status and usage that waiting for it gave.
void record_end(const Request& r, int status, const rusage& usage, Outcome& outcome) {
    outcome.cpu_seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    outcome.peak_kb = usage.ru_maxrss;
    if (WIFEXITED(status))
        outcome.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    if (r.limits.isolated && outcome.exit_code > 128 && outcome.exit_code < 128 + 65) {
        // The sandbox ends with 128 + the signal that ended the program, as a shell does.
        outcome.signal = outcome.exit_code - 128;
        outcome.exit_code = -1;
    }
    if (r.limits.isolated && !r.err.empty() && r.err != "-") {
        std::ifstream err(r.err);
        std::string line;
        std::getline(err, line);
        outcome.start_error = sandbox_start_error(outcome.exit_code, line);
        if (outcome.start_error != 0)
            outcome.exit_code = -1;
    }
    outcome.wrote_too_much = outcome.signal == SIGXFSZ;
}

} // namespace

volatile sig_atomic_t stop_requested = 0;

void set_failure(Outcome& o, const std::string& step, int error) {
    o.runner_error = error != 0 ? error : EIO;
    std::snprintf(o.runner_step, sizeof o.runner_step, "%s", step.c_str());
}

Outcome run_here(const Request& r, bool reaper) {
    Outcome outcome;
    if (r.argv.empty()) {
        set_failure(outcome, "argv gol", EINVAL);
        return outcome;
    }
    // Everything the child needs is built before the fork.
    const std::vector<std::string> command =
        r.limits.isolated ? sandbox_command(r.argv, r.dir, r.env, r.readable) : r.argv;
    if (command[0].empty()) {
        set_failure(outcome, "bwrap", ENOENT);
        return outcome;
    }
    const std::vector<std::string> variables = environment(r);
    const std::vector<char*> args = pointers(command), envp = pointers(variables);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        set_failure(outcome, "pipe", errno);
        return outcome;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        set_failure(outcome, "fork", errno);
        close(report[0]);
        close(report[1]);
        return outcome;
    }
    if (child == 0)
        start_child(r, report[1], args.data(), envp.data());
    setpgid(child, child);
    close(report[1]);
    if (start_failed(child, report[0], outcome))
        return outcome;
    rusage usage{};
    const int status = watch(child, r.limits, reaper, start, outcome, usage);
    outcome.seconds = seconds_since(start);
    record_end(r, status, usage, outcome);
    return outcome;
}

std::string runner_failure(const Outcome& o) {
    if (o.runner_error == 0)
        return "";
    const char* name = strerrorname_np(o.runner_error);
    return std::string(o.runner_step) + ": " + (name ? name : "?") + " (" +
           std::strerror(o.runner_error) + ")";
}

std::string start_failure(const Outcome& o) {
    switch (o.start_error) {
    case ENOENT: // the file is there: what is missing is what it needs to start
        return "interpretor lipsa";
    case ENOEXEC:
        return "format necunoscut";
    case EACCES:
        return "fara drept de executie";
    case E2BIG:
        return "argumente prea lungi";
    case ENOMEM:
        return "memorie insuficienta";
    default:
        const char* name = strerrorname_np(o.start_error);
        return name ? name : "eroarea " + std::to_string(o.start_error);
    }
}

std::string signal_name(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "semnalul " + std::to_string(signal);
}
