// Starting one program under limits and watching it: fork, exec, the limits, the watch, the
// reaping; the runner (server.cpp) does this in a process of its own for each request.
#include "proces.h"

#include "grup.h"
#include "izolare.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rulare {

namespace {

using Clock = std::chrono::steady_clock;

// A cap on the processes of a run (also how many the watch counts) and on its open files.
const long long PROCESSES = 1000;
const long long OPEN_FILES = 256;

// ---- watching a running program ----

// Adds a process's CPU ticks (its waited-for children's too) and resident pages; false if gone.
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

// The longest that a thread of a process has waited, runnable, for a CPU (0 where the kernel
// does not say).
double runnable_seconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    double longest = 0;
    DIR* tasks = opendir(path);
    if (!tasks)
        return 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        FILE* stat =
            std::fopen((std::string(path) + "/" + task->d_name + "/schedstat").c_str(), "r");
        if (!stat)
            continue;
        unsigned long long on_cpu = 0, waiting = 0;
        if (std::fscanf(stat, "%llu %llu", &on_cpu, &waiting) == 2)
            longest = std::max(longest, static_cast<double>(waiting) / 1e9);
        std::fclose(stat);
    }
    closedir(tasks);
    return longest;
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

// A process and everything below it that still runs; one that ends meanwhile counts nothing.
// `starved` is the longest that one of them has waited for a CPU.
void tree_usage(pid_t pid, long long& ticks, long long& pages, double& starved, long long& budget) {
    if (budget-- <= 0 || !add_usage(pid, ticks, pages))
        return;
    starved = std::max(starved, runnable_seconds(pid));
    for (pid_t child : children_of(pid))
        tree_usage(child, ticks, pages, starved, budget);
}

// The most that the watch saw the run's tree use.
struct Polled {
    double cpu_seconds = 0;
    long long peak_kb = 0;
    double starved_seconds = 0;
};

// Kills whatever the program left outside its process group (a child in a session of its own),
// once the orphans have come to this process.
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

// ---- from the fork to the program ----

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

// Puts a standard stream on a file ("" is /dev/null, "-" leaves it closed).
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
void limit(int resource, long long value, int report, const char* step) {
    rlimit cap{};
    if (getrlimit(resource, &cap) != 0)
        child_fails(report, "getrlimit", step, false);
    if (cap.rlim_max == RLIM_INFINITY || static_cast<rlim_t>(value) < cap.rlim_max)
        cap.rlim_max = static_cast<rlim_t>(value);
    cap.rlim_cur = cap.rlim_max;
    if (setrlimit(resource, &cap) != 0)
        child_fails(report, "setrlimit", step, false);
}

// Closes every descriptor from `first` on but `keep`.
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

// The caller's environment less the variables that `env` sets, then those of `env`; in a
// sandbox, bwrap sets them instead.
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

// RLIMIT_NPROC counts all the processes of the real user (root's only inside a sandbox, whose
// user namespace counts its own): an ordinary user's bound is PROCESSES above what they run.
long long process_bound() {
    const uid_t user = getuid();
    long long running = 0;
    DIR* proc = user != 0 ? opendir("/proc") : nullptr;
    if (!proc)
        return PROCESSES;
    while (const dirent* entry = readdir(proc)) {
        struct stat owner {};
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])) &&
            fstatat(dirfd(proc), entry->d_name, &owner, 0) == 0 && owner.st_uid == user)
            running++;
    }
    closedir(proc);
    return PROCESSES + running;
}

// A signal that the caller ignores or blocks would stay so across exec.
void reset_signals(int report) {
    sigset_t none;
    sigemptyset(&none);
    if (sigprocmask(SIG_SETMASK, &none, nullptr) != 0)
        child_fails(report, "sigprocmask", "", false);
    for (int s = 1; s < NSIG; s++)
        if (s != SIGKILL && s != SIGSTOP)
            signal(s, SIG_DFL); // fails only for the numbers that libc keeps for itself
}

