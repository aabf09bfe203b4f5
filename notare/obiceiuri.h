// The habits of a Windows compiler in a source (conio.h, windows.h, system("pause"),
// fflush(stdin), void main, the Microsoft-only _s functions, gets): what each is and what to write
// instead, found before compiling, so that a student reads them all at once, whether or not the
// compiler stops at the first one.
#pragma once

#include "exercitii.h"

#include <string>
#include <vector>

namespace notare {

struct Habit {
    size_t line = 0;  // the first line of the source where it is, from 1
    std::string text; // one sentence, in Romanian with diacritics
};

// Each habit found, once, at its first line; in the order of those lines.
std::vector<Habit> windows_habits(const std::string& source);

// The habits' lines as the command line's report writes them (without diacritics), or "".
std::string habits_report(const std::string& source);

// The language a source is plainly written in, from words no other of the four languages has at
// a line's start (Python's def, import, print(; Pascal's begin ... end.; C++'s iostream, cout,
// using namespace std; C's stdio.h): Kind::program when no language is plain.
Kind plain_language(const std::string& source);

// For a source sent as `sent` and plainly written in another language, that language; else
// Kind::program. C sent as C++ is not another language: C++ compiles it.
Kind other_language(const std::string& source, Kind sent);

// The report's line for a source that `other_language` finds sent under the wrong extension,
// or "".
std::string language_report(const std::string& source, Kind sent);

} // namespace notare
