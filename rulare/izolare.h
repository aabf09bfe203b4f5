// The bubblewrap sandbox that a run may go in (Limits::isolated): namespaces of every kind of its
// own (no network; a PID namespace, whose init, init.cpp, ends whatever the program starts; a
// user namespace in which it cannot make another), the system's /usr read-only, no /proc, a
// minimal read-only /dev, an empty /tmp and /dev/shm of bounded size, a read-only root, no home
// directory, no capabilities, a session and an environment of its own (PATH, LANG=C.UTF-8). Its
// working directory, seen inside as /lucru, is the only other place it can write.
#pragma once

#include "rulare.h"

#include <string>
#include <vector>

namespace rulare {

// What the sandbox's init (init.cpp, at PID 1) writes on descriptor INIT_REPORT_FD: an
// InitMoment just before it starts the program, another once the program and everything it
// started have ended, then an InitReport.
struct InitMoment {
    long long monotonic_ns = 0; // CLOCK_MONOTONIC, which the sandbox shares with the host
};
struct InitReport {
    int status = 0;                 // the program's wait status
    int exec_error = 0;             // the errno of its exec, 0 when it started
    long long cpu_microseconds = 0; // user + system, of every process of the sandbox
    long long peak_kb = 0;          // the largest peak resident memory among them
    long long files_kb = 0;         // what the files left in its tmpfs folders take (in /lucru,
                                    // those it added to the task's)
    bool files_full = false;        // one of them full, where they are the run's memory
};
const int INIT_REPORT_FD = 3;
// Where the working directory is a tmpfs (init --work), the task's directory, open for the init.
const int INIT_WORK_FD = 4;

// "" when bwrap can build a sandbox here, else why not (bwrap or the init missing, or a sandbox
// refused, e.g. where user namespaces are disabled). Tried once, on the first call; thread-safe.
std::string isolation_problem();

// What to do so that a sandbox can be built, for the message that refuses to run without one:
// install bwrap where it is missing, otherwise run where it can build one.
std::string isolation_remedy();

// Whether a run's program goes as an unprivileged user of a user namespace of the run's own: where
// this process is root and no control group bounds the run's processes, so that RLIMIT_NPROC,
// which the kernel never applies to root, bounds them. Whether this process, root, can make one
// (not, say, in a container that forbids it) is found once (prepare_sandbox).
bool own_user_namespace();
bool user_namespace_possible();

// In the child forked for a run, as root, before bwrap: makes that user namespace and enters it.
// Async-signal-safe; false with errno set and `step` naming what failed.
bool enter_user_namespace(const char*& step);

// What a sandbox needs to know of the machine, found once: the control groups (grup.h),
// whether bwrap can refuse user namespaces inside and whether a run gets a user namespace of its
// own. Called before the runner forks, so that it
// and its runs share the answers.
void prepare_sandbox();

// The command line that runs argv inside a sandbox around `dir`, with the variables of `env`
// ("NAME=value") set and the files of `readable` readable at their own paths, below the init.
// The program argv[0] is seen inside as /program/ and its file name, unless it is part of the
// system. Its tmpfs folders together hold at most the limits' resident_bytes where no control
// group counts their pages (0: 64 MB each).
std::vector<std::string> sandbox_command(const std::vector<std::string>& argv,
                                         const std::string& dir,
                                         const std::vector<std::string>& env,
                                         const std::vector<std::string>& readable,
                                         const Limits& limits);

// The files of the caller's that the sandbox of sandbox_command shows as copies, from descriptors
// INIT_WORK_FD + 1 on, in this order: where the program runs as another user.
std::vector<std::string> sandbox_copies(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& readable);

} // namespace rulare
