// Runs a built program the way a user does: in a fresh working directory holding the given task
// files, with the given typed input, and reports what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

// File name -> contents. A name ending in '/' stands for a directory.
using Files = std::map<std::string, std::string>;

struct Result {
    std::string out;
    std::string err;
    int status;  // exit status, or 128 + signal number when the program was killed
    Files files; // everything left in the working directory
};

struct Options {
    bool stdout_full = false; // standard output on /dev/full, so that every write fails
};

Result run(const std::string& program, const Files& files, const std::string& typed = "",
           const Options& options = {});

// One row of a test table.
struct Case {
    std::string name;
    Files files;        // put in the working directory before the run
    std::string typed;  // standard input
    std::string out;    // expected standard output
    std::string err;    // expected standard error
    int status;         // expected exit status
    Files written = {}; // files the run must create or change; all others must stay as they were
};

// Runs every case and compares standard output, standard error, exit status and the working
// directory byte for byte.
void check(const std::string& program, const std::vector<Case>& cases);

// Starts the program on a pseudo-terminal, types nothing, and returns what the terminal shows
// once `expected` has appeared (or everything shown within a few seconds if it never does).
std::string terminal_before_input(const std::string& program, const std::string& expected);
