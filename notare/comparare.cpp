/*
 * Compares two outputs by cutting both into lines, normalised first when the comparison is
 * forgiving, and reports the first line where they part.
 */
#include "comparare.h"

#include "raport.h"

#include <vector>

namespace notare {

namespace {

// Exact, a final line break makes a last empty line.
std::vector<std::string> lines(const std::string& text, bool exact) {
    std::vector<std::string> result;
    if (text.empty())
        return result;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (exact)
        return result;
    // On a blank line the search gives npos, and adding 1 makes it 0, so the whole line is erased.
    for (std::string& line : result)
        line.erase(line.find_last_not_of(" \t\r\f\v") + 1);
    while (!result.empty() && result.back().empty())
        result.pop_back();
    return result;
}

} // namespace

std::string difference(const std::string& expected, const std::string& received, bool exact) {
    if (exact ? expected == received : lines(expected, false) == lines(received, false))
        return "";
    const auto a = lines(expected, exact), b = lines(received, exact);
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        k++;
    // A null pointer marks a side that ran out of lines: exact, "a" against "a\n" differs at k =
    // 1, with no expected line.
    return line_difference(k, k < a.size() ? &a[k] : nullptr, k < b.size() ? &b[k] : nullptr);
}

} // namespace notare