// `file_cap`: the write cap here, not in the sandbox's init (which then copies the working
// directory, a tmpfs, in and out, and sets it for the program alone).
void set_limits(const Limits& limits, long long processes, bool file_cap, int fd) {
    if (file_cap && limits.write_bytes > 0)
        limit(RLIMIT_FSIZE, limits.write_bytes, fd, "RLIMIT_FSIZE");
    if (limits.address_bytes > 0)
        limit(RLIMIT_AS, limits.address_bytes, fd, "RLIMIT_AS");
    if (limits.stack_bytes > 0)
        limit(RLIMIT_STACK, limits.stack_bytes, fd, "RLIMIT_STACK");
    if (limits.writes_fail) {
        // A file size cap of 0, with SIGXFSZ ignored, makes each write fail with EFBIG.
        if (file_cap)
            limit(RLIMIT_FSIZE, 0, fd, "RLIMIT_FSIZE");
        signal(SIGXFSZ, SIG_IGN);
    }
    // Per process, a backstop only: the watch counts the whole tree.
    if (limits.seconds > 0)
        limit(RLIMIT_CPU, static_cast<long long>(std::ceil(limits.seconds)) + 1, fd, "RLIMIT_CPU");
    limit(RLIMIT_CORE, 0, fd, "RLIMIT_CORE");
    limit(RLIMIT_MEMLOCK, 0, fd, "RLIMIT_MEMLOCK");
    limit(RLIMIT_NOFILE, OPEN_FILES, fd, "RLIMIT_NOFILE");
    limit(RLIMIT_NPROC, processes, fd, "RLIMIT_NPROC");
}

// A test's slower start; nanosleep is async-signal-safe.
void delay(double seconds) {
    timespec pause{static_cast<time_t>(seconds), static_cast<long>(std::fmod(seconds, 1) * 1e9)};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Where the child keeps its pipes while it moves its descriptors below: above those it hands on.
const int HIGH_FD = 64;

// What the child gets from the parent besides the request.
struct Start {
    int report = -1;         // where it says what failed before the program started
    int record = -1;         // in a sandbox, where the init writes its InitReport
    long long processes = 0; // RLIMIT_NPROC
    const RunGroup* group = nullptr;
    const char* work = nullptr; // for the init to copy, where the working directory is a tmpfs
    bool own_user_namespace = false;
    char* const* copies = nullptr; // the files that bwrap copies into the sandbox (null-ended)
    char* const* args = nullptr;
    char* const* envp = nullptr;
};

// From the fork to the program; only async-signal-safe calls, since the caller may have threads.
[[noreturn]] void start_child(const Request& r, const Start& s) {
    reset_signals(s.report);
    if (s.group && !join_group(*s.group))
        child_fails(s.report, "cgroup.procs", "", false);
    if (setpgid(0, 0) != 0) // a group of its own, which a limit kills whole
        child_fails(s.report, "setpgid", "", false);
    // The pipes away from the low descriptors that the streams and the init's report take.
    const int fd = fcntl(s.report, F_DUPFD_CLOEXEC, HIGH_FD);
    if (fd < 0)
        child_fails(s.report, "fcntl", "", false);
    const int record = s.record >= 0 ? fcntl(s.record, F_DUPFD_CLOEXEC, HIGH_FD) : -1;
    if (s.record >= 0 && record < 0)
        child_fails(fd, "fcntl", "", false);
    redirect(0, r.in.c_str(), O_RDONLY, fd, "stdin");
    redirect(1, r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, fd, "stdout");
    redirect(2, r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, fd, "stderr");
    if (record >= 0 && dup2(record, INIT_REPORT_FD) != INIT_REPORT_FD)
        child_fails(fd, "dup2", "", false);
    if (s.work) {
        const int work = open(s.work, O_RDONLY | O_DIRECTORY);
        if (work < 0 || (work != INIT_WORK_FD && dup2(work, INIT_WORK_FD) != INIT_WORK_FD))
            child_fails(fd, "open", s.work, false);
        if (work != INIT_WORK_FD)
            close(work);
    }
    int next = INIT_WORK_FD + 1;
    for (char* const* file = s.copies; file && *file; file++, next++) {
        const int copy = next < HIGH_FD ? open(*file, O_RDONLY) : -1;
        if (copy < 0 || (copy != next && dup2(copy, next) != next))
            child_fails(fd, "open", *file, false);
        if (copy != next)
            close(copy);
    }
    close_from(s.work || s.copies ? next : record >= 0 ? INIT_REPORT_FD + 1 : 3, fd);
    const char* step = "";
    if (s.own_user_namespace && !enter_user_namespace(step))
        child_fails(fd, step, "", false);
    set_limits(r.limits, s.processes, !s.work, fd);
    if (!r.limits.isolated && !r.dir.empty() && chdir(r.dir.c_str()) != 0)
        child_fails(fd, "chdir", r.dir.c_str(), false);
    if (!r.limits.isolated && r.limits.setup_delay_seconds > 0)
        delay(r.limits.setup_delay_seconds);
    execve(s.args[0], s.args, s.envp);
    child_fails(fd, "exec", s.args[0], !r.limits.isolated);
}

// Whether the child said on `report` (closed at exec) that it could not start; the outcome says
// why.
bool start_failed(pid_t child, int report, Outcome& outcome) {
    Failure failure;
    const bool said = read_all(report, &failure, sizeof failure);
    close(report);
    if (!said)
        return false;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (failure.exec)
        outcome.start_error = failure.error;
    else
        set_failure(outcome, failure.step, failure.error);
    return true;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const Clock::time_point UNKNOWN = Clock::time_point::max();

// When a run's steps happened. The program starts at its exec, or in a sandbox when its init
// says (InitMoment on `record`), which may be seconds after bwrap's exec on a loaded machine:
// joining the control groups and building the sandbox are not the program's time.
struct Moments {
    Clock::time_point forked, exec = UNKNOWN, started = UNKNOWN, ended = UNKNOWN;
    int record = -1; // the init's descriptor
    int due = 0;     // how many of its moments are still to be read there
};

// The next moment the init wrote, waiting for it; false when it wrote none.
bool read_moment(Moments& m) {
    InitMoment moment;
    if (m.due == 0 || !read_all(m.record, &moment, sizeof moment)) {
        m.due = 0;
        return false;
    }
    // Within what this process has seen, should the clocks ever differ.
    const Clock::time_point now = Clock::now(),
                            said = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                                std::chrono::nanoseconds(moment.monotonic_ns)));
    const Clock::time_point at = std::min(now, std::max(m.forked, said));
    (m.due == 2 ? m.started : m.ended) = at;
    m.due--;
    return true;
}

