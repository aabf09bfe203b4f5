// The runner: a small helper process, started before any large allocation, that forks one
// process per request to start and watch its program.
#include "izolare.h"
#include "proces.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rulare {

namespace {

extern "C" void on_stop(int) {
    stop_requested = 1;
}

// The caller's link to its runner, set by start_runner: one runner serves the whole process.
struct Link {
    int socket = -1;
    pid_t pid = -1;
    std::mutex sending;
    std::atomic<bool> stopping{false};
    std::string end; // how it ended, once runner_gone has seen it gone
};
Link runner;

void put_strings(std::string& message, const std::vector<std::string>& strings) {
    const size_t count = strings.size();
    message.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::string& s : strings) {
        const size_t size = s.size();
        message.append(reinterpret_cast<const char*>(&size), sizeof size);
        message += s;
    }
}

bool take_strings(const std::string& message, size_t& at, std::vector<std::string>& strings) {
    size_t count = 0;
    if (message.size() - at < sizeof count)
        return false;
    std::memcpy(&count, message.data() + at, sizeof count);
    at += sizeof count;
    strings.clear();
    for (size_t k = 0; k < count; k++) {
        size_t size = 0;
        if (message.size() - at < sizeof size)
            return false;
        std::memcpy(&size, message.data() + at, sizeof size);
        at += sizeof size;
        if (message.size() - at < size)
            return false;
        strings.push_back(message.substr(at, size));
        at += size;
    }
    return true;
}

std::string pack(const Request& r) {
    std::string message;
    put_strings(message, r.argv);
    put_strings(message, {r.dir, r.in, r.out, r.err});
    put_strings(message, r.env);
    put_strings(message, r.readable);
    message.append(reinterpret_cast<const char*>(&r.limits), sizeof r.limits);
    return message;
}

bool unpack(const std::string& message, Request& r) {
    size_t at = 0;
    std::vector<std::string> paths;
    if (!take_strings(message, at, r.argv) || !take_strings(message, at, paths) ||
        paths.size() != 4 || !take_strings(message, at, r.env) ||
        !take_strings(message, at, r.readable) || message.size() - at != sizeof r.limits)
        return false;
    r.dir = paths[0], r.in = paths[1], r.out = paths[2], r.err = paths[3];
    std::memcpy(&r.limits, message.data() + at, sizeof r.limits);
    return true;
}

