// The comparison of outputs on its own: which outputs match, exactly or forgiven as white-diff
// forgives, and the report's line on the first line that differs.
#include "comparare.h"

#include <gtest/gtest.h>

#include <string>

using notare::difference;

namespace {

// Needed because the std::string fill constructor repeats a single char, while "ă" takes two bytes
// in UTF-8; zero or negative times gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string s;
    for (int k = 0; k < times; k++)
        s += text;
    return s;
}

struct Row {
    const char* name;
    std::string expected, received;
    bool exact;
    // Compared whole, so the leading spaces and the final line break count too.
    std::string line; // "" when they match
};

TEST(Comparare, Table) {
    const std::string x20 = std::string(20, 'x'), y19 = std::string(19, 'y');
    // The lines first differ at column 21 of 40; the excerpt keeps ten characters before it, so it
    // runs over columns 11 to 40, 30 characters.
    const std::string shown = std::string(10, 'x');
    // In the reports "" is a line that is there but empty, and (nimic) a line that is absent. In
    // the last row 34 two-byte characters come before the difference, so counting bytes would give
    // column 69, not 35.
    const Row rows[] = {
        {"the same", "1 2\n", "1 2\n", false, ""},
        {"no final line break", "1 2\n", "1 2", false, ""},
        {"no final line break, exact", "1 2\n", "1 2", true,
         "       linia 2: asteptat \"\", primit (nimic)\n"},
        {"whitespace at the ends of lines", "1 2\n3\n", "1 2 \t\r\n3  \n", false, ""},
        {"whitespace at the ends of lines, exact", "1 2\n", "1 2 \t\r\n", true,
         "       linia 1: asteptat \"1 2\", primit \"1 2 ^I^M\"\n"},
        {"empty lines at the end, received", "1\n", "1\n\n \n\t\n", false, ""},
        {"empty lines at the end, expected", "1\n \n\n", "1", false, ""},
        {"whitespace at the start counts", " a\n", "a\n", false,
         "       linia 1: asteptat \" a\", primit \"a\"\n"},
        {"an empty line between counts", "a\n\nb\n", "a\nb\n", false,
         "       linia 2: asteptat \"\", primit \"b\"\n"},
        {"a later line", "a\nb\n", "a\nc\n", false,
         "       linia 2: asteptat \"b\", primit \"c\"\n"},
        {"nothing received", "a\n", "", false, "       linia 1: asteptat \"a\", primit (nimic)\n"},
        {"more received", "", "x", false, "       linia 1: asteptat (nimic), primit \"x\"\n"},
        {"a long line, around the column", x20 + "A" + y19, x20 + "B" + y19, false,
         "       linia 1, coloana 21: asteptat ...\"" + shown + "A" + y19 + "\", primit ...\"" +
             shown + "B" + y19 + "\"\n"},
        {"columns in characters", repeat("ă", 35), repeat("ă", 34) + "a", false,
         "       linia 1, coloana 35: asteptat ...\"" + repeat("ă", 30) + "\", primit ...\"" +
             repeat("ă", 29) + "a\"\n"},
    };
    // EXPECT_EQ does not stop the test, so one failing row, named in the message, does not hide
    // the later ones.
    for (const Row& row : rows)
        EXPECT_EQ(difference(row.expected, row.received, row.exact), row.line) << row.name;
}

} // namespace
