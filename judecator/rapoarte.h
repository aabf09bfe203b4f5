// A submission's report as a child reads it on the web: in Romanian with diacritics (the command
// line keeps its ASCII), the failing tests of one verdict and reason grouped, the first one whole
// and the others counted, and every failing test's files to download, each cut at 1 MB.
#pragma once

#include "notare_web.h"

#include <cstdint>
#include <string>

namespace judecator {

// The report's words (verdicts, "asteptat", "intrarea tastata", ...) written with diacritics;
// what is quoted, which is the solution's or the test's own text, is left as it is.
std::string with_diacritics(const std::string& text);

// A test's description (what the test is) with diacritics, word by word.
std::string description_with_diacritics(const std::string& text);

// What the page shows under a failing test's heading: its reason and input lines (a <pre>), with
// diacritics, the input's tabs as blanks; "" when there is nothing to show.
std::string detail_html(const std::string& detail);

// Stores a failing test's files: its input, the expected answer and the solution's output.
void store_test_files(int64_t id, int64_t round, int64_t k, const WebTest& test);

// The failing tests of a submission's round, grouped, as HTML; "" when none failed.
std::string failed_tests_html(int64_t id, int64_t round);

// One stored file of a failing test, with a last line saying where it was cut; false when there
// is none by that name.
bool test_file(int64_t id, int64_t k, const std::string& what, const std::string& name,
               std::string& bytes);

} // namespace judecator
