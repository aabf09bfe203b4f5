// Runs a built program the way a user does: in a fresh working directory holding the given task
// files, with the given typed input, and reports what it wrote. Tests are tables of Case rows.
#pragma once

#include "lucru.h"

#include <map>
#include <string>
#include <vector>

using rulare::Files;

struct Result {
    std::string out;
    std::string err;
    int status = 0;              // exit status, or 128 + signal number when the program was killed
    bool timed_out = false;      // killed at the time limit
    bool wrote_too_much = false; // stopped at the cap on what a run may write
    Files files;                 // everything left in the working directory, "a/b" below it
    std::string not_run;         // why the runner could not run it, or ""
};

// Where the standard streams of a run come from and go.
enum class Stdin { typed, directory, closed };

struct Options {
    Stdin stdin_kind = Stdin::typed;
    bool stdout_full = false; // standard output on /dev/full, so that every write fails
    bool disk_full = false;   // every write to a file fails, as on a full disk
    double seconds = 10;      // of CPU time (or twice that and 1 s of wall time), then it is killed
    long long address_bytes = 0; // a cap on the program's address space (0: none)
    std::vector<std::string> args;
    std::vector<std::string> env; // more variables of its environment, "NAME=value"
};

// `program` is the name of one of the build's programs, or an absolute path.
Result run(const std::string& program, const Files& files, const std::string& typed = "",
           const Options& options = {});

// One row of a test table, built with named setters:
//     Case("worked example").in("piata.in", "3 1 1 3 3\n").writes("piata.out", "18")
// A failing row names its file and line.
struct Case {
    explicit Case(std::string name, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());
    Case& in(const std::string& file, const std::string& text);     // a task file
    Case& dir(const std::string& name);                             // a directory instead of a file
    Case& type(const std::string& keys);                            // standard input
    Case& prints(const std::string& text);                          // expected standard output
    Case& writes(const std::string& file, const std::string& text); // expected output file
    Case& fails(const std::string& message); // "PROGRAM: message\n" on stderr, exit status 1
    Case& exits(int status);
    Case& args(std::vector<std::string> arguments);
    Case& stdin_is(Stdin kind);
    Case& no_old_output(); // the output file does not exist before the run and must not after
    Case& address_space(long long bytes);
    Case& seconds(double limit); // more than the 10 s that a run gets by default
    Case& disk_full();           // every file write fails; the console is still seen

    std::string name, file;
    int line;
    Files files;
    std::string typed, out, message;
    int status = 0;
    Files written;
    Options options;
    bool old_output = true;
};

// The builders of one program's rows: `input` is its task file ("" when it reads the keyboard)
// and `output` its output file ("" when it writes the console).
//     const Rows piata{"piata.in", "piata.out"};
//     piata.ok("whole square of 3", "3 1 1 3 3\n", "18")
struct Rows {
    std::string input, output;
    // A valid run: `in` goes to the task file or is typed; `expected` is what the output file
    // or the console must then hold.
    Case ok(const std::string& name, const std::string& in, const std::string& expected,
            const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;
    // A run that must fail with `message` on standard error and exit status 1.
    Case fails(const std::string& name, const std::string& in, const std::string& message,
               const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;
};

// Runs every case and compares standard output, standard error, exit status and the working
// directory byte for byte. For a program that writes a task file, that file holds older, longer
// content before every run unless the row gives it: a valid run must replace it whole, a failing
// one must leave it as it was.
void check(const std::string& program, const std::vector<Case>& cases);

// One exercise of exercitii.txt: the name of its program, the task file that it reads ("" when it
// reads the keyboard) and the file that it writes ("" when it writes the console).
struct Program {
    std::string name, input, output;
};
// Every exercise of the list, in its order.
const std::vector<Program>& programs();

// The output file that a program writes, or "" for a console program.
std::string output_file(const std::string& program);

// The folders of a program's examples: examples/NAME/ itself, then examples/NAME/exemplul2/,
// exemplul3/, ... up to the first number that has none.
std::vector<std::string> example_folders(const std::string& program);

// Starts the program on a pseudo-terminal, types `keys` once `prompt` has appeared, and returns
// what the terminal shows once `expected` has appeared (or all it showed within a few seconds).
std::string terminal(const std::string& program, const std::string& prompt, const std::string& keys,
                     const std::string& expected);
// The same with several turns: the keys of each turn are typed once its prompt has appeared
// after the prompt of the turn before.
using Turns = std::vector<std::pair<std::string, std::string>>;
std::string terminal(const std::string& program, const Turns& turns, const std::string& expected);

// A text's lines, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);
