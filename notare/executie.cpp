/*
 * Starts a grading's programs through the context's runner and turns what comes back into an
 * outcome, a Ran or an InternalError. spawn_checked runs a command in a given directory and
 * execute runs a test in a scratch one; both overwrite the isolated flag of their limits with the
 * context's and pass on the sanitizer settings. An outcome reaches the caller only after trusted
 * has found no runner failure in it.
 */
#include "executie.h"

#include "fisiere.h"
#include "lucru.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::run_in_scratch;
using rulare::runner_failure;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::ScratchWriteError;
using rulare::spawn;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

// The sanitizers' settings of the caller, which a sandbox would otherwise drop: sanitizer builds
// of the models then behave the same inside it as outside.
const std::vector<std::string>& sanitizer_settings() {
    // The environment is read once, at the first call, even when several threads arrive together;
    // a variable set later is not seen.
    static const std::vector<std::string> env = [] {
        std::vector<std::string> found;
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                found.push_back(std::string(name) + "=" + value);
        return found;
    }();
    return env;
}

// The outcome, when the runner itself did its part; otherwise nothing in it can be trusted.
const Outcome& trusted(const Outcome& o, const std::string& program) {
    if (!runner_failure(o).empty())
        throw InternalError("rularea lui " + program + " nu a pornit: " + runner_failure(o));
    return o;
}

// What a test's run left, as the verdict and the report need it.
Ran ran_of(ScratchResult& ran, const Test& test, const std::string& output) {
    Ran r;
    r.outcome = ran.outcome;
    r.out = std::move(ran.out);
    r.err = std::move(ran.err);
    if (!output.empty() && ran.files.count(output) && !ran.special.count(output)) {
        r.has_output_file = true;
        // Only the bytes are moved: the name stays a key of ran.files, so the loop below still
        // lists an output file among the names left.
        r.output_file = std::move(ran.files[output]);
    }
    // The names at the top: "d/" and what is below it are the one name "d".
    std::set<std::string> left;
    // With "d/" and "d/a.txt" left behind, `left` gets "d" once, while left_files gets "d/a.txt"
    // under its whole path.
    for (const auto& [name, bytes] : ran.files)
        if (!test.files.count(name.substr(0, name.find('/')))) {
            left.insert(name.substr(0, name.find('/')));
            if (name != output && name.back() != '/' && !ran.special.count(name))
                r.left_files[name] = bytes;
        }
    r.left.assign(left.begin(), left.end());
    return r;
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
        // A GNU function: it gives the symbol, such as ENOENT, and null for a number it does not
        // know.
        const char* name = strerrorname_np(error);
        return name ? name : "eroarea " + std::to_string(error);
    }
}

void write_or_fail(const fs::path& path, const std::string& text) {
    // Cleared first, so that an older error is not blamed; when the write fails without setting
    // errno, EIO stands in.
    errno = 0;
    if (!write_file(path.string(), text))
        throw InternalError("nu se poate scrie " + path.string() + ": " +
                            reason(errno ? errno : EIO));
}

Outcome spawn_checked(const Context& context, const std::vector<std::string>& argv,
                      const std::string& dir, const std::string& in, const std::string& out,
                      const std::string& err, Limits limits,
                      const std::vector<std::string>& readable) {
    limits.isolated = context.isolated;
    return trusted(
        context.runner.spawn(argv, dir, in, out, err, limits, sanitizer_settings(), readable),
        argv[0]);
}

Ran execute(const Context& context, const std::string& program, const Test& test,
            const std::string& output, const Limits& limits, size_t left_cap) {
    ScratchRun request;
    request.argv = {program};
    request.files = test.files;
    request.typed = test.typed;
    request.limits = limits;
    request.limits.isolated = context.isolated;
    request.env = sanitizer_settings();
    request.parent = context.scratch_root.string();
    // The set is created even without an output file, so the request then carries an empty set,
    // not an unset one.
    request.read_only.emplace();
    if (!output.empty())
        request.read_only->insert(output);
    request.others_cap = left_cap;
    ScratchResult ran;
    try {
        ran = context.runner.run_in_scratch(request);
    } catch (const ScratchWriteError& e) {
        throw InternalError("nu se poate scrie " + e.path + ": " + reason(e.error));
    }
    // Checked before ran_of, so that no result is built from a run that the runner failed to carry
    // out.
    trusted(ran.outcome, program);
    return ran_of(ran, test, output);
}

} // namespace notare
