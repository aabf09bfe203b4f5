/*
 * Runs a program and compares what it did with what a test expects. Test rows are Case values,
 * filled by chained setters that return the same object, or made by Rows from an input and an
 * expected answer. For each row, check seeds the files, calls run and compares both streams, the
 * exit status and the whole set of files. In turn, run translates its options into a request for
 * run_in_scratch and folds the outcome into one Result. Interactive tests take a separate path:
 * terminal forks the program on a pseudo-terminal and types keys as the prompts appear.
 */
#include "harness.h"

#include "lucru.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using rulare::Files;
using rulare::run_in_scratch;
using rulare::runner_failure;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::start_failure;
using rulare::Streams;

namespace fs = std::filesystem;

namespace {

// Seeded by check as the output file's earlier content. A program that fails must leave it as it
// was, and one that writes over it without truncating leaves its tail behind; both show in the
// comparison of files.
const std::string OLD_OUTPUT = "continut vechi al fisierului, mai lung decat orice raspuns\n";

// A program of the build by its name, or any program by its absolute path.
std::string program_path(const std::string& program) {
    if (!program.empty() && program[0] == '/')
        return program;
    return std::string(PROGRAMS_DIR) + "/" + program;
}

// Sanitizer builds report through the exit status and standard error; leaks are not faults here,
// since list nodes live until the program ends.
const std::vector<std::string> SANITIZER_ENV = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0",
                                                "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"};

// Where every file write fails, the console streams go through named pipes instead, which no
// cap on file size stops. The test opens the reading end first, so that the program's open does
// not wait, and empties it once the program is gone; a pipe holds 64 KB, plenty for a message.
struct Pipe {
    std::string path;
    int fd = -1;
    explicit Pipe(const fs::path& where) : path(where.string()) {
        // O_NONBLOCK lets this open return with no writer yet, and later keeps drain from waiting
        // on an empty pipe. Either failure leaves no descriptor open, so throwing here, which
        // skips the destructor, leaks none.
        if (mkfifo(path.c_str(), 0600) != 0 || (fd = open(path.c_str(), O_RDONLY | O_NONBLOCK)) < 0)
            throw std::runtime_error("cannot make the pipe " + path);
    }
    // One owner per descriptor: a copy would close it twice.
    Pipe(const Pipe&) = delete;
    ~Pipe() {
        close(fd);
    }
    // Reading consumes the bytes, so a second call does not return them again. The loop ends at 0,
    // when no writer is left, or at -1, when the pipe is empty or the read fails.
    std::string drain() const {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }
};

} // namespace

Result run(const std::string& program, const Files& files, const std::string& typed,
           const Options& options) {
    ScratchRun request;
    request.argv = {program_path(program)};
    request.argv.insert(request.argv.end(), options.args.begin(), options.args.end());
    request.files = files;
    request.typed = typed;
    request.limits.seconds = options.seconds;
    request.limits.address_bytes = options.address_bytes;
    request.limits.writes_fail = options.disk_full;
    request.env = SANITIZER_ENV;
    request.env.insert(request.env.end(), options.env.begin(), options.env.end());
    std::unique_ptr<Pipe> out_pipe, err_pipe;
    // The pipes can be made only here, once the scratch path is known. The lambda captures by
    // reference, which holds because run_in_scratch is called while these locals are alive.
    request.prepare = [&](const std::string& scratch, Streams& streams) {
        if (options.stdin_kind == Stdin::directory)
            streams.in = "/";
        else if (options.stdin_kind == Stdin::closed)
            streams.in = "-";
        if (options.disk_full) {
            out_pipe = std::make_unique<Pipe>(fs::path(scratch) / "stdout");
            err_pipe = std::make_unique<Pipe>(fs::path(scratch) / "stderr");
            streams.out = out_pipe->path;
            streams.err = err_pipe->path;
        }
        // Comes after the disk_full block so that it wins for standard output when both are set.
        // Each write to /dev/full fails with "no space left".
        if (options.stdout_full)
            streams.out = "/dev/full";
    };
    const ScratchResult ran = run_in_scratch(request);

    Result result;
    // A death by signal is reported the way a shell does: signal 11 gives 139.
    result.status = ran.outcome.signal != 0 ? 128 + ran.outcome.signal : ran.outcome.exit_code;
    result.timed_out = ran.outcome.timed_out;
    result.wrote_too_much = ran.outcome.wrote_too_much;
    // The pipes outlive the scratch directory: what is in them is still there to read.
    result.out = options.stdout_full ? "" : out_pipe ? out_pipe->drain() : ran.out;
    result.err = err_pipe ? err_pipe->drain() : ran.err;
    result.files = ran.files;
    result.not_run = runner_failure(ran.outcome);
    if (result.not_run.empty() && ran.outcome.start_error != 0)
        result.not_run = start_failure(ran.outcome);
    return result;
}

Case::Case(std::string name_, const char* file_, int line_)
    : name(std::move(name_)), file(file_), line(line_) {}
Case& Case::in(const std::string& f, const std::string& text) {
    files[f] = text;
    return *this;
}
Case& Case::dir(const std::string& d) {
    // The trailing slash marks the key as a directory; check looks for the same form before it
    // seeds an output file.
    files[d + "/"] = "";
    return *this;
}
Case& Case::type(const std::string& keys) {
    typed = keys;
    return *this;
}
Case& Case::prints(const std::string& text) {
    out = text;
    return *this;
}
Case& Case::writes(const std::string& f, const std::string& text) {
    written[f] = text;
    return *this;
}
// Takes the message without the program's name and newline, which check adds. It also sets the
// status to 1, so a different status needs exits called after it.
Case& Case::fails(const std::string& text) {
    message = text;
    status = 1;
    return *this;
}
Case& Case::exits(int s) {
    status = s;
    return *this;
}
Case& Case::args(std::vector<std::string> arguments) {
    options.args = std::move(arguments);
    return *this;
}
Case& Case::stdin_is(Stdin kind) {
    options.stdin_kind = kind;
    return *this;
}
Case& Case::no_old_output() {
    old_output = false;
    return *this;
}

