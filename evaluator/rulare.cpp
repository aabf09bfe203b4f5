/*
 * Forks a child with its limits and streams set, polls it until it ends or passes a limit, and
 * returns an Outcome. run_program calls run_here directly or, once start_runner has worked, sends
 * the request down a pipe to a helper process that calls run_here and sends the Outcome back. Both
 * sides must keep the same order of fields. Requests carry no number, so calls to run_program must
 * not overlap.
 */
#include "rulare.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Resident memory of a running process, in bytes; 0 once it is gone.
long long resident_bytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    // statm counts in pages, total size first and resident second: with 4096-byte pages, 2560
    // resident pages give 10485760 bytes. The 0 returned on failure can't exceed a cap.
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
    // Matters after a "-" too: with input closed, the output file opens as descriptor 0, is copied
    // to 1, and this close leaves 0 closed again.
    close(opened);
}

} // namespace

namespace {

// The runner's end of its two pipes, once start_runner has run.
int to_runner = -1, from_runner = -1;

bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t done = write(fd, p, size);
        if (done <= 0)
            return false;
        p += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// End of file counts as failure, which is how the runner learns that the other end has closed.
bool read_all(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t done = read(fd, p, size);
        if (done <= 0)
            return false;
        p += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Writes the count, then each string's size and bytes: {"a", "bcd"} goes out as 2, 1, a, 3, bcd.
// Raw size_t values will do because both ends are the same program after a fork.
void send_strings(int fd, const std::vector<std::string>& strings) {
    const size_t count = strings.size();
    write_all(fd, &count, sizeof count);
    for (const std::string& s : strings) {
        const size_t size = s.size();
        write_all(fd, &size, sizeof size);
        write_all(fd, s.data(), size);
    }
}

bool receive_strings(int fd, std::vector<std::string>& strings) {
    size_t count = 0;
    if (!read_all(fd, &count, sizeof count))
        return false;
    strings.assign(count, "");
    for (std::string& s : strings) {
        size_t size = 0;
        if (!read_all(fd, &size, sizeof size))
            return false;
        s.resize(size);
        if (size > 0 && !read_all(fd, s.data(), size))
            return false;
    }
    return true;
}

Outcome run_here(const std::vector<std::string>& argv, const std::string& dir,
                 const std::string& in, const std::string& out, const std::string& err,
                 const Limits& limits, const std::vector<std::string>& env);

} // namespace

// Only the first successful call has an effect. If a pipe or the fork fails, to_runner stays -1
// and run_program does the work in its own process.
void start_runner() {
    int requests[2], answers[2];
    if (to_runner >= 0 || pipe(requests) != 0 || pipe(answers) != 0)
        return;
    pid_t runner = fork();
    if (runner < 0)
        return;
    if (runner == 0) {
        // The runner must drop its copy of the writing end: while it held one, its own read would
        // never see end of file and it would outlive its parent.
        close(requests[1]);
        close(answers[0]);
        // One request: argv, then dir, in, out, err, then env, then the limits.
        for (;;) {
            std::vector<std::string> argv, paths, env;
            Limits limits;
            if (!receive_strings(requests[0], argv) || !receive_strings(requests[0], paths) ||
                !receive_strings(requests[0], env) ||
                !read_all(requests[0], &limits, sizeof limits))
                _exit(0);
            const Outcome o = run_here(argv, paths[0], paths[1], paths[2], paths[3], limits, env);
            write_all(answers[1], &o, sizeof o);
        }
    }
    close(requests[0]);
    close(answers[1]);
    to_runner = requests[1];
    from_runner = answers[0];
}

Outcome run_program(const std::vector<std::string>& argv, const std::string& dir,
                    const std::string& in, const std::string& out, const std::string& err,
                    const Limits& limits, const std::vector<std::string>& env) {
    if (to_runner < 0)
        return run_here(argv, dir, in, out, err, limits, env);
    send_strings(to_runner, argv);
    send_strings(to_runner, {dir, in, out, err});
    send_strings(to_runner, env);
    write_all(to_runner, &limits, sizeof limits);
    Outcome o;
    // Without a whole answer the caller gets the default Outcome, with exit_code -1 and signal 0,
    // the same as when fork fails.
    if (!read_all(from_runner, &o, sizeof o))
        return Outcome{};
    return o;
}

namespace {

Outcome run_here(const std::vector<std::string>& argv, const std::string& dir,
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
        if (limits.writes_fail) {
            // A file size cap of 0, with SIGXFSZ ignored, makes each write fail with EFBIG.
            rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        // Both settings survive execv. The default action is set explicitly, since an inherited
        // ignore would hide the write cap from wrote_too_much.
        signal(SIGXFSZ, limits.writes_fail ? SIG_IGN : SIG_DFL);
        // The change of folder comes before the streams and execv, so relative paths among them
        // are resolved from dir.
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
    // Done on both sides of the fork, since either may run first and kill(-child) needs the group
    // to exist.
    setpgid(child, child);

    Outcome outcome;
    const auto deadline = start + std::chrono::duration<double>(limits.seconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        // Checked before the limits, so a program already seen to have ended isn't marked as timed
        // out. A limit of 0 seconds or less means no time limit.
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
    // A program killed at a limit normally shows signal SIGKILL here and exit_code still -1;
    // timed_out or memory_cap tells why.
    if (WIFEXITED(status))
        outcome.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.wrote_too_much = outcome.signal == SIGXFSZ;
    return outcome;
}

} // namespace

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// sigabbrev_np gives the name without its prefix, or null if it knows none: 11 becomes "SIGSEGV",
// 40 becomes "semnalul 40".
std::string signal_name(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "semnalul " + std::to_string(signal);
}
