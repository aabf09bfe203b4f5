// Reading the evaluator's report and CSV back by their words, not by columns, so that the tests
// do not break when a column is widened.
#pragma once

#include <string>
#include <vector>

// The words of a text, split at whatever of `between` separates them.
std::vector<std::string> words_of(const std::string& text, const char* between = " ");

// A test's line in the report: its number first, then what the test is and its verdict, then
// its time and memory last.
struct ReportRow {
    int test = 0;
    std::string what_and_verdict;
    double seconds = 0;
};

// False when the line is not a test's line: a number, two spaces, the test and its verdict,
// then "SECONDS s MEGABYTES MB".
bool report_row(const std::string& line, ReportRow& row);

// The test lines of a report, in its order.
std::vector<ReportRow> report_rows(const std::string& report);

// A test's line without the words that end it, its time and memory, nor the spaces before them;
// any other line as it is.
std::string without_time_and_memory(const std::string& line);

// The fields of a line of CSV, its quoted fields unquoted.
std::vector<std::string> csv_fields(const std::string& line);
