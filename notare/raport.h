// What the report prints beside a verdict, so that a student sees the case: the line that
// differs around where it differs, a small input whole, the first line of an error, the files a
// solution left. Each function returns whole lines, indented under the verdict, or "".
#pragma once

#include "compilare.h"
#include "executie.h"
#include "generatoare.h"
#include "raspunsuri.h"
#include "text.h"
#include "verdict.h"

#include <string>
#include <vector>

namespace notare {

// A text for the report, as shown(), cut to about `width` bytes.
std::string cut(const std::string& line, size_t width);

// Line k (counted from 0) where expected and received first differ; a null side has no line k.
// A line longer than the cut is shown around the first column that differs, on both sides.
std::string line_difference(size_t k, const std::string* expected, const std::string* received);

// A test's input (task files and typed input) when it is small enough to read at a glance.
std::string small_input(const Test& test);

// The first line that is not empty of what a solution wrote on standard error, as it wrote it.
std::string first_said(const std::string& err);

// The report's line on it.
std::string first_error_line(const std::string& err);

// The output file that is missing, the files the solution left instead and whether it wrote on
// the console.
std::string missing_output(const std::string& expected, const std::vector<std::string>& left,
                           size_t console_bytes);

// A line as the report writes it under a verdict: indented, with its line end.
std::string under_verdict(const std::string& line);

// Lines written under a verdict (by the functions above) as a front end lays them out itself:
// each without the report's indent and its line end.
std::vector<std::string> unindented(const std::string& lines);

// A size in kilobytes as the report writes it, e.g. "3.1 MB".
std::string megabytes(long long kb);

// ---- the report of a solution: its header, a line per test, its end ----

// Why a run failed, as the report says it under the verdict: the first difference, the first
// line of standard error of a runtime error, the files left in place of a missing output file.
std::string failure_reason(const Exercise& exercise, const Ran& ran, const TestResult& r);

// The report's line on a test, then under a failing verdict what shows the case.
std::string test_lines(const Expected& e, const TestResult& r);

std::string report_header(const Grade& g, const Exercise& exercise, size_t tests, bool isolated);

std::string compile_error_report(const Compiled& c);

// The score, then where the failing tests are kept and how to run one again, and where the
// report is kept.
std::string report_footer(const Settings& s, const Grade& g);

} // namespace notare