// The moments the init has written by now, without waiting.
void read_moments_written(Moments& m) {
    while (m.due > 0) {
        pollfd ready{m.record, POLLIN, 0};
        if (poll(&ready, 1, 0) != 1)
            return;
        if (!(ready.revents & POLLIN) || !read_moment(m)) {
            m.due = 0;
            return;
        }
    }
}

// Whether the run is past its CPU time, wall-clock guard or memory cap; the outcome says which.
// Once the program has ended, the init's last steps are not its time.
bool past_limits(pid_t child, const Limits& limits, const Moments& m, Polled& polled,
                 Outcome& outcome) {
    static const long ticks_per_second = sysconf(_SC_CLK_TCK);
    static const long long page_kb = sysconf(_SC_PAGESIZE) / 1024;
    if (m.ended != UNKNOWN)
        return false;
    long long ticks = 0, pages = 0, budget = PROCESSES;
    double starved = 0;
    tree_usage(child, ticks, pages, starved, budget);
    polled.cpu_seconds =
        std::max(polled.cpu_seconds, static_cast<double>(ticks) / ticks_per_second);
    polled.peak_kb = std::max(polled.peak_kb, pages * page_kb);
    polled.starved_seconds = std::max(polled.starved_seconds, starved);
    const double wall_limit =
        limits.wall_seconds > 0 ? limits.wall_seconds : 2 * limits.seconds + 1;
    // The guard does not count the time the run waited for a CPU, so that a loop on a loaded
    // machine still ends at its CPU limit, as on an idle one; ten times the guard ends it anyway,
    // and a set-up that never starts the program.
    const bool started = m.started != UNKNOWN;
    const double wall = started ? seconds_since(m.started) : 0;
    const double backstop = seconds_since(started ? m.started : m.forked);
    if (limits.seconds > 0 &&
        (polled.cpu_seconds > limits.seconds ||
         (started && wall - polled.starved_seconds > wall_limit) || backstop > 10 * wall_limit))
        outcome.timed_out = true;
    else if (limits.resident_bytes > 0 && pages * page_kb * 1024 > limits.resident_bytes)
        outcome.memory_cap = true;
    else
        return false;
    return true;
}

