// The init at PID 1 of a sandbox: `init [--setup-delay-ms MS] PROGRAM ARGS...` starts the
// program, waits for it and for whatever it leaves, then exits 0. On descriptor INIT_REPORT_FD it
// writes the moment it starts the program, the moment everything has ended, then an InitReport.
// The delay, a test's, makes the set-up that much longer.
// A SIGTERM, SIGINT or SIGHUP ends every process of the sandbox first. Any other exit status
// means it could not do its job, and it then writes nothing.
#include "izolare.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

using rulare::INIT_REPORT_FD;
using rulare::InitMoment;
using rulare::InitReport;

namespace {

extern "C" void end_everything(int) {
    kill(-1, SIGKILL); // from PID 1: every other process of the namespace
}

// In the child: the program, or its exec errno written on `said`.
[[noreturn]] void start(char** argv, int said) {
    sigset_t none;
    sigemptyset(&none);
    if (sigprocmask(SIG_SETMASK, &none, nullptr) == 0)
        execv(argv[0], argv);
    const int error = errno;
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

// What the files left in the sandbox's own file systems take, in kB: memory that no process's
// resident size shows.
long long files_kb() {
    long long kb = 0;
    for (const char* dir : {"/tmp", "/dev/shm"}) {
        struct statfs fs {};
        if (statfs(dir, &fs) == 0 && fs.f_blocks >= fs.f_bfree)
            kb += static_cast<long long>(fs.f_blocks - fs.f_bfree) * fs.f_bsize / 1024;
    }
    return kb;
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
bool delay_setup(int& argc, char**& argv) {
    if (argc < 3 || std::strcmp(argv[1], "--setup-delay-ms") != 0)
        return true;
    const long ms = std::atol(argv[2]);
    timespec pause{ms / 1000, ms % 1000 * 1000000};
    while (nanosleep(&pause, &pause) != 0)
        if (errno != EINTR)
            return false;
    argc -= 2;
    argv += 2;
    return true;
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
    int said[2];
    // Not dumpable: the program cannot trace it nor open its descriptors through /proc.
    if (prctl(PR_SET_DUMPABLE, 0) != 0 || !handle_stops() || !delay_setup(argc, argv) || argc < 2 ||
        fcntl(INIT_REPORT_FD, F_SETFD, FD_CLOEXEC) != 0 || pipe2(said, O_CLOEXEC) != 0 ||
        !write_moment())
        return 2;
    const pid_t program = fork();
    if (program < 0)
        return 3;
    if (program == 0)
        start(argv + 1, said[1]);
    close(said[1]);
    report.exec_error = exec_error(said[0]);
    close(said[0]);
    if (!reap_all(program, report.status) || !write_moment())
        return 4;
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 5;
    report.cpu_microseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000ll +
                              usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    report.peak_kb = usage.ru_maxrss;
    report.files_kb = files_kb();
    return write(INIT_REPORT_FD, &report, sizeof report) == sizeof report ? 0 : 6;
}
