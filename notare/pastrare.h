// Keeping a solution's failing tests, its program and its report in its folder under evaluare/,
// so that a student can run a failing test again.
#pragma once

#include "executie.h"
#include "raspunsuri.h"
#include "verdict.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notare {

// What a solution wrote is kept up to this size, so that a runaway writer cannot fill the disk;
// the test's own files are kept whole, as rerunning it needs them.
constexpr size_t KEPT_CAP = 1 << 20;

// The report of each solution, kept in its folder: what a teacher hands back.
constexpr const char* REPORT_FILE = "raport.txt";

// Removes a solution's kept tests of an earlier grading on the same test set, and only those:
// the testK folders in its folder for the set (with one test graded alone, only that test's),
// then the folders left empty on the way up to evaluare/. The other sets' folders stay.
void forget_kept(const std::filesystem::path& kept, int only);

// Keeps a failing test, with the files the solution left in place of a missing output and the
// script that reruns it; returns each file of the solution that was cut.
std::vector<CutFile> keep(const std::filesystem::path& where, const Expected& e,
                          const Exercise& exercise, const Ran& ran, VerdictKind kind);

// The report's note on a file that was kept cut, e.g. "primit/erori.txt pastreaza doar primii
// 1048576 octeti din 5000000", as taiate.txt lists them.
std::string cut_note(const CutFile& file);

// The program that the kept tests' relua.sh runs, kept beside them.
void keep_program(const std::string& program, const std::filesystem::path& kept);

// Fails at once, before any test runs, when the kept tests could not be written where they go.
void check_kept_place(const std::filesystem::path& kept);

} // namespace notare
