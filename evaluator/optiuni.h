// The evaluator's command line: its options, and their parsing and checks, which stop a wrong
// command before anything runs.
#pragma once

#include "context.h"

#include <string>
#include <vector>

using notare::Settings;

// The grading's settings, and what the command line asks besides.
struct Options : Settings {
    std::string exercise;
    std::vector<std::string> solutions;
    bool isolated = true;
    std::string csv, page;       // --csv, --raport: "" for none
    std::string export_dir;      // --exporta: "" for none
    std::string added_dir;       // --adauga: "" for none
    std::string problem;         // the problem's folder, graded in place of a built-in exercise
    std::string package_dir;     // --pachet: "" for none
    std::string tests_from;      // where a problem's tests come from, as the class files say it
    std::string answers = ".ok"; // the extension of the tests' answers on disk
    bool statement = false;      // only print the statement
    int alike = -1; // --asemanari: the share (percent) from which pairs are named; -1: not asked
};

// The options of a command line; a wrong one ends the evaluator with a line on stderr and exit
// status 2, and -h with the help.
Options parse(int argc, char** argv);

// A wrong command: says what is wrong on stderr, with where the usage is, and exits with 2.
[[noreturn]] void usage_error(const std::string& message);
