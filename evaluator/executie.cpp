/*
 * Runs a program for the grader and turns a run that could not start into an InternalError, so it
 * is never taken for a result of the program itself. run_checked works in a directory and on
 * stream files that the caller names, while run_in_scratch hands a test's files to run_scratch and
 * repacks what comes back as a Ran. Both overwrite the limits' isolated flag with the global one,
 * which therefore has to be set before the first run.
 */
#include "executie.h"

#include "lucru.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace fs = std::filesystem;

fs::path scratch_root;
bool isolated = false;

namespace {

// The sanitizers' settings of the caller, which a sandbox would otherwise drop: sanitizer builds
// of the models then behave the same inside it as outside.
std::vector<std::string> sanitizer_settings() {
    std::vector<std::string> env;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    return env;
}

} // namespace

std::string reason(int error) {
    switch (error) {
    case ENOTDIR:
    case EEXIST:
        return "pe drum e un fisier, nu un director";
    case EACCES:
    case EPERM:
        return "fara drept de scriere";
    case ENOSPC:
        return "discul e plin";
    case EROFS:
        return "sistem de fisiere doar pentru citire";
    default:
        // glibc returns the symbolic name, such as "EIO", or null for a number it does not know,
        // which is then printed as a number.
        const char* name = strerrorname_np(error);
        return name ? name : "eroarea " + std::to_string(error);
    }
}

void write_or_fail(const fs::path& path, const std::string& text) {
    // Cleared so that a failure which sets no errno is reported as EIO, not as some earlier call's
    // error.
    errno = 0;
    if (!write_file(path.string(), text))
        throw InternalError("nu se poate scrie " + path.string() + ": " +
                            reason(errno ? errno : EIO));
}

Outcome run_checked(const std::vector<std::string>& argv, const std::string& dir,
                    const std::string& in, const std::string& out, const std::string& err,
                    Limits limits, const std::vector<std::string>& readable) {
    // Read once, on the first call; later changes to the environment are not seen.
    static const std::vector<std::string> env = sanitizer_settings();
    limits.isolated = isolated;
    const Outcome o = run_program(argv, dir, in, out, err, limits, env, readable);
    if (!runner_failure(o).empty())
        throw InternalError("rularea lui " + argv[0] + " nu a pornit: " + runner_failure(o));
    return o;
}

Ran run_in_scratch(const std::string& program, const Test& test, const std::string& output,
                   const Limits& limits, const fs::path& scratch) {
    static const std::vector<std::string> env = sanitizer_settings();
    ScratchRun request;
    request.argv = {program};
    request.files = test.files;
    request.typed = test.typed;
    request.limits = limits;
    request.limits.isolated = isolated;
    request.env = env;
    request.parent = scratch.string();
    // The set must exist before the insert below; with no output file it stays empty, which
    // differs from an unset optional.
    request.read_only.emplace();
    if (!output.empty())
        request.read_only->insert(output);
    fs::create_directories(scratch);
    ScratchResult ran;
    try {
        ran = run_scratch(request);
    } catch (const ScratchWriteError& e) {
        throw InternalError("nu se poate scrie " + e.path + ": " + reason(e.error));
    }
    // Not recursive: a directory that still holds something stays, and the error is dropped.
    std::error_code ignored;
    fs::remove(scratch, ignored);
    if (!runner_failure(ran.outcome).empty())
        throw InternalError("rularea lui " + program +
                            " nu a pornit: " + runner_failure(ran.outcome));
    Ran r;
    r.outcome = ran.outcome;
    r.out = std::move(ran.out);
    r.err = std::move(ran.err);
    // An empty answer file still counts as present. Moving its bytes out keeps its key, so the
    // loop below still meets the name.
    if (!output.empty() && ran.files.count(output) && !ran.special.count(output)) {
        r.has_output_file = true;
        r.output_file = std::move(ran.files[output]);
    }
    // The names at the top: "d/" and what is below it are the one name "d".
    std::set<std::string> left;
    // With no slash, find gives npos and substr keeps the whole name; "d/a" and "d/b" both give
    // "d", stored once.
    for (const auto& [name, bytes] : ran.files)
        if (!test.files.count(name.substr(0, name.find('/'))))
            left.insert(name.substr(0, name.find('/')));
    r.left.assign(left.begin(), left.end());
    return r;
}