Case& Case::address_space(long long bytes) {
    options.address_bytes = bytes;
    return *this;
}

// An empty input name means the text is typed, and an empty output name means the answer is
// expected on standard output. The setters return a reference to the local c, but the return type
// is a value, so the caller gets a copy.
Case Rows::ok(const std::string& name, const std::string& in, const std::string& expected,
              const char* file, int line) const {
    Case c(name, file, line);
    if (input.empty())
        c.type(in);
    else
        c.in(input, in);
    return output.empty() ? c.prints(expected) : c.writes(output, expected);
}

Case Rows::fails(const std::string& name, const std::string& in, const std::string& message,
                 const char* file, int line) const {
    Case c(name, file, line);
    return (input.empty() ? c.type(in) : c.in(input, in)).fails(message);
}

Case& Case::seconds(double limit) {
    options.seconds = limit;
    return *this;
}

Case& Case::disk_full() {
    options.disk_full = true;
    return *this;
}

const std::vector<Program>& programs() {
    // Each EXERCITIU line of the included list expands to one entry, with the name turned into a
    // string. The list is built once, on the first call.
    static const std::vector<Program> list = {
#define EXERCITIU(name, reads, writes) {#name, reads, writes},
#include "exercitii.inc"
#undef EXERCITIU
    };
    return list;
}

// An empty result, also given for an unknown program, tells check that there is no output file to
// seed.
std::string output_file(const std::string& program) {
    for (const Program& p : programs())
        if (p.name == program)
            return p.output;
    return "";
}

// The program's own folder comes first, without a test that it exists. The numbered ones start at
// exemplul2, since one folder is already listed, and stop at the first gap: without exemplul3,
// exemplul4 is not found.
std::vector<std::string> example_folders(const std::string& program) {
    const fs::path first = fs::path(SOURCE_DIR) / "examples" / program;
    std::vector<std::string> folders = {first.string()};
    while (fs::is_directory(first / ("exemplul" + std::to_string(folders.size() + 1))))
        folders.push_back((first / ("exemplul" + std::to_string(folders.size() + 1))).string());
    return folders;
}

void check(const std::string& program, const std::vector<Case>& cases) {
    const std::string output = output_file(program);
    for (const Case& c : cases) {
        // Makes a failure below name the row's own file and line, not just this loop.
        testing::ScopedTrace row(c.file.c_str(), c.line, program + ": " + c.name);
        Files files = c.files;
        if (!output.empty() && c.old_output && files.count(output) == 0 &&
            files.count(output + "/") == 0)
            files[output] = OLD_OUTPUT;
        Result r = run(program, files, c.typed, c.options);
        // ASSERT returns from check, so a run that hangs or writes too much also ends the
        // remaining rows; the EXPECT checks below let them go on.
        ASSERT_FALSE(r.timed_out) << "no exit within " << c.options.seconds << " s";
        ASSERT_FALSE(r.wrote_too_much) << "the program wrote past the cap on a run's output";
        // Starts from the seeded files, so an input that changed, an old output touched without
        // need or an extra file fails the row.
        Files expected = files;
        for (const auto& [name, text] : c.written)
            expected[name] = text;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.message.empty() ? "" : program + ": " + c.message + "\n");
        EXPECT_EQ(r.status, c.status) << r.not_run;
        EXPECT_EQ(r.files, expected);
    }
}

std::string terminal(const std::string& program, const std::string& prompt, const std::string& keys,
                     const std::string& expected) {
    return terminal(program, keys.empty() ? Turns{} : Turns{{prompt, keys}}, expected);
}

// Returns everything shown, even if expected never came, so the caller must check it. The text
// includes the terminal's echo of the keys.
std::string terminal(const std::string& program, const Turns& turns, const std::string& expected) {
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        throw std::runtime_error("forkpty failed");
    if (child == 0) {
        for (const std::string& variable : SANITIZER_ENV)
            putenv(const_cast<char*>(variable.c_str()));
        std::string path = program_path(program);
        // Returns only on failure; _exit then ends the child without running the exit handlers or
        // flushing the buffers copied from the test process.
        execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    size_t turn = 0, from = 0; // the next prompt must appear after the one before it
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shown.find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        // Searching from the end of the last match matters when a prompt repeats: the second turn
        // must wait for its second appearance, not match the first again.
        const size_t at =
            turn < turns.size() ? shown.find(turns[turn].first, from) : std::string::npos;
        if (at != std::string::npos) {
            const std::string& keys = turns[turn].second;
            if (write(master, keys.data(), keys.size()) < 0)
                throw std::runtime_error("cannot type on the terminal");
            from = at + turns[turn].first.size();
            turn++;
        }
        pollfd ready{master, POLLIN, 0};
        // Waits at most 100 ms, so that a silent program cannot hold the loop past its deadline.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[256];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            break;
        shown.append(buffer, static_cast<size_t>(got));
    }
    // Killed before the wait, since a program still waiting for keys would never exit by itself.
    // If it has already ended, its pid stays reserved until waitpid, so no other process is hit.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(master);
    return shown;
}

// A final newline adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
