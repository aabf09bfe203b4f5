#include "compilare.h"

#include "executie.h"
#include "exercitii.h"
#include "fisiere.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::read_file;
using rulare::start_failure;

namespace fs = std::filesystem;

namespace {

// Finds a command on the PATH, as a shell would.
std::string on_path(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / command).c_str(), X_OK) == 0)
            return (fs::path(dir) / command).string();
    return command;
}

} // namespace

Compiled compile(const Context& context, const std::string& source, const fs::path& scratch) {
    Compiled c;
    c.refused = why_not_runnable(source);
    if (!c.refused.empty()) {
        c.ok = false;
        return c;
    }
    const Kind kind = kind_of(source);
    if (kind == Kind::program) {
        c.program = fs::absolute(source).string();
        return c;
    }
    const fs::path dir = scratch / "compilare";
    fs::remove_all(scratch);
    fs::create_directories(dir);
    const std::string path = fs::absolute(source).lexically_normal().string();
    // The language named, since gcc goes by the extension and takes "Tema 1.C" for C++.
    std::vector<std::string> command =
        kind == Kind::c
            ? std::vector<std::string>{on_path("gcc"), "-std=c11", "-O2", "-o", "solutie",
                                       "-x",           "c",        path,  "-lm"}
            : std::vector<std::string>{on_path("g++"), "-std=c++17", "-O2", "-o",
                                       "solutie",      "-x",         "c++", path};
    Limits limits;
    limits.seconds = 120;
    limits.resident_bytes = COMPILE_BYTES;
    const Outcome o = spawn_checked(context, command, dir.string(), "", "",
                                    (scratch / "compilare.txt").string(), limits, {path});
    c.errors = read_file(scratch / "compilare.txt");
    if (o.exit_code != 0 && c.errors.empty())
        c.errors = o.start_error ? "compilatorul nu porneste: " + start_failure(o) + "\n"
                                 : "compilatorul s-a oprit fara mesaj\n";
    c.ok = o.exit_code == 0;
    c.program = (dir / "solutie").string();
    return c;
}

} // namespace notare
