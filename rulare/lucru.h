// Runs one program in a scratch directory of its own: made fresh, filled with the task files and
// the typed input, read back after the run, and removed whatever happens, whatever the program
// did to it (made it unwritable, left unreadable files in it).
#pragma once

#include "rulare.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rulare {

// File name -> bytes; "a/b" is below the directory "a", and a name ending in '/' a directory.
using Files = std::map<std::string, std::string>;

// Where the standard streams of a run come from and go, as spawn takes them.
struct Streams {
    std::string in, out, err;
};

struct ScratchRun {
    std::vector<std::string> argv; // argv[0] is a path
    Files files;                   // the task files, in the working directory
    std::string typed;             // standard input
    Limits limits;
    std::vector<std::string> env, readable; // as spawn takes them
    std::string parent;                     // where the scratch directory goes ("": the system's)
    // The files left whose bytes come back; unset, every regular file's.
    std::optional<std::set<std::string>> read_only;
    // Of each other file, the bytes that come back, up to this many (0: none), and of them all
    // together at most 8 times as many, so that many files cannot fill the caller's memory.
    size_t others_cap = 0;
    // Called once the task files are written, with the scratch directory and the streams the
    // program gets (by default files in that directory, read back after the run). It may change
    // them, e.g. to a named pipe it makes there; a stream it changes is not read back.
    std::function<void(const std::string& scratch, Streams& streams)> prepare;
};

struct ScratchResult {
    Outcome outcome;
    std::string out, err; // standard output and error, when they went to their default files
    // Everything left in the working directory, as the task files are named; a file whose bytes
    // did not come back (see read_only) is there with none. A directory it could not read shows
    // with nothing below it.
    Files files;
    // The names in `files` that are neither a regular file nor a directory (a named pipe, a
    // device, a link, which is never followed): they come with no bytes.
    std::set<std::string> special;
};

// A task file or the typed input that could not be written; `error` is the errno.
struct ScratchWriteError : std::runtime_error {
    std::string path;
    int error;
    ScratchWriteError(const std::string& path, int error);
};

// Throws ScratchWriteError, or std::filesystem::filesystem_error when the scratch directory or a
// directory of the task files cannot be made.
ScratchResult run_in_scratch(const ScratchRun& run);

// Removes `dir` and everything below it, first giving back to each directory the rights that its
// removal needs, which a program run there may have taken away. Links are not followed.
void remove_whole(const std::string& dir);

} // namespace rulare
