// The comparison of a solution's output with the expected one: exact, every byte counts; or
// forgiving, as white-diff compares: the whitespace at the end of each line is forgiven, and so
// are the lines left empty at the end, on either side.
#pragma once

#include <string>

namespace notare {

// "" when they match, else the report's line on the first line that differs, expected against
// received.
std::string difference(const std::string& expected, const std::string& received, bool exact);

} // namespace notare
