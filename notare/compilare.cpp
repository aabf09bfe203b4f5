#include "compilare.h"

#include "executie.h"
#include "exercitii.h"
#include "fisiere.h"

#include <cstdio>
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
    // Empty entries are skipped, and a command found nowhere comes back as it was given.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / command).c_str(), X_OK) == 0)
            return (fs::path(dir) / command).string();
    return command;
}

// Debian's interpreter: its line starts the packed source, inside a sandbox too, where /usr is
// the system's. -S: no site packages; -B: no .pyc files written.
const char* const PYTHON = "/usr/bin/python3";

// Byte-compiles argv[1] (py_compile), naming it argv[2] in its messages, then writes the
// program: the interpreter's line, then a zip whose __main__.py is the source, as zipapp does,
// so that a traceback names the source's own lines.
const char* const PYTHON_PACKER =
    "import sys, py_compile, zipfile\n"
    "source, shown = sys.argv[1], sys.argv[2]\n"
    "try:\n"
    "    py_compile.compile(source, cfile='solutie.pyc', dfile=shown, doraise=True)\n"
    "except py_compile.PyCompileError as e:\n"
    "    sys.stderr.write(e.msg if e.msg.endswith('\\n') else e.msg + '\\n')\n"
    "    sys.exit(1)\n"
    "with open(source, 'rb') as f:\n"
    "    text = f.read()\n"
    "with open('solutie', 'wb') as out:\n"
    "    out.write(b'#!/usr/bin/python3 -SB\\n')\n"
    "    with zipfile.ZipFile(out, 'w') as z:\n"
    "        z.writestr('__main__.py', text)\n";

// The file itself, through the links of Debian's alternatives, which live in /etc, outside the
// sandbox; "" when it is not there.
std::string resolved(const std::string& path) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? "" : real.string();
}

// fpc, and the option that tells it where its compiler is, as the sandbox shows neither link
// to them, nor fpc.cfg unless given as readable.
std::vector<std::string> pascal_command() {
    // -l- -vi-: without its banner and its lines of progress, only the messages, as gcc.
    std::vector<std::string> command = {resolved(on_path("fpc")), "-O2", "-l-", "-vi-"};
    for (const char* compiler : {"ppcx64", "ppc386", "ppca64", "ppcarm", "ppcrv64", "ppcppc64"}) {
        const std::string found = resolved(on_path(compiler));
        if (!found.empty()) {
            command.push_back("-Xp" + fs::path(found).parent_path().string() + "/");
            break;
        }
    }
    command.push_back("solutie.pas");
    return command;
}

// A compiler's command, by the language, with `missing` saying why when it cannot be had. The
// language named to gcc, since it goes by the extension and takes "Tema 1.C" for C++.
std::vector<std::string> command_of(Kind kind, const std::string& path, std::string& missing) {
    switch (kind) {
    case Kind::c:
        return {on_path("gcc"), "-std=c11", "-O2", "-o", "solutie", "-x", "c", path, "-lm"};
    case Kind::python:
        if (access(PYTHON, X_OK) != 0)
            missing = std::string(PYTHON) + " lipseste (pachetul python3)\n";
        return {PYTHON, "-S", "-B", "-c", PYTHON_PACKER, path, fs::path(path).filename().string()};
    case Kind::pascal:
        if (resolved(on_path("fpc")).empty())
            missing = "fpc lipseste (pachetul fp-compiler)\n";
        return pascal_command();
    default:
        return {on_path("g++"), "-std=c++17", "-O2", "-o", "solutie", "-x", "c++", path};
    }
}

// The compiler's messages up to COMPILER_MESSAGES, cut at a line's end, saying how much they were.
std::string cut_messages(const std::string& text) {
    if (text.size() <= COMPILER_MESSAGES)
        return text;
    const size_t end = text.rfind('\n', COMPILER_MESSAGES);
    return text.substr(0, end == std::string::npos ? COMPILER_MESSAGES : end + 1) +
           "... (mesajele compilatorului sunt taiate aici: au " +
           std::to_string((text.size() + 1023) / 1024) + " KB, se pastreaza primii " +
           std::to_string(COMPILER_MESSAGES / 1024) + " KB)\n";
}

// What a compilation stopped at its limit says of it.
std::string limit_note(const Outcome& o, const Limits& limits) {
    char text[160];
    if (o.timed_out)
        std::snprintf(text, sizeof text,
                      "compilarea a fost oprita la limita ei de %g s de procesor\n",
                      limits.seconds);
    else
        std::snprintf(text, sizeof text,
                      "compilarea a fost oprita la limita ei de %lld MB de memorie\n",
                      limits.resident_bytes >> 20);
    return text;
}

} // namespace

Compiled compile(const Context& context, const std::string& source, const fs::path& scratch,
                 const std::vector<std::string>& headers) {
    Compiled c;
    c.refused = why_not_runnable(source);
    if (!c.refused.empty()) {
        c.ok = false;
        return c;
    }
    const Kind kind = kind_of(source);
    c.kind = kind;
    if (kind == Kind::program) {
        c.program = fs::absolute(source).string();
        return c;
    }
    const fs::path dir = scratch / "compilare";
    fs::remove_all(scratch);
    fs::create_directories(dir);
    const std::string path = fs::absolute(source).lexically_normal().string();
    std::string missing;
    const std::vector<std::string> command = command_of(kind, path, missing);
    if (!missing.empty()) {
        c.ok = false;
        c.errors = missing;
        return c;
    }
    std::vector<std::string> readable = {path};
    readable.insert(readable.end(), headers.begin(), headers.end());
    if (kind == Kind::pascal) {
        // fpc writes its object files beside the source: a copy in the compiler's own folder.
        std::error_code error;
        fs::copy_file(path, dir / "solutie.pas", error);
        if (error)
            throw InternalError("nu se poate copia " + path + ": " + reason(error.value()));
        if (!resolved("/etc/fpc.cfg").empty())
            readable.push_back("/etc/fpc.cfg");
    }
    Limits limits;
    limits.seconds = context.compile_seconds;
    limits.resident_bytes = context.compile_mb << 20;
    // fpc writes its messages on the standard output, gcc and python on the error output.
    const Outcome o =
        spawn_checked(context, command, dir.string(), "", (scratch / "iesire.txt").string(),
                      (scratch / "compilare.txt").string(), limits, readable);
    c.errors =
        cut_messages(read_file(scratch / "iesire.txt") + read_file(scratch / "compilare.txt"));
    if (o.timed_out || o.memory_cap)
        c.errors += limit_note(o, limits);
    else if (o.exit_code != 0 && c.errors.empty())
        c.errors = o.start_error ? "compilatorul nu porneste: " + start_failure(o) + "\n"
                                 : "compilatorul s-a oprit fara mesaj\n";
    c.ok = o.exit_code == 0;
    c.program = (dir / "solutie").string();
    if (c.ok && kind == Kind::python) {
        // The packer writes its program as any file, without the right to run it.
        std::error_code error;
        fs::permissions(c.program,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, error);
        if (error)
            throw InternalError("nu se poate face executabil " + c.program + ": " +
                                reason(error.value()));
    }
    return c;
}

} // namespace notare
