// What the judge and the evaluator share for a lab of Windows machines: the habits of a Windows
// compiler found in a source (each at its first line, none in a comment or a message), a name as
// a child types it, and the CSV a Romanian spreadsheet opens.
#include "adrese.h"
#include "csv.h"
#include "diacritice.h"
#include "obiceiuri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using judecator::student_urls;
using notare::csv_file;
using notare::csv_row;
using notare::folded_name;
using notare::Habit;
using notare::habits_report;
using notare::Kind;
using notare::language_report;
using notare::other_language;
using notare::plain_language;
using notare::windows_habits;
using notare::without_diacritics;

namespace {

// The habits found, each as "line:first word of its sentence".
std::vector<std::string> found(const std::string& source) {
    // Rows compare this whole list with the expected one, so a missing, extra or reordered habit
    // fails the row.
    std::vector<std::string> list;
    for (const Habit& h : windows_habits(source))
        list.push_back(std::to_string(h.line) + ":" + h.text.substr(0, h.text.find(' ')));
    return list;
}

struct HabitRow {
    const char* name;
    std::string source;
    // Written as found() gives them, in the same order; empty when the source must raise no habit.
    std::vector<std::string> habits;
};

TEST(Obiceiuri, Table) {
    const HabitRow rows[] = {
        {"none", "#include <cstdio>\nint main() { int c = getchar(); fgets(0, 0, 0); }\n", {}},
        {"conio.h and its calls",
         "#include <conio.h>\nint main() {\n  clrscr();\n  getch();\n}\n",
         {"1:#include", "3:clrscr()", "4:getch()"}},
        {"a header's name in any case, spaces inside",
         "# include  <Windows.H>\n#include \"CONIO.h\"\n",
         {"1:#include", "2:#include"}},
        {"getche and _getch apart from getch",
         "int main() { getche(); _getch(); }\n",
         {"1:getche()", "1:_getch()"}},
        {"Sleep is Windows', sleep is not", "int main() { sleep(1); Sleep (1); }\n", {"1:Sleep()"}},
        {"system pause and cls, in any case",
         "int main() {\nsystem( \"PAUSE\" );\nsystem(\"cls\");\n}\n",
         {"2:system(\"pause\")", "3:system(\"cls\")"}},
        {"fflush(stdin), not fflush(stdout)",
         "int main() { fflush(stdout); fflush( stdin ); }\n",
         {"1:fflush(stdin)"}},
        {"void main, across a line break", "void\nmain() {}\nvoid mainly() {}\n", {"1:void"}},
        {"the _s functions and gets, each its own",
         "int main() { scanf_s(\"%d\", &x); "
         "printf_s(\"\"); gets_s(s, 9); gets(s); }\n",
         {"1:scanf_s", "1:printf_s", "1:gets_s", "1:gets"}},
        {"only the first line of a habit",
         "int main() {\n getch();\n getch();\n}\n",
         {"2:getch()"}},
        {"in comments and messages, none",
         "// #include <conio.h>\n/* getch(); void main()\n system(\"pause\"); */\n"
         "int main() { puts(\"getch() si gets(s)\"); char c = '('; }\n",
         {}},
        {"a string with an escaped quote ends where it ends",
         "int main() { puts(\"a \\\" getch()\"); getch(); }\n",
         {"1:getch()"}},
        {"CR LF line ends count lines as LF", "int x;\r\n\r\nvoid main() {}\r\n", {"3:void"}},
    };
    for (const HabitRow& row : rows)
        EXPECT_EQ(found(row.source), row.habits) << row.name;
}

TEST(Obiceiuri, CommandLineLines) {
    // With no habit the report is empty, without even its heading.
    EXPECT_EQ(habits_report("int main() {}\n"), "");
    // The whole text is compared, so the heading, the indent, the line number and the final
    // newline are all fixed here; rewording the sentence means changing this test too.
    EXPECT_EQ(
        habits_report("int main() {\n  fflush(stdin);\n}\n"),
        "Obiceiuri de Windows, care aici nu merg:\n"
        "  linia 2: fflush(stdin) goleste tastatura doar pe Windows; in C si C++ nu face "
        "asta: sterge-l, cin >> x si scanf(\" %c\", &c) sar singure peste spatii si Enter.\n");
}

// A source pasted under the wrong language: the language it is plainly written in, if any.
TEST(Obiceiuri, PlainLanguage) {
    const struct {
        const char* name;
        std::string source;
        // Kind::program stands for no plain language, the answer for empty or ambiguous source.
        Kind plain;
    } rows[] = {
        {"Python", "n = int(input())\nfor i in range(n):\n    print(i)\n", Kind::python},
        {"Python with a function and CR LF", "def f(x):\r\n  return x\r\nprint(f(2))\r\n",
         Kind::python},
        {"Python importing", "import sys\nx = sys.stdin.read()\n", Kind::python},
        {"Pascal", "program p;\nvar n: integer;\nBEGIN\n  readln(n);\n  writeln(n)\nEND.\n",
         Kind::pascal},
        {"C++", "#include <iostream>\nint main() { std::cout << 1; }\n", Kind::cpp},
        {"C++ with bits and using", "#include <bits/stdc++.h>\nusing namespace std;\n", Kind::cpp},
        {"C", "#include <stdio.h>\nint main(void) { printf(\"1\"); return 0; }\n", Kind::c},
        {"C++ without a header: not plain", "int main() { return 0; }\n", Kind::program},
        {"a Python word in a C comment: C",
         "#include <stdio.h>\n// print(x)\nint main() { return 0; }\n", Kind::c},
        {"braces and semicolons: not Python", "if (x):\n  y = 1;\nprint (y)\n", Kind::program},
        {"empty", "", Kind::program},
    };
    for (const auto& row : rows)
        EXPECT_EQ(plain_language(row.source), row.plain) << row.name;
    const std::string python = "print(int(input()) * 2)\n", c = "#include <stdio.h>\n";
    // The second argument is the language the source was handed in as; the answer is a language
    // only when it conflicts with that one, and Kind::program otherwise.
    EXPECT_EQ(other_language(python, Kind::cpp), Kind::python);
    EXPECT_EQ(other_language(python, Kind::python), Kind::program);
    EXPECT_EQ(other_language(c, Kind::cpp), Kind::program); // C++ compiles C
    // The tolerance goes one way: a C++ header in a source handed in as C is a conflict.
    EXPECT_EQ(other_language("#include <iostream>\n", Kind::c), Kind::cpp);
    EXPECT_EQ(language_report(python, Kind::cpp),
              "Sursa pare scrisa in Python 3, dar extensia ei spune C++: da-i extensia .py.\n");
    EXPECT_EQ(language_report(python, Kind::python), "");
}

// The plain form loses only its diacritics and keeps case and spacing. The folded form is also
// lowercased and trimmed, with each run of blanks made one space; the bytes C2 A0 are a no-break
// space, which only folding turns into an ordinary one.
TEST(Diacritice, Table) {
    const struct {
        std::string typed, plain, folded;
    } rows[] = {
        {"Ștefan Țuțuianu", "Stefan Tutuianu", "stefan tutuianu"},
        {"\xC5\x9E"
         "tefan \xC5\xA2u\xC5\xA3uianu",
         "Stefan Tutuianu", "stefan tutuianu"}, // cedilla
        {"ĂÂÎ ăâî", "AAI aai", "aai aai"},
        {"  Ana \t  Maria\xC2\xA0Pop  ", "  Ana \t  Maria\xC2\xA0Pop  ", "ana maria pop"},
        {"S\xCC\xA6tefan", "Stefan", "stefan"}, // S with a combining comma below
        {"Ödön Szőke", "Odon Szoke", "odon szoke"},
        {"Олег", "Олег", "Олег"},    // no Latin letter: kept as it is, its case too
        {"x\xff", "x\xff", "x\xff"}, // not UTF-8: kept
    };
    for (const auto& row : rows) {
        EXPECT_EQ(without_diacritics(row.typed), row.plain) << row.typed;
        // Folding starts from the typed name, not from the plain one. The comma and cedilla
        // spellings must both end as "stefan tutuianu", so either way of typing gives the same
        // name.
        EXPECT_EQ(folded_name(row.typed), row.folded) << row.typed;
    }
}

TEST(Csv, BytesAsASpreadsheetOpensThem) {
    // The file opens with the UTF-8 byte order mark, separates fields with semicolons and ends
    // rows with CR LF. A field holding a semicolon is quoted, and one starting with = gets an
    // apostrophe so that a spreadsheet takes it as text, not a formula. Quotes inside a field are
    // doubled and the field wrapped: "x" becomes """x""". Rows may differ in length.
    EXPECT_EQ(
        csv_file({{"nume", "cod"}, {"Ștefan Țuțuianu", "ab2c"}, {"a;b", "=1+1"}, {"\"x\""}}),
        "\xEF\xBB\xBFnume;cod\r\n\xC8\x98tefan \xC8\x9Au\xC8\x9Buianu;ab2c\r\n\"a;b\";'=1+1\r\n"
        "\"\"\"x\"\"\"\r\n");
    // A single row carries no byte order mark. The comma is not the separator, so 1,5 stays
    // unquoted, while a leading minus gets the apostrophe too.
    EXPECT_EQ(csv_row({"1,5", "-2"}), "1,5;'-2\r\n");
}

// The address on the students' cards: the one the judge listens on, or for 0.0.0.0 each IPv4
// address of the machine but the loopback (127.0.0.1 only on a machine with no network).
TEST(Adrese, WhatAStudentTypes) {
    EXPECT_EQ(student_urls("127.0.0.1", 8080), std::vector<std::string>{"http://127.0.0.1:8080"});
    // Port 80 is the default for http, so the address leaves it out.
    EXPECT_EQ(student_urls("192.168.1.10", 80), std::vector<std::string>{"http://192.168.1.10"});
    // The list depends on the machine running the test, so its properties are checked rather than
    // exact addresses.
    const std::vector<std::string> lab = student_urls("0.0.0.0", 8080);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(lab.empty());
    // The loopback address is accepted only as the whole list; beside another address it fails the
    // last check in the loop.
    const bool alone = lab == std::vector<std::string>{"http://127.0.0.1:8080"};
    for (const std::string& url : lab) {
        EXPECT_EQ(url.find("0.0.0.0"), std::string::npos) << url;
        EXPECT_EQ(url.compare(0, 7, "http://"), 0) << url;
        EXPECT_EQ(url.substr(url.size() - 5), ":8080") << url;
        EXPECT_TRUE(alone || url.find("127.") == std::string::npos) << url;
    }
}

} // namespace
