// The init at PID 1 of a sandbox: `init [OPTIONS] PROGRAM ARGS...` starts the program, waits for
// it and for whatever it leaves, then exits 0. On descriptor INIT_REPORT_FD it writes the moment
// it starts the program, the moment everything has ended, then an InitReport. Options:
//   --work             the working directory (/lucru) is a tmpfs: what the directory open on
//                      INIT_WORK_FD holds is copied in before the program starts, and once
//                      everything has ended that directory is made to hold what /lucru holds
//   --uid N            the program runs as user and group N, with no capabilities
//   --file-cap BYTES   the program's largest file (RLIMIT_FSIZE); the init's copies are not held
//                      to it
//   --setup-delay-ms MS  a test's: the set-up that much longer
// A SIGTERM, SIGINT or SIGHUP ends every process of the sandbox first. Any other exit status
// means it could not do its job, and it then writes nothing.
#include "izolare.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

using rulare::INIT_REPORT_FD;
using rulare::INIT_WORK_FD;
using rulare::InitMoment;
using rulare::InitReport;

namespace {

extern "C" void end_everything(int) {
    kill(-1, SIGKILL); // from PID 1: every other process of the namespace
}

struct Options {
    bool work = false;
    long uid = -1;           // -1: the init's own
    long long file_cap = -1; // -1: as inherited
    long delay_ms = 0;
};

// The options before the program's path, which is absolute.
bool parse(int& argc, char**& argv, Options& o) {
    while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        const char* name = argv[1];
        if (std::strcmp(name, "--work") == 0) {
            o.work = true;
            argc--, argv++;
            continue;
        }
        if (argc < 3)
            return false;
        char* end = nullptr;
        const long long value = std::strtoll(argv[2], &end, 10);
        if (*end || value < 0)
            return false;
        if (std::strcmp(name, "--uid") == 0)
            o.uid = static_cast<long>(value);
        else if (std::strcmp(name, "--file-cap") == 0)
            o.file_cap = value;
        else if (std::strcmp(name, "--setup-delay-ms") == 0)
            o.delay_ms = static_cast<long>(value);
        else
            return false;
        argc -= 2, argv += 2;
    }
    return argc >= 2;
}

// The program's own user and file cap; false with errno set.
bool become_program(const Options& o) {
    if (o.file_cap >= 0) {
        rlimit cap{};
        if (getrlimit(RLIMIT_FSIZE, &cap) != 0)
            return false;
        if (cap.rlim_max == RLIM_INFINITY || static_cast<rlim_t>(o.file_cap) < cap.rlim_max)
            cap.rlim_max = static_cast<rlim_t>(o.file_cap);
        cap.rlim_cur = cap.rlim_max;
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
            return false;
    }
    if (o.uid < 0)
        return true;
    // A change from root to another user drops every capability.
    const uid_t user = static_cast<uid_t>(o.uid);
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 &&
           setresuid(user, user, user) == 0;
}

// In the child: the program, or its exec errno written on `said` (negated when the init's own
// step before it failed).
[[noreturn]] void start(char** argv, const Options& o, int said) {
    sigset_t none;
    sigemptyset(&none);
    int error = 0;
    if (!become_program(o))
        error = -errno;
    else if (sigprocmask(SIG_SETMASK, &none, nullptr) == 0)
        execv(argv[0], argv);
    if (error == 0)
        error = errno;
    if (write(said, &error, sizeof error) < 0)
        _exit(126);
    _exit(127);
}

