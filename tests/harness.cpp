#include "harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string program_path(const std::string& program) {
    return std::string(PROGRAMS_DIR) + "/" + program;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void spill(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

fs::path fresh_directory() {
    std::string pattern = (fs::temp_directory_path() / "cerc-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Sanitizer builds report through the exit status and standard error; leaks are not faults here,
// since list nodes live until the program ends.
void sanitizer_environment() {
    setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0", 1);
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 1);
}

// Waits for the child, killing it if it runs far longer than any of these programs should.
int wait_for(pid_t child) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

Result run(const std::string& program, const Files& files, const std::string& typed,
           const Options& options) {
    fs::path base = fresh_directory();
    fs::path work = base / "work";
    fs::create_directory(work);
    for (const auto& [name, text] : files) {
        if (!name.empty() && name.back() == '/')
            fs::create_directories(work / name);
        else
            spill(work / name, text);
    }
    spill(base / "stdin", typed);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        int in = open((base / "stdin").c_str(), O_RDONLY);
        int out = options.stdout_full ? open("/dev/full", O_WRONLY)
                                      : open((base / "stdout").c_str(), O_WRONLY | O_CREAT, 0600);
        int err = open((base / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
        if (in < 0 || out < 0 || err < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        sanitizer_environment();
        std::string path = program_path(program);
        execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Result result;
    result.status = wait_for(child);
    result.out = options.stdout_full ? "" : slurp(base / "stdout");
    result.err = slurp(base / "stderr");
    for (const auto& entry : fs::directory_iterator(work)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory())
            result.files[name + "/"] = "";
        else
            result.files[name] = slurp(entry.path());
    }
    fs::remove_all(base);
    return result;
}

void check(const std::string& program, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(program + ": " + c.name);
        Result r = run(program, c.files, c.typed);
        Files expected = c.files;
        for (const auto& [name, text] : c.written)
            expected[name] = text;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.files, expected);
    }
}

std::string terminal_before_input(const std::string& program, const std::string& expected) {
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        throw std::runtime_error("forkpty failed");
    if (child == 0) {
        sanitizer_environment();
        std::string path = program_path(program);
        execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shown.find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[256];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            break;
        shown.append(buffer, static_cast<size_t>(got));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(master);
    return shown;
}