// Moves all `size` bytes with `step` (read or write), again after a signal; false if it cannot.
template <typename Step, typename Bytes> bool whole(Step step, int fd, Bytes* p, size_t size) {
    while (size > 0) {
        ssize_t done = step(fd, p, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

const size_t LARGEST_REQUEST = 128 << 10;

// Stops every run of the runner, waits until they are gone, and ends the runner.
[[noreturn]] void stop_serving() {
    kill(0, SIGTERM);
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    _exit(0);
}

// The next request into `message`, its first `size` bytes, and the pipe for its answer into
// `answer` (-1 when none came with it); false when the caller is gone or asks to stop.
bool receive(int socket, std::string& message, size_t& size, int& answer) {
    for (;;) {
        iovec data{message.data(), message.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr header{};
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t got = stop_requested ? -1 : recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR && !stop_requested)
            continue;
        if (got <= 0)
            return false;
        size = static_cast<size_t>(got);
        answer = -1;
        const cmsghdr* passed = CMSG_FIRSTHDR(&header);
        if (passed && passed->cmsg_type == SCM_RIGHTS)
            std::memcpy(&answer, CMSG_DATA(passed), sizeof answer);
        return true;
    }
}

// Runs one request in a process of its own, which writes the outcome into `answer`. A run that
// a stop cut short (the runner's end, or its caller's) is a failure of the runner, not an outcome:
// nothing of it may be graded.
void serve_one(int socket, const std::string& message, int answer) {
    Request r;
    Outcome o;
    if (!unpack(message, r)) {
        set_failure(o, "cerere", EPROTO);
        write_all(answer, &o, sizeof o);
        close(answer);
        return;
    }
    const pid_t runner_pid = getpid();
    const pid_t worker = fork();
    if (worker == 0) {
        close(socket);
        stop_requested = 0;
        if (signal(SIGCHLD, SIG_DFL) == SIG_ERR || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 ||
            prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            set_failure(o, "prctl", errno);
        else if (getppid() != runner_pid) // the runner went before the death signal was set
            set_failure(o, "rulare oprita", ECANCELED);
        else
            o = run_here(r, true);
        if (stop_requested)
            set_failure(o, "rulare oprita", ECANCELED);
        write_all(answer, &o, sizeof o);
        _exit(0);
    }
    if (worker < 0) {
        set_failure(o, "fork", errno);
        write_all(answer, &o, sizeof o);
    }
    close(answer);
}

// The runner: one request a message, with the pipe for its answer; one process for each.
[[noreturn]] void serve(int socket) {
    std::string message(LARGEST_REQUEST, '\0');
    size_t size = 0;
    int answer = -1;
    while (receive(socket, message, size, answer))
        if (answer >= 0)
            serve_one(socket, message.substr(0, size), answer);
    // The caller is gone, or asks to stop.
    stop_serving();
}

// Sends a packed request with `answer`, the pipe for its answer: 0, or the errno of the send.
int send_request(const std::string& message, int answer) {
    iovec data{const_cast<char*>(message.data()), message.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* passed = CMSG_FIRSTHDR(&header);
    passed->cmsg_level = SOL_SOCKET;
    passed->cmsg_type = SCM_RIGHTS;
    passed->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(passed), &answer, sizeof(int));
    const std::lock_guard<std::mutex> one_at_a_time(runner.sending);
    while (sendmsg(runner.socket, &header, MSG_NOSIGNAL) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

// SIGTERM stops it; Ctrl-C and a hangup reach the caller alone, which decides; its per-run
// processes reap themselves.
bool runner_signals() {
    struct sigaction stop {};
    stop.sa_handler = on_stop;
    sigset_t none;
    sigemptyset(&none);
    bool ok = sigaction(SIGTERM, &stop, nullptr) == 0;
    for (int ignored : {SIGINT, SIGHUP, SIGPIPE, SIGCHLD})
        ok = ok && signal(ignored, SIG_IGN) != SIG_ERR;
    return ok && sigprocmask(SIG_SETMASK, &none, nullptr) == 0;
}

// The runner's process: a group of its own, gone when the caller (`parent`) goes. When it cannot
// be set up so, it ends, and every request fails as a failure of the runner. The parent is known
// by its pid from before the fork: after its death the runner's parent is whichever process
// reaps orphans, which need not be pid 1.
[[noreturn]] void become_runner(int socket, pid_t parent) {
    if (setpgid(0, 0) != 0 || !runner_signals() || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 ||
        getppid() != parent)
        _exit(1);
    serve(socket);
}

} // namespace

bool write_all(int fd, const void* data, size_t size) {
    return whole(::write, fd, static_cast<const char*>(data), size);
}

bool read_all(int fd, void* data, size_t size) {
    return whole(::read, fd, static_cast<char*>(data), size);
}

void start_runner() {
    int ends[2];
    if (runner.socket >= 0 || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    prepare_sandbox();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        become_runner(ends[1], parent);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    runner.socket = ends[0];
    runner.pid = pid;
}

Outcome spawn(const std::vector<std::string>& argv, const std::string& dir, const std::string& in,
              const std::string& out, const std::string& err, const Limits& limits,
              const std::vector<std::string>& env, const std::vector<std::string>& readable) {
    const Request r{argv, env, readable, dir, in, out, err, limits};
    if (runner.socket < 0)
        return run_here(r, false);
    Outcome o;
    const std::string message = pack(r);
    if (message.size() > LARGEST_REQUEST) {
        set_failure(o, "cerere", E2BIG);
        return o;
    }
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0) {
        set_failure(o, "pipe", errno);
        return o;
    }
    const int send_error = send_request(message, answer[1]);
    close(answer[1]);
    const bool answered = send_error == 0 && read_all(answer[0], &o, sizeof o);
    close(answer[0]);
    while (runner.stopping)
        pause(); // the process is about to exit: no outcome of a stopped run may be used
    const std::string gone = send_error != 0 || !answered ? runner_gone() : "";
    if (!gone.empty())
        set_failure(o, "procesul de rulare, " + gone, send_error != 0 ? send_error : EPIPE);
    else if (send_error != 0)
        set_failure(o, "sendmsg", send_error);
    else if (!answered)
        set_failure(o, "runner", EPIPE);
    return o;
}

void stop_runs() {
    runner.stopping = true;
    if (runner.pid <= 0)
        return;
    // The shutdown ends the runner's wait for a request even when the SIGTERM comes between its
    // look at the stop flag and its recvmsg; the SIGTERM stops the runs in flight.
    shutdown(runner.socket, SHUT_RDWR);
    kill(runner.pid, SIGTERM);
    while (waitpid(runner.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string runner_gone() {
    const std::lock_guard<std::mutex> one_at_a_time(runner.sending);
    if (runner.socket < 0)
        return "";
    pollfd link{runner.socket, 0, 0};
    if (poll(&link, 1, 0) != 1 || !(link.revents & (POLLHUP | POLLERR)))
        return "";
    if (runner.end.empty()) {
        // Its socket closes as it exits, a moment before it can be reaped: a bounded wait.
        int status = 0;
        bool reaped = false;
        for (int k = 0; k < 200 && !reaped; k++) {
            const pid_t got = waitpid(runner.pid, &status, WNOHANG);
            reaped = got == runner.pid;
            if (got < 0 && errno != EINTR)
                break;
            if (!reaped)
                usleep(10000);
        }
        if (reaped && WIFSIGNALED(status))
            runner.end = "ucis de semnalul " + signal_name(WTERMSIG(status));
        else if (reaped && WIFEXITED(status))
            runner.end = "iesit cu codul " + std::to_string(WEXITSTATUS(status));
        else
            runner.end = "disparut";
    }
    return runner.end;
}

} // namespace rulare