// The exec errno the child wrote, 0 once the program runs (the pipe closed at exec).
int exec_error(int said) {
    int error = 0;
    ssize_t got;
    while ((got = read(said, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Reaps every process until none is left; the program's own status into `status`.
bool reap_all(pid_t program, int& status) {
    for (;;) {
        int one = 0;
        const pid_t ended = waitpid(-1, &one, 0);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended < 0)
            return errno == ECHILD;
        if (ended == program) {
            status = one;
            kill(-1, SIGKILL); // what it leaves running goes with it
        }
    }
}

bool write_moment() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    InitMoment moment;
    moment.monotonic_ns = now.tv_sec * 1000000000ll + now.tv_nsec;
    return write(INIT_REPORT_FD, &moment, sizeof moment) == sizeof moment;
}

// The set-up that a test makes longer, as a loaded machine does.
bool delay_setup(long ms) {
    timespec pause{ms / 1000, ms % 1000 * 1000000};
    while (nanosleep(&pause, &pause) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// ---- the working directory copied in and out ----

// How deep and how many entries a copy goes: a program can make more, which is not kept.
const int DEEPEST = 32;

struct Copy {
    long uid = -1;       // the owner of every copy (-1: the init)
    long left = 1 << 30; // entries still to copy
};

bool copy_bytes(int from, int to) {
    static char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// Opens an entry of `dir`, first giving its owner the rights that reading it needs, which the
// program may have taken away.
int open_taking_rights(int dir, const char* name, const struct stat& st, int flags) {
    const int fd = openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    const mode_t needed = S_ISDIR(st.st_mode) ? S_IRUSR | S_IXUSR : S_IRUSR;
    if (fchmodat(dir, name, (st.st_mode & 07777) | needed, 0) != 0)
        return -1;
    return openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC);
}

bool owned(int dir, const char* name, const Copy& c) {
    return c.uid < 0 || fchownat(dir, name, static_cast<uid_t>(c.uid), static_cast<gid_t>(c.uid),
                                 AT_SYMLINK_NOFOLLOW) == 0;
}

bool copy_tree(int from, int to, Copy& c, int depth);

// The entries of an open directory from the first, `dir` itself left open. A duplicate shares
// its position, which an earlier listing left at the end.
DIR* listing(int dir) {
    const int listed = dup(dir);
    DIR* entries = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!entries && listed >= 0)
        close(listed);
    if (entries)
        rewinddir(entries);
    return entries;
}

// One entry of `from` into `to`: a file, a directory, a link or a named pipe (a socket or a
// device is left out).
bool copy_entry(int from, int to, const char* name, Copy& c, int depth) {
    struct stat st {};
    if (fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const mode_t mode = st.st_mode & 0777;
    if (S_ISREG(st.st_mode)) {
        const int in = open_taking_rights(from, name, st, O_RDONLY);
        if (in < 0)
            return false;
        const int out =
            openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const bool copied = out >= 0 && copy_bytes(in, out) && fchmod(out, mode) == 0;
        close(in);
        if (out >= 0 && close(out) != 0)
            return false;
        return copied && owned(to, name, c);
    }
    if (S_ISDIR(st.st_mode)) {
        if (mkdirat(to, name, 0700) != 0)
            return false;
        const int in = open_taking_rights(from, name, st, O_RDONLY | O_DIRECTORY);
        const int out = openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const bool copied =
            in >= 0 && out >= 0 && (depth >= DEEPEST || copy_tree(in, out, c, depth + 1));
        const bool closed = (in < 0 || close(in) == 0) && (out < 0 || close(out) == 0);
        return copied && closed && owned(to, name, c) && fchmodat(to, name, mode, 0) == 0;
    }
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t size = readlinkat(from, name, target, sizeof target - 1);
        if (size < 0)
            return false;
        target[size] = '\0';
        return symlinkat(target, to, name) == 0 && owned(to, name, c);
    }
    if (S_ISFIFO(st.st_mode))
        return mkfifoat(to, name, mode) == 0 && owned(to, name, c);
    return true;
}

// Everything below `from` into `to`, as far as DEEPEST and as many entries as `c` has left.
bool copy_tree(int from, int to, Copy& c, int depth) {
    DIR* entries = listing(from);
    if (!entries)
        return false;
    bool copied = true;
    while (const dirent* entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (c.left-- <= 0)
            break;
        if (!copy_entry(from, to, entry->d_name, c, depth)) {
            copied = false;
            break;
        }
    }
    closedir(entries);
    return copied;
}

// Removes everything below `dir`.
bool empty_tree(int dir, int depth) {
    DIR* entries = listing(dir);
    if (!entries)
        return false;
    bool emptied = true;
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            emptied = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            if (fchmodat(dir, name, 0700, 0) != 0 || depth >= DEEPEST) {
                emptied = false;
                break;
            }
            const int below = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const bool below_emptied = below >= 0 && empty_tree(below, depth + 1);
            if (below >= 0)
                close(below);
            if (!below_emptied || unlinkat(dir, name, AT_REMOVEDIR) != 0) {
                emptied = false;
                break;
            }
        } else if (unlinkat(dir, name, 0) != 0) {
            emptied = false;
            break;
        }
    }
    closedir(entries);
    return emptied;
}

// What the sandbox's file systems at `dirs` hold, in kB.
long long used_kb(std::initializer_list<const char*> dirs, bool* full = nullptr) {
    long long kb = 0;
    for (const char* dir : dirs) {
        struct statfs fs {};
        if (statfs(dir, &fs) != 0 || fs.f_blocks < fs.f_bfree)
            continue;
        kb += static_cast<long long>(fs.f_blocks - fs.f_bfree) * fs.f_bsize / 1024;
        if (full && fs.f_bavail == 0)
            *full = true;
    }
    return kb;
}

// The task's files into /lucru (the current directory), owned by the program's user.
bool copy_in(const Options& o, long long& baseline_kb) {
    Copy c;
    c.uid = o.uid;
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool copied =
        here >= 0 && copy_tree(INIT_WORK_FD, here, c, 0) &&
        (o.uid < 0 || fchown(here, static_cast<uid_t>(o.uid), static_cast<gid_t>(o.uid)) == 0);
    if (here >= 0)
        close(here);
    baseline_kb = used_kb({"."});
    return copied;
}

// What the program left in /lucru back into the task's directory, in place of what it held: at
// most 10000 entries, 32 levels deep.
bool copy_out() {
    Copy c;
    c.left = 10000;
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool copied =
        here >= 0 && empty_tree(INIT_WORK_FD, 0) && copy_tree(here, INIT_WORK_FD, c, 0);
    if (here >= 0)
        close(here);
    return copied;
}

bool handle_stops() {
    struct sigaction stop {};
    stop.sa_handler = end_everything;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        if (sigaction(signal, &stop, nullptr) != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    InitReport report{};
    Options o;
    long long baseline_kb = 0;
    int said[2];
    // Not dumpable: the program cannot trace it nor open its descriptors through /proc.
    if (prctl(PR_SET_DUMPABLE, 0) != 0 || !handle_stops() || !parse(argc, argv, o) ||
        !delay_setup(o.delay_ms) || fcntl(INIT_REPORT_FD, F_SETFD, FD_CLOEXEC) != 0 ||
        (o.work && fcntl(INIT_WORK_FD, F_SETFD, FD_CLOEXEC) != 0) || pipe2(said, O_CLOEXEC) != 0)
        return 2;
    if (o.work && !copy_in(o, baseline_kb))
        return 7;
    if (!write_moment())
        return 2;
    const pid_t program = fork();
    if (program < 0)
        return 3;
    if (program == 0)
        start(argv + 1, o, said[1]);
    close(said[1]);
    report.exec_error = exec_error(said[0]);
    close(said[0]);
    if (report.exec_error < 0)
        return 8;
    if (!reap_all(program, report.status) || !write_moment())
        return 4;
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 5;
    report.cpu_microseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000ll +
                              usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    report.peak_kb = usage.ru_maxrss;
    // Memory that no process's resident size shows; where the working directory is a tmpfs,
    // a file system filled is the run's memory cap met.
    bool full = false;
    report.files_kb = used_kb({"/tmp", "/dev/shm"}, o.work ? &full : nullptr);
    if (o.work)
        report.files_kb += std::max(0ll, used_kb({"."}, &full) - baseline_kb);
    report.files_full = full;
    if (o.work && !copy_out())
        return 9;
    return write(INIT_REPORT_FD, &report, sizeof report) == sizeof report ? 0 : 6;
}
