// The habits of a Windows compiler in a source (conio.h, windows.h, system("pause"),
// fflush(stdin), void main, the Microsoft-only _s functions, gets): what each is and what to write
// instead, found before compiling, so that a student reads them all at once, whether or not the
// compiler stops at the first one.
#pragma once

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

} // namespace notare