// Signals the one child of `parent` (a grandchild of this process), through a pidfd: its pid,
// read from /proc, may be another process's by the time it is signalled, but not once a pidfd
// holds it and it is still the parent's child. False when it could not be signalled so.
bool signal_only_child(pid_t parent, int signal) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    const std::vector<pid_t> before = children_of(parent);
    if (before.size() != 1)
        return false;
    const int held = static_cast<int>(syscall(SYS_pidfd_open, before[0], 0));
    if (held < 0 && errno == ENOSYS) // a kernel before 5.3
        return kill(before[0], signal) == 0;
    if (held < 0)
        return false;
    const bool sent = children_of(parent) == before &&
                      syscall(SYS_pidfd_send_signal, held, signal, nullptr, 0) == 0;
    close(held);
    return sent;
#else
    const std::vector<pid_t> only = children_of(parent);
    return only.size() == 1 && kill(only[0], signal) == 0;
#endif
}

// Ends a run at a limit. In a sandbox its init ends every process, so that it still reports
// what they used; without an init to ask, the whole group goes at once.
void stop_run(pid_t child, bool isolated) {
    if (!isolated || !signal_only_child(child, SIGTERM))
        kill(-child, SIGKILL);
}

// Whether the child has ended; it stays unreaped, so that its process group cannot be reused.
bool ended(pid_t child) {
    siginfo_t info{};
    if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    return info.si_pid == child;
}

