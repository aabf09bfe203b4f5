// Compiling a solution: its program, or what the compiler said, or why it cannot run at all.
#pragma once

#include "context.h"
#include "exercitii.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notare {

// The most of a compiler's messages kept; the rest is cut, saying so.
constexpr size_t COMPILER_MESSAGES = 64 * 1024;

// A solution ready to run: its program, or what the compiler said, or why it cannot run at all.
struct Compiled {
    std::string program;
    Kind kind = Kind::program; // the language of the source, which the time limit counts
    bool ok = true;
    std::string errors;
    std::string refused;
};

// Compiles a source in `scratch`, a directory of its own; a program is ready as it is. A Python
// source is byte-compiled, for its syntax errors, then packed with its interpreter's line into
// one executable file, which a run starts as any program; a Pascal source is compiled with fpc. In
// a sandbox the compiler also reads the files or folders in `headers` (a checker's headers beside
// it).
Compiled compile(const Context& context, const std::string& source,
                 const std::filesystem::path& scratch,
                 const std::vector<std::string>& headers = {});

} // namespace notare