// Until the child ends (a pidfd wakes it at once), the init says a moment, or for 2 ms, when the
// limits are looked at.
void pause_briefly(int exited, const Moments& m) {
    if (exited >= 0) {
        pollfd wake[2] = {{exited, POLLIN, 0}, {m.record, POLLIN, 0}};
        poll(wake, m.due > 0 ? 2 : 1, 2);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits for the child to end, stopping it at a limit or when the runner is asked to stop;
// then kills what is left of its group and its orphans, and reaps it: its status and usage.
int watch(pid_t child, const Request& r, bool reaper, Moments& m, Polled& polled, Outcome& outcome,
          rusage& usage) {
#ifdef SYS_pidfd_open
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    const int exited = -1;
#endif
    Clock::time_point deadline = Clock::time_point::max();
    while (!ended(child)) {
        read_moments_written(m);
        if (stop_requested) {
            kill(-child, SIGKILL);
        } else if (deadline == Clock::time_point::max() &&
                   past_limits(child, r.limits, m, polled, outcome)) {
            stop_run(child, r.limits.isolated);
            deadline = Clock::now() + std::chrono::seconds(1);
        } else if (Clock::now() > deadline) {
            kill(-child, SIGKILL);
        }
        pause_briefly(exited, m);
    }
    if (m.ended == UNKNOWN && !r.limits.isolated)
        m.ended = Clock::now();
    if (exited >= 0)
        close(exited);
    kill(-child, SIGKILL);
    int status = 0;
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    kill_orphans(reaper); // after the reaping, since it reaps any child
    return status;
}

// ---- how it ended ----

// The first line that bwrap wrote on the run's standard error, when it failed before the init.
std::string sandbox_said(const Request& r) {
    if (r.err.empty() || r.err == "-")
        return "";
    std::ifstream err(r.err);
    std::string line;
    std::getline(err, line);
    return line.substr(0, 120);
}

// In a sandbox, the status and usage are the init's; false when the sandbox failed, giving no
// report though the run was not stopped.
bool from_init(const Request& r, Moments& m, int& status, Outcome& o) {
    while (read_moment(m)) {
    }
    InitReport report{};
    if (read_all(m.record, &report, sizeof report)) {
        status = report.status;
        o.cpu_seconds = static_cast<double>(report.cpu_microseconds) / 1e6;
        o.peak_kb = report.peak_kb + report.files_kb;
        o.memory_cap = o.memory_cap || report.files_full;
        o.start_error = report.exec_error;
        return true;
    }
    if (o.timed_out || o.memory_cap || stop_requested) {
        status = W_EXITCODE(0, SIGKILL);
        o.cpu_seconds = 0;
        o.peak_kb = 0;
        return true;
    }
    set_failure(o, "bwrap " + sandbox_said(r), EPROTO);
    return false;
}

// How the run ended; its CPU time over the limit is a timeout whatever the watch saw.
void record_end(const Request& r, int status, const rusage& usage, const Polled& polled, Moments& m,
                Outcome& o) {
    o.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    o.peak_kb = usage.ru_maxrss;
    if (r.limits.isolated && !from_init(r, m, status, o))
        return;
    if (o.peak_kb == 0)
        o.peak_kb = polled.peak_kb;
    o.cpu_seconds = std::max(o.cpu_seconds, polled.cpu_seconds);
    if (o.start_error != 0)
        return;
    if (WIFEXITED(status))
        o.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        o.signal = WTERMSIG(status);
    if (r.limits.seconds > 0 && o.cpu_seconds > r.limits.seconds)
        o.timed_out = true;
    o.wall_guard = o.timed_out && o.cpu_seconds <= r.limits.seconds;
    o.wrote_too_much = o.signal == SIGXFSZ;
}

// The pipes of a run: the child's word on its start, and in a sandbox the init's report.
bool open_pipes(bool isolated, int report[2], int record[2], Outcome& o) {
    record[0] = record[1] = -1;
    if (pipe2(report, O_CLOEXEC) != 0) {
        set_failure(o, "pipe", errno);
        return false;
    }
    if (isolated && pipe2(record, O_CLOEXEC) != 0) {
        set_failure(o, "pipe", errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    return true;
}

void close_all(std::initializer_list<int> fds) {
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

// The parent's side once the child is forked: its group, its start, its watch, its end.
void follow(pid_t child, const Request& r, bool reaper, Moments& m, int report,
            const RunGroup* group, Outcome& o) {
    // EACCES: the child has already run exec, after making the group itself.
    if (setpgid(child, child) != 0 && errno != EACCES && errno != ESRCH) {
        set_failure(o, "setpgid", errno);
        close(report);
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    if (start_failed(child, report, o))
        return;
    m.exec = Clock::now();
    if (!r.limits.isolated)
        m.started = m.exec;
    Polled polled;
    rusage usage{};
    const int status = watch(child, r, reaper, m, polled, o, usage);
    const Clock::time_point reaped = Clock::now();
    if (group && group_oom(*group))
        o.memory_cap = true;
    record_end(r, status, usage, polled, m, o);
    // Where the init said neither, from bwrap's exec to its end.
    o.seconds = std::chrono::duration<double>((m.ended != UNKNOWN ? m.ended : reaped) -
                                              (m.started != UNKNOWN ? m.started : m.exec))
                    .count();
    // The group's peak counts every page the run held: its files in a tmpfs too.
    if (group)
        o.peak_kb = std::max(o.peak_kb, group_peak_kb(*group));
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
        r.limits.isolated ? sandbox_command(r.argv, r.dir, r.env, r.readable, r.limits) : r.argv;
    if (command[0].empty()) {
        set_failure(outcome, "bwrap", ENOENT);
        return outcome;
    }
    const std::vector<std::string> variables = environment(r);
    const std::vector<std::string> shown =
        r.limits.isolated ? sandbox_copies(r.argv, r.readable) : std::vector<std::string>{};
    const std::vector<char*> args = pointers(command), envp = pointers(variables),
                             copies = pointers(shown);
    RunGroup group;
    std::string group_error;
    const bool grouped = group_kind() != GroupKind::none;
    if (grouped && !make_group(group, r.limits.resident_bytes, PROCESSES + 8, group_error)) {
        set_failure(outcome, group_error, errno);
        return outcome;
    }
    int report[2], record[2];
    if (!open_pipes(r.limits.isolated, report, record, outcome)) {
        end_group(group);
        return outcome;
    }
    // Where no group counts the run's pages, its working directory is a tmpfs that the
    // sandbox's init fills from the directory and copies back.
    const std::string work = r.dir.empty() ? "." : r.dir;
    const bool copied = r.limits.isolated && !grouped;
    const Start s{report[1],
                  record[1],
                  process_bound(),
                  grouped ? &group : nullptr,
                  copied ? work.c_str() : nullptr,
                  r.limits.isolated && own_user_namespace(),
                  shown.empty() ? nullptr : copies.data(),
                  args.data(),
                  envp.data()};
    Moments moments;
    moments.forked = Clock::now();
    moments.record = record[0];
    moments.due = r.limits.isolated ? 2 : 0;
    const pid_t child = fork();
    const int fork_error = errno;
    if (child == 0)
        start_child(r, s);
    close_all({report[1], record[1]});
    if (child < 0)
        set_failure(outcome, "fork", fork_error);
    else
        follow(child, r, reaper, moments, report[0], grouped ? &group : nullptr, outcome);
    close_all({child < 0 ? report[0] : -1, record[0]});
    end_group(group);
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

} // namespace rulare
