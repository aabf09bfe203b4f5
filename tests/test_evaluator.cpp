#include "harness.h"
#include "report_lines.h"

#include "fisiere.h"
#include "izolare.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using rulare::isolation_problem;
using rulare::read_file;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";
const std::string MODELS = PROGRAMS_DIR;
const char* const EXERCISES[] = {
#define EXERCITIU(name, reads, writes) #name,
#include "exercitii.inc"
#undef EXERCITIU
};

// The number of tests that a report's header says it has ("..., exercitiul NAME, N teste"): the
// examples and the boundary tests, then those that -n asks for.
size_t tests_in(const std::string& report) {
    const size_t at = report.find(", exercitiul ");
    const size_t comma = at == std::string::npos ? at : report.find(", ", at + 2);
    return comma == std::string::npos ? 0 : std::strtoul(report.c_str() + comma + 2, nullptr, 10);
}

// The evaluator as given, then as the tests run it: in a sandbox, or without one where this
// machine has none, which the tests that need it check for themselves.
Result evaluate_as_given(const std::vector<std::string>& args, const Files& files = {},
                         const std::vector<std::string>& env = {}) {
    Options options;
    options.args = args;
    options.seconds = 600;
    options.env = env;
    return run("evaluator", files, "", options);
}

Result evaluate(std::vector<std::string> args, const Files& files = {},
                const std::vector<std::string>& env = {}) {
    if (!isolation_problem().empty())
        args.push_back("--fara-izolare");
    return evaluate_as_given(args, files, env);
}

// What the report's header says of a grading without a sandbox.
std::string unisolated_mark() {
    return isolation_problem().empty() ? ""
                                       : " (fara izolare: ruleaza cu drepturile utilizatorului)";
}

std::string fixture(const std::string& name) {
    return read_file(FIXTURES + name);
}

// The isolation tests need a bwrap that can build a sandbox here.
#define NEEDS_BWRAP()                                                                              \
    if (!isolation_problem().empty())                                                              \
    GTEST_SKIP() << "no sandbox here: " << isolation_problem()

// Whether the report has its line on a compile error.
bool compiled_with_error(const std::string& report) {
    const std::vector<std::string> line = {"-", "compilarea", "Eroare", "de", "compilare"};
    for (const std::string& text : lines_of(report))
        if (words_of(text) == line)
            return true;
    return false;
}

// A grading of one solution, with the verdict of each test as the CSV that --csv writes holds
// it, cut to its kind: "Eroare la executie" for "Eroare la executie (SIGSEGV)". The report's
// line on each test must say the same verdict.
struct Graded : Result {
    std::vector<std::string> verdicts;
};

Graded grade(const std::vector<std::string>& args, const Files& files = {},
             const std::vector<std::string>& env = {}) {
    std::vector<std::string> with_csv = args;
    with_csv.insert(with_csv.end(), {"--csv", "verdicte.csv"});
    Graded g;
    static_cast<Result&>(g) = evaluate(with_csv, files, env);
    const std::vector<std::string> csv = lines_of(g.files["verdicte.csv"]);
    g.files.erase("verdicte.csv");
    if (csv.size() != 2) {
        ADD_FAILURE() << "no CSV line for the solution\n" << g.out << g.err;
        return g;
    }
    const std::vector<std::string> fields = csv_fields(csv[1]);
    const std::vector<ReportRow> rows = report_rows(g.out);
    for (size_t k = 2; k < fields.size(); k++) {
        for (const char* kind :
             {"OK", "Raspuns gresit", "Limita de timp depasita", "Limita de memorie depasita",
              "Eroare la executie", "Eroare la pornire", "Fisier de iesire lipsa",
              "Eroare de compilare"})
            if (fields[k].rfind(kind, 0) == 0)
                g.verdicts.push_back(kind);
        // A compile error: one line on the compilation, and none on the tests.
        const bool said =
            fields[k] == "Eroare de compilare"
                ? rows.empty() && compiled_with_error(g.out)
                : k - 2 < rows.size() && rows[k - 2].test == static_cast<int>(k - 1) &&
                      rows[k - 2].what_and_verdict.find(fields[k]) != std::string::npos;
        EXPECT_TRUE(said) << "test " << k - 1 << ": " << fields[k] << "\n" << g.out;
    }
    return g;
}

// The lines under test K's verdict in a report of one solution, up to the next test's line.
std::string notes(const std::string& report, int test) {
    std::string found;
    bool under = false;
    ReportRow row;
    for (const std::string& line : lines_of(report)) {
        if (report_row(line, row))
            under = row.test == test;
        else if (under && line.rfind("       ", 0) == 0)
            found += line + "\n";
        else
            under = false;
    }
    return found;
}

// Each model graded against itself scores 100: every generated input is one the model accepts,
// and the limits taken from the model's own time and memory pass it, a sanitizer build too.
TEST(Evaluator, EveryModelScoresFullMarks) {
    for (const char* exercise : EXERCISES) {
        // A time limit far above the model's own, so that a loaded machine cannot fail it.
        Graded r = grade({exercise, MODELS + "/" + exercise, "--teste", "5", "--timp", "60"});
        EXPECT_EQ(r.status, 0) << exercise << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("Punctaj: 100 din 100\n"), std::string::npos) << r.out;
        EXPECT_GT(tests_in(r.out), 5u + 5) << r.out;
        EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), "OK")) << r.out;
        for (const auto& [name, text] : r.files)
            EXPECT_EQ(name.find("/test"), std::string::npos) << "no test failed, so none is kept";
    }
}

// A piata whose sums are 64-bit: right while the totals fit, wrong past 2^64.
TEST(Evaluator, PartialScore) {
    std::string text = read_file(std::string(SOURCE_DIR) + "/src/piata/main.cpp");
    const std::string wide = "__extension__ typedef __int128 suma_t;";
    ASSERT_NE(text.find(wide), std::string::npos);
    text.replace(text.find(wide), wide.size(), "typedef long long suma_t;");
    Graded r = grade({"piata", "piata_64.cpp", "-t", "60"}, {{"piata_64.cpp", text}});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // Wrapping sums still give the right total whenever it fits in 64 bits: only the second
    // example and the whole square of side 2^31 - 1, the last test, go past.
    const size_t last = tests_in(r.out);
    std::vector<std::string> verdicts(last, "OK");
    verdicts[1] = verdicts[last - 1] = "Raspuns gresit";
    EXPECT_EQ(r.verdicts, verdicts) << r.out;
    EXPECT_NE(r.out.find("       linia 1: asteptat \"187942416783745273660\", primit "),
              std::string::npos);
    EXPECT_NE(r.out.find("Punctaj: " + std::to_string(100 * (last - 2) / last) + " din 100\n"),
              std::string::npos)
        << r.out;
    const std::string kept = "evaluare/piata/piata_64/samanta1-n20/test" + std::to_string(last);
    EXPECT_NE(
        r.out.find(
            "Testele gresite sunt pastrate in evaluare/piata/piata_64/samanta1-n20/: test2 test" +
            std::to_string(last) + "\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.files[kept + "/piata.in"], "2147483647\n1 1\n2147483647 2147483647\n");
    EXPECT_EQ(r.files[kept + "/asteptat/piata.out"], "187942416783745273660");
    EXPECT_EQ(r.files.count(kept + "/primit/piata.out"), 1u);
    EXPECT_EQ(r.files.count("evaluare/piata/piata_64/samanta1-n20/test1/"), 0u);
}

// A program that writes nothing passes the tests whose right answer is blank: they score only
// beside a test with an answer passed, and the report says why they did not.
TEST(Evaluator, BlankAnswersScoreBesideAnAnswer) {
    const std::string why = " raspunsul gol, pe care il da si un program care nu scrie nimic: se "
                            "puncteaza cand solutia trece si un test cu raspuns.\n";
    Graded nothing = grade({"lista_inversa", FIXTURES + "nimic.cpp", "-n", "3"});
    const size_t blank =
        static_cast<size_t>(std::count(nothing.verdicts.begin(), nothing.verdicts.end(), "OK"));
    ASSERT_GT(blank, 1u) << nothing.out;
    EXPECT_NE(nothing.out.find("Punctaj: 0 din 100\n" + std::to_string(blank) +
                               " teste trecute au" + why),
              std::string::npos)
        << nothing.out;
    Graded short_lists = grade({"lista_inversa", FIXTURES + "primele_1000.cpp", "-n", "3"});
    const long passed = std::count(short_lists.verdicts.begin(), short_lists.verdicts.end(), "OK");
    ASSERT_GT(passed, static_cast<long>(blank)) << short_lists.out;
    EXPECT_NE(short_lists.out.find(
                  "Punctaj: " +
                  std::to_string(100 * passed / static_cast<long>(short_lists.verdicts.size())) +
                  " din 100\n"),
              std::string::npos)
        << short_lists.out;
    EXPECT_EQ(short_lists.out.find(why), std::string::npos) << short_lists.out;
}

// Each fixture gets its verdict on every test, and the failing tests are kept.
TEST(Evaluator, Verdicts) {
    struct Row {
        std::string exercise, solution, verdict, seconds;
    };
    const std::vector<Row> rows = {
        {"lista_inversa", "bucla.cpp", "Limita de timp depasita", "1"},
        {"lista_inversa", "cade.cpp", "Eroare la executie", "60"},
        {"lista_inversa", "memorie.cpp", "Limita de memorie depasita", "60"},
        {"imagine_zone", "fara_fisier.cpp", "Fisier de iesire lipsa", "60"},
        {"imagine_zone", "legatura.cpp", "Fisier de iesire lipsa", "60"}, // a link is not read
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.solution);
        Graded r = grade({row.exercise, FIXTURES + row.solution, "-n", "2", "-t", row.seconds});
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), row.verdict)) << r.out;
        EXPECT_NE(r.out.find("Punctaj: 0 din 100\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("root:"), std::string::npos) << r.out;
        for (const auto& [name, text] : r.files)
            EXPECT_EQ(text.find("root:"), std::string::npos) << name;
        const std::string kept = "evaluare/" + row.exercise + "/" +
                                 fs::path(row.solution).stem().string() + "/samanta1-n2/test1/";
        EXPECT_EQ(r.files.count(kept + "asteptat/"), 1u);
        EXPECT_EQ(r.files.count(kept + "primit/"), 1u);
    }
    Result crash = evaluate({"lista_inversa", FIXTURES + "cade.cpp", "-n", "0", "-t", "60"});
    EXPECT_NE(crash.out.find("Eroare la executie (SIGSEGV)"), std::string::npos) << crash.out;
    EXPECT_EQ(crash.files["evaluare/lista_inversa/cade/samanta1-n0/test1/tastatura.txt"],
              "1 2 3 0\n");
    EXPECT_EQ(crash.files["evaluare/lista_inversa/cade/samanta1-n0/test1/asteptat/consola.txt"],
              "3 2 1 \n");

    // Solutions wrong on one rule of their statement, graded at the defaults: below 100, failing
    // exactly the tests about that rule.
    struct Rule {
        std::string exercise, solution;
        std::vector<std::string> failing;
    };
    const std::vector<Rule> one_rule = {
        {"imagine_zone",
         "zone_tacut.cpp", // writes nothing when N or M is 0
         {"0 x 0, fara puncte", "0 x 5, fara puncte", "5 x 0, fara puncte"}},
        {"majuscule",
         "toate_randurile.cpp", // reads every line, not the first only
         {"exemplul 2", "rand gol, 2 randuri", "2 randuri", "3 randuri", "CR LF, 2 randuri"}},
    };
    for (const Rule& rule : one_rule) {
        SCOPED_TRACE(rule.solution);
        Graded r = grade({rule.exercise, FIXTURES + rule.solution, "-t", "60"});
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::vector<std::string> failing;
        for (const ReportRow& row : report_rows(r.out)) {
            const std::string& line = row.what_and_verdict;
            const size_t wrong = line.rfind(" Raspuns gresit");
            if (wrong != std::string::npos)
                failing.push_back(line.substr(0, line.find_last_not_of(' ', wrong) + 1));
        }
        EXPECT_EQ(failing, rule.failing) << r.out;
        EXPECT_EQ(r.out.find("Punctaj: 100 din 100"), std::string::npos) << r.out;
    }

    Graded broken = grade({"piata", FIXTURES + "nu_compileaza.cpp"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("nedeclarat"), std::string::npos) << broken.out;
    EXPECT_EQ(broken.verdicts,
              std::vector<std::string>(tests_in(broken.out), "Eroare de compilare"))
        << broken.out;
    EXPECT_NE(broken.out.find("Punctaj: 0 din 100\n"), std::string::npos);
}

// A source with a Windows compiler's habits: each explained in the report, before the compiler's
// messages when it does not compile, and before the tests when it does.
TEST(Evaluator, WindowsHabitsExplained) {
    Graded broken = grade({"lista_inversa", FIXTURES + "conio_windows.cpp", "-n", "0"});
    EXPECT_EQ(broken.status, 1);
    const size_t habits = broken.out.find("Obiceiuri de Windows, care aici nu merg:\n"
                                          "  linia 3: #include <conio.h> exista doar pe Windows");
    ASSERT_NE(habits, std::string::npos) << broken.out;
    EXPECT_LT(habits, broken.out.find("conio.h: No such file or directory")) << broken.out;
    for (const char* line :
         {"  linia 7: void main()", "  linia 15: scanf_s", "  linia 23: _getch()",
          "  linia 24: system(\"pause\")", "  linia 25: getch()"})
        EXPECT_NE(broken.out.find(line), std::string::npos) << line << "\n" << broken.out;
    Graded works = grade({"lista_inversa", FIXTURES + "obiceiuri_windows.cpp", "-n", "2"});
    EXPECT_EQ(works.status, 0) << works.out;
    EXPECT_NE(works.out.find("Obiceiuri de Windows, care aici nu merg:\n  linia 10: fflush(stdin)"),
              std::string::npos)
        << works.out;
    EXPECT_NE(works.out.find("  linia 16: system(\"pause\")"), std::string::npos) << works.out;
    EXPECT_NE(works.out.find("Punctaj: 100 din 100"), std::string::npos) << works.out;
}

// A runaway writer on every test: stopped at the cap, and what it wrote kept up to 1 MB a file,
// so that evaluare/ stays small.
TEST(Evaluator, KeptFilesAreCapped) {
    Graded r = grade({"lista_inversa", FIXTURES + "scrie_mult.cpp", "-t", "60"});
    EXPECT_EQ(r.status, 1);
    const int tests = static_cast<int>(tests_in(r.out));
    EXPECT_EQ(r.verdicts, std::vector<std::string>(tests, "Eroare la executie")) << r.out;
    EXPECT_NE(r.out.find("Eroare la executie (iesire peste 64 MB)"), std::string::npos) << r.out;
    size_t total = 0;
    for (const auto& [name, text] : r.files)
        total += text.size();
    EXPECT_LT(total, static_cast<size_t>(tests + 10) << 20); // 1 MB a test, and the inputs
    for (int k = 1; k <= tests; k++) {
        const std::string kept =
            "evaluare/lista_inversa/scrie_mult/samanta1-n20/test" + std::to_string(k);
        EXPECT_EQ(r.files[kept + "/primit/consola.txt"].size(), 1u << 20) << kept;
        EXPECT_EQ(r.files[kept + "/primit/taiate.txt"],
                  "primit/consola.txt pastreaza doar primii 1048576 octeti din 67108864\n")
            << kept;
    }
    EXPECT_NE(
        r.out.find(
            "\n       primit/consola.txt pastreaza doar primii 1048576 octeti din 67108864\n"),
        std::string::npos);
    // The test's own files are kept whole: 100000 values of 10 digits are over 1 MB.
    int large = 0;
    for (const ReportRow& row : report_rows(r.out))
        if (row.what_and_verdict.rfind("100000 de valori de 10 cifre", 0) == 0)
            large = row.test;
    ASSERT_GT(large, 0) << r.out;
    EXPECT_GT(r.files["evaluare/lista_inversa/scrie_mult/samanta1-n20/test" +
                      std::to_string(large) + "/tastatura.txt"]
                  .size(),
              1u << 20);
}

// What else it can grade, and what it grades 0 without running, with the reason.
TEST(Evaluator, WhatItCanRun) {
    Graded c = grade({"lista_inversa", FIXTURES + "inversa.c", "-n", "3", "-t", "60"});
    EXPECT_EQ(c.status, 0) << c.out << c.err;
    EXPECT_EQ(c.verdicts, std::vector<std::string>(tests_in(c.out), "OK")) << c.out;

    struct Row {
        std::string solution, message;
    };
    const std::vector<Row> refused = {
        {"fara_drept.sh",
         "nu are drept de executie (chmod +x), si nu e un fisier .cpp, .c, .py sau .pas"},
        {"gol", "fisierul e gol"},
    };
    for (const Row& row : refused) {
        Result r = evaluate({"lista_inversa", FIXTURES + row.solution, "-n", "0"});
        EXPECT_EQ(r.status, 1) << row.solution;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(" test  ce este  "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n    -  pornirea                               Nu se poate rula\n"
                             "       " +
                             row.message + "\nPunctaj: 0 din 100\n"),
                  std::string::npos)
            << r.out;
        EXPECT_TRUE(report_rows(r.out).empty()) << r.out;
    }

    // A script whose interpreter is missing: it cannot start, and says why, on every test.
    Graded missing = grade({"lista_inversa", FIXTURES + "interpretor_lipsa.sh", "-n", "1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.verdicts,
              std::vector<std::string>(tests_in(missing.out), "Eroare la pornire"))
        << missing.out;
    EXPECT_NE(missing.out.find("Eroare la pornire (interpretor lipsa)"), std::string::npos);
    EXPECT_EQ(missing.out.find("cod 127"), std::string::npos);

    // A compile error is its own entry in the summary.
    Result summary = evaluate({"lista_inversa", MODELS + "/lista_inversa",
                               FIXTURES + "nu_compileaza.cpp", "-n", "0", "-t", "60"});
    const auto lines = lines_of(summary.out);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines.back(), "nu_compileaza.cpp                     0  -      -    -       -        "
                            "-     -  compilare");
}

// Python 3 and Pascal: natural solutions, written as a student writes them from the statement
// (reading numbers with read in Pascal, with split() and int() in Python), score 100 as sources
// without the right to run them, the extension in any case; a Python solution wrong on one rule
// scores in between; a syntax error is a compile error with Python's own message, before any
// test, and fpc's messages are shown as gcc's.
TEST(Evaluator, PythonAndPascal) {
    struct Row {
        std::string exercise, python, pascal;
    };
    const std::vector<Row> natural = {
        {"lista_inversa", "inversa.py", "inversa.pas"},
        {"imagine_zone", "zone.py", "zone.pas"},
        {"stiva_simpla", "stiva.py", "stiva.pas"},
        {"stiva_resturi", "resturi.py", "resturi.pas"},
        {"ciocolata_drum", "ciocolata.py", "ciocolata.pas"},
    };
    for (const Row& row : natural) {
        // Upper case too, as a Windows editor may save it.
        std::string upper = row.pascal;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        // The 20 generated tests too, up to the exercise's largest, where the limits tell.
        std::vector<std::string> args = {row.exercise, FIXTURES + row.python, "--csv", "v.csv"};
        Files files;
        if (!upper.empty()) {
            args.push_back(upper);
            files[upper] = fixture(row.pascal);
        }
        Result r = evaluate(args, files);
        EXPECT_EQ(r.status, 0) << row.exercise << "\n" << r.out << r.err;
        const std::vector<std::string> csv = lines_of(r.files["v.csv"]);
        ASSERT_EQ(csv.size(), upper.empty() ? 2u : 3u) << r.out;
        for (size_t k = 1; k < csv.size(); k++) {
            const std::vector<std::string> fields = csv_fields(csv[k]);
            EXPECT_EQ(fields.at(1), "100") << csv[k];
            EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
                      std::vector<std::string>(tests_in(r.out), "OK"))
                << csv[k];
        }
    }

    // The value that ends the reading kept in the list: wrong where the list is printed.
    Graded wrong = grade({"lista_inversa", FIXTURES + "inversa_cu_zero.py", "-n", "3"});
    EXPECT_EQ(wrong.status, 1);
    const size_t right = static_cast<size_t>(
        std::count(wrong.verdicts.begin(), wrong.verdicts.end(), std::string("OK")));
    EXPECT_GT(right, 0u) << wrong.out;
    EXPECT_LT(right, wrong.verdicts.size()) << wrong.out;
    EXPECT_NE(wrong.out.find("Punctaj: " + std::to_string(100 * right / wrong.verdicts.size()) +
                             " din 100\n"),
              std::string::npos)
        << wrong.out;

    // A Python exception: the report shows its traceback's first line and its last, what went
    // wrong.
    Graded crash = grade({"lista_inversa", "imparte.py", "-n", "0"},
                         {{"imparte.py", "import sys\n\nprint(len(sys.stdin.read()) // 0)\n"}});
    EXPECT_EQ(crash.verdicts, std::vector<std::string>(tests_in(crash.out), "Eroare la executie"))
        << crash.out;
    EXPECT_NE(
        crash.out.find("       prima linie din stderr: \"Traceback (most recent call last):\"\n"
                       "       ultima linie din stderr: \"ZeroDivisionError: integer division "
                       "or modulo by zero\"\n"),
        std::string::npos)
        << crash.out;

    struct Error {
        std::string name, source, message;
    };
    const std::vector<Error> errors = {
        {"sintaxa.py", fixture("sintaxa.py"),
         "  File \"sintaxa.py\", line 3\n"
         "    numere = [int(x) for x in sys.stdin.read().split()\n"
         "             ^\n"
         "SyntaxError: '[' was never closed\n"},
        {"fara_punct.pas", "program fara_punct;\nbegin\n  writeln(1)\nend\n",
         "solutie.pas(5) Fatal: Syntax error, \".\" expected but \"end of file\" found\n"},
    };
    for (const Error& e : errors) {
        Graded r = grade({"lista_inversa", e.name, "-n", "3"}, {{e.name, e.source}});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), "Eroare de compilare"))
            << r.out;
        EXPECT_NE(r.out.find(e.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Punctaj: 0 din 100\n"), std::string::npos) << r.out;
    }
}

// Several solutions: one report each, then one summary line each.
TEST(Evaluator, SeveralSolutions) {
    Result r = evaluate(
        {"lista_inversa", MODELS + "/lista_inversa", FIXTURES + "bucla.cpp", "-n", "1", "-t", "1"});
    EXPECT_EQ(r.status, 1);
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "solutia                         punctaj OK gresit timp "
                                       "memorie executie lipsa  primul test gresit");
    const std::string n = std::to_string(tests_in(r.out));
    EXPECT_EQ(words_of(lines[lines.size() - 2]),
              (std::vector<std::string>{"lista_inversa", "100", n, "0", "0", "0", "0", "0", "-"}));
    EXPECT_EQ(
        words_of(lines[lines.size() - 1]),
        (std::vector<std::string>{"bucla.cpp", "0", "0", "0", n, "0", "0", "0", "test1", "timp"}));
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/bucla/samanta1-n1/test2/"), 1u);
}

// Solutions of the same name in several folders: each named, and kept, by the part of its path
// that tells it apart, in the order of a class list; grading one again removes its own earlier
// kept tests, and only those.
TEST(Evaluator, SolutionsKeyedByPath) {
    const Files files = {{"clasa/ion/main.cpp", fixture("cade.cpp")},
                         {"clasa/ana/main.cpp", fixture("spatii.cpp")},
                         {"clasa/maria/main.cpp", fixture("octeti.cpp")}};
    Result r = evaluate({"lista_inversa", "clasa/ion/main.cpp", "clasa/ana/main.cpp",
                         "clasa/maria/main.cpp", "-n", "1", "-t", "60"},
                        files);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u);
    const std::string n = std::to_string(tests_in(r.out));
    EXPECT_EQ(lines[lines.size() - 4], "solutia                         punctaj OK gresit timp "
                                       "memorie executie lipsa  primul test gresit");
    EXPECT_EQ(words_of(lines[lines.size() - 3]),
              (std::vector<std::string>{"ana/main.cpp", "100", n, "0", "0", "0", "0", "0", "-"}));
    EXPECT_EQ(words_of(lines[lines.size() - 2]),
              (std::vector<std::string>{"ion/main.cpp", "0", "0", "0", "0", "0", n, "0", "test1",
                                        "executie"}));
    EXPECT_EQ(words_of(lines[lines.size() - 1]),
              (std::vector<std::string>{"maria/main.cpp", "0", "0", n, "0", "0", "0", "0", "test1",
                                        "gresit"}));
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ion/main/samanta1-n1/test2/"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/maria/main/samanta1-n1/test2/"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ana/main/samanta1-n1/raport.txt"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ana/main/samanta1-n1/test1/"), 0u);
    EXPECT_NE(r.out.find("Testele gresite sunt pastrate in "
                         "evaluare/lista_inversa/maria/main/samanta1-n1/:"),
              std::string::npos);

    Files again = files;
    again["evaluare/lista_inversa/ion/main/samanta1-n1/test99/tastatura.txt"] = "vechi";
    again["evaluare/lista_inversa/ion/main/note.txt"] = "ale profesorului";
    again["evaluare/lista_inversa/ana/main/samanta1-n1/test1/tastatura.txt"] = "vechi";
    again["evaluare/lista_inversa/petru/main/samanta1-n1/test1/tastatura.txt"] = "vechi";
    Result rerun = evaluate({"lista_inversa", "clasa/ion/main.cpp", "clasa/ana/main.cpp",
                             "clasa/maria/main.cpp", "-n", "1", "-t", "60"},
                            again);
    EXPECT_EQ(rerun.files.count("evaluare/lista_inversa/ion/main/samanta1-n1/test99/"), 0u);
    EXPECT_EQ(rerun.files.count("evaluare/lista_inversa/ion/main/samanta1-n1/test1/"), 1u);
    EXPECT_EQ(rerun.files["evaluare/lista_inversa/ion/main/note.txt"], "ale profesorului");
    EXPECT_EQ(rerun.files.count("evaluare/lista_inversa/ana/main/samanta1-n1/test1/"), 0u);
    EXPECT_EQ(rerun.files["evaluare/lista_inversa/petru/main/samanta1-n1/test1/tastatura.txt"],
              "vechi");
}

// Whitespace at the end of lines and blank lines at the end are forgiven, unless --exact.
TEST(Evaluator, WhiteDiff) {
    Graded r = grade({"lista_inversa", FIXTURES + "spatii.cpp", "-n", "2", "-t", "60"});
    EXPECT_EQ(r.status, 0) << r.out;
    // Test 2 has no values: "\n" expected, " \t\r\n \n\n\t\n" received.
    EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), "OK")) << r.out;
    Graded exact =
        grade({"lista_inversa", FIXTURES + "spatii.cpp", "-n", "2", "-t", "60", "--exact"});
    EXPECT_EQ(exact.verdicts, std::vector<std::string>(tests_in(exact.out), "Raspuns gresit"))
        << exact.out;
}

// The stack limit is the memory limit, whatever the grader's shell sets as its soft limit.
TEST(Evaluator, DeepRecursion) {
    rlimit stack{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < (256u << 20))
        GTEST_SKIP() << "the hard stack limit here is " << (stack.rlim_max >> 10)
                     << " KB, below the memory limit (see StackBelowTheMemoryLimit)";
    stack.rlim_cur = 8 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
    Graded r = grade({"lista_inversa", FIXTURES + "recursiv.cpp", "-n", "3", "-t", "60"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("100000 de valori, apoi"), std::string::npos);
    EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), "OK")) << r.out;
}

// Under a hard stack limit below the memory limit, which no child may pass, the evaluator says
// so once, before it grades, and why.
TEST(Evaluator, StackBelowTheMemoryLimit) {
    Options shell;
    const std::string unisolated = isolation_problem().empty() ? "" : " --fara-izolare";
    shell.args = {"-c", "ulimit -Hs 8192 && exec " + std::string(PROGRAMS_DIR) +
                            "/evaluator lista_inversa " + MODELS + "/lista_inversa a.cpp -n 0" +
                            unisolated};
    shell.seconds = 600;
    Result r = run("/bin/sh", {{"a.cpp", read_file(FIXTURES + "in_ordine.cpp")}}, "", shell);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "evaluator: stiva unei solutii poate avea cel mult 8 MB, mai putin decat "
                     "limita de memorie de 256 MB: atat lasa limita stivei a shell-ului din care "
                     "a pornit (ulimit -Hs), pe care niciun proces nu o poate creste; o recursie "
                     "adanca primeste atunci SIGSEGV sub limita de memorie\n");
}

// The time limit counts CPU time: a solution that sleeps 1.5 s under a limit of 1 s passes; one
// that sleeps a minute still ends at the wall-clock guard (3 s), and the report says it waited;
// one that spins 1.02 s, then answers, is over the limit and shows the CPU time it used.
TEST(Evaluator, TimeIsCpuTime) {
    Graded slow = grade({"lista_inversa", FIXTURES + "asteapta.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(slow.verdicts, std::vector<std::string>(tests_in(slow.out), "OK")) << slow.out;
    Graded sleeper = grade({"lista_inversa", FIXTURES + "doarme.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(sleeper.verdicts,
              std::vector<std::string>(tests_in(sleeper.out), "Limita de timp depasita"))
        << sleeper.out;
    const std::vector<ReportRow> slept = report_rows(sleeper.out);
    ASSERT_EQ(slept.size(), tests_in(sleeper.out)) << sleeper.out;
    for (const ReportRow& row : slept)
        EXPECT_LT(row.seconds, 0.5) << sleeper.out; // of its 3 s of wall time
    const std::string note = lines_of(notes(sleeper.out, 1)).at(0);
    EXPECT_EQ(note.rfind("       a asteptat: ", 0), 0u) << sleeper.out;
    // The guard's 3 s of wall time, and more on a loaded machine, less the wait for a CPU.
    const size_t in = note.find(" s procesor in ");
    ASSERT_NE(in, std::string::npos) << sleeper.out;
    const double wall = std::strtod(note.c_str() + in + 15, nullptr);
    EXPECT_GE(wall, 3.0) << sleeper.out;
    EXPECT_LT(wall, 31.0) << sleeper.out;

    Graded spin = grade({"lista_inversa", FIXTURES + "invarte.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(spin.verdicts,
              std::vector<std::string>(tests_in(spin.out), "Limita de timp depasita"))
        << spin.out;
    const std::vector<ReportRow> spun = report_rows(spin.out);
    ASSERT_EQ(spun.size(), tests_in(spin.out)) << spin.out;
    EXPECT_GE(spun[0].seconds, 0.5) << spin.out;
    EXPECT_EQ(notes(spin.out, 1).find("a asteptat"), std::string::npos) << spin.out;
}

// Bytes that are not UTF-8 reach the report as \xHH.
TEST(Evaluator, InvalidUtf8Shown) {
    Result r = evaluate({"lista_inversa", FIXTURES + "octeti.cpp", "-n", "0", "-t", "60"});
    EXPECT_NE(r.out.find("       linia 1: asteptat \"3 2 1\", primit \"\\xFF\\xFE 1\"\n"),
              std::string::npos)
        << r.out;
}

// Where the kept tests cannot go: said before any test runs, with exit status 3.
TEST(Evaluator, KeptTestsWithNowhereToGo) {
    Result r =
        evaluate({"lista_inversa", FIXTURES + "cade.cpp", "-n", "0"}, {{"evaluare", "un fisier"}});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "evaluator: eroare interna: testele gresite nu se pot pastra in "
                     "evaluare/lista_inversa/cade/samanta1-n0: evaluare este un fisier, nu un "
                     "director\n");
}

// The descriptors a solution starts with: only its standard streams, in a sandbox or not.
TEST(Evaluator, OnlyStandardStreamsInherited) {
    for (const bool isolated : {true, false}) {
        if (isolated && !isolation_problem().empty())
            continue;
        std::vector<std::string> args = {
            "lista_inversa", FIXTURES + "descriptori.cpp", "-n", "0", "-t", "60"};
        if (!isolated)
            args.push_back("--fara-izolare");
        Result r = evaluate(args);
        EXPECT_EQ(
            r.files["evaluare/lista_inversa/descriptori/samanta1-n0/test1/primit/consola.txt"],
            "0 1 2 \n")
            << isolated;
    }
}

// The fixture's source with the name that its child gives itself made this run's own, so that
// another run of the tests on the machine cannot be taken for it: the source, and the name.
std::pair<std::string, std::string> own_child_name(const std::string& fixture,
                                                   const std::string& name) {
    char own[16];
    std::snprintf(own, sizeof own, "u%08x", static_cast<unsigned>(getpid() ^ std::time(nullptr)));
    std::string source = read_file(FIXTURES + fixture);
    const std::string named = "PR_SET_NAME, \"" + name + "\"";
    const size_t at = source.find(named);
    if (at == std::string::npos)
        ADD_FAILURE() << fixture << " does not name its child " << name;
    else
        source.replace(at, named.size(), std::string("PR_SET_NAME, \"") + own + "\"");
    return {source, own};
}

// Whether a process of that name runs.
bool running(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string seen;
        if (std::getline(comm, seen) && seen == name)
            return true;
    }
    return false;
}

// Whatever a solution leaves running, even in a session of its own, ends with its run.
TEST(Evaluator, LeavesNothingRunning) {
    for (const bool isolated : {true, false}) {
        if (isolated && !isolation_problem().empty())
            continue;
        const auto [source, child] = own_child_name("lasa_copil.cpp", "urma_copil");
        std::vector<std::string> args = {"lista_inversa", "lasa_copil.cpp", "-n", "1", "-t", "60"};
        if (!isolated)
            args.push_back("--fara-izolare");
        Graded r = grade(args, {{"lasa_copil.cpp", source}});
        EXPECT_EQ(r.verdicts, std::vector<std::string>(tests_in(r.out), "OK")) << r.out;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(running(child)) << child << (isolated ? "" : " --fara-izolare");
    }
}

// In its sandbox, a solution writes nowhere but its working directory and its own /tmp, has no
// network, and leaves nothing running.
TEST(Evaluator, IsolatedSolutionReachesNothingOutside) {
    NEEDS_BWRAP();
    const char* home = std::getenv("HOME");
    const std::string home_mark = std::string(home ? home : "/root") + "/.urma_intruziuni";
    const auto [source, child] = own_child_name("intruziuni.cpp", "urma_intruziuni");
    Result r = evaluate({"lista_inversa", "intruziuni.cpp", "-n", "0", "-t", "60"},
                        {{"intruziuni.cpp", source}});
    EXPECT_EQ(r.out.find("fara izolare"), std::string::npos) << r.out;
    EXPECT_EQ(r.files["evaluare/lista_inversa/intruziuni/samanta1-n0/test1/primit/consola.txt"],
              "acasa: nu\ntmp: da; urma_intruziuni\nretea: 0 interfete\ndescriptori: 0 1 2\n");
    EXPECT_FALSE(fs::exists(home_mark));
    EXPECT_FALSE(fs::exists("/tmp/urma_intruziuni"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(running(child)) << child;
    std::error_code ignored;
    fs::remove(home_mark, ignored);
    fs::remove("/tmp/urma_intruziuni", ignored);

    // Nor can its compilation read what the system holds outside the sandbox.
    Graded leak = grade({"lista_inversa", FIXTURES + "citeste_etc.cpp", "-n", "0"});
    EXPECT_EQ(leak.verdicts, std::vector<std::string>(tests_in(leak.out), "Eroare de compilare"))
        << leak.out;
    EXPECT_EQ(leak.out.find("root:"), std::string::npos) << leak.out;
}

// Without bwrap no solution runs: the evaluator names the package and --fara-izolare, with
// which it grades, saying so in the report.
TEST(Evaluator, WithoutBwrapRefusesToGrade) {
    const std::vector<std::string> args = {
        "lista_inversa", MODELS + "/lista_inversa", "-n", "0", "-t", "60"};
    Result refused = evaluate_as_given(args, {}, {"PATH=/nu/exista"});
    EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
    EXPECT_EQ(refused.err,
              "evaluator: solutiile nu pot rula izolate: bwrap lipseste (pachetul bubblewrap)\n"
              "(instalati pachetul bubblewrap, sau evaluati cu --fara-izolare, cu drepturile "
              "dumneavoastra)\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.files.empty());

    // A bwrap that cannot build a sandbox, as in a chroot: installing it would not help.
    std::string dir = (fs::temp_directory_path() / "bwrap-refuza-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(write_file(dir + "/bwrap",
                           "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' "
                           ">&2\nexit 1\n"));
    fs::permissions(dir + "/bwrap", fs::perms::owner_all);
    Result chroot = evaluate_as_given(args, {}, {"PATH=" + dir});
    fs::remove_all(dir);
    EXPECT_EQ(chroot.status, 2) << chroot.out << chroot.err;
    EXPECT_EQ(chroot.err,
              "evaluator: solutiile nu pot rula izolate: bwrap nu poate crea un sandbox: bwrap: No "
              "permissions to create new namespace\n(bwrap e instalat, dar nu poate crea un "
              "sandbox aici (intr-un chroot, intr-un container sau unde spatiile de nume ale "
              "utilizatorilor sunt oprite): rulati pe o masina unde poate, sau evaluati cu "
              "--fara-izolare, cu drepturile dumneavoastra)\n");

    std::vector<std::string> unisolated = args;
    unisolated.push_back("--fara-izolare");
    Result r = evaluate_as_given(unisolated, {}, {"PATH=/nu/exista"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(", " + std::to_string(tests_in(r.out)) +
                         " teste (fara izolare: ruleaza cu drepturile utilizatorului)\n"),
              std::string::npos)
        << r.out;
}

// The processes below `root`, from the parent links in /proc.
std::set<pid_t> descendants(pid_t root) {
    std::map<pid_t, pid_t> parent;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        const size_t end = text.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream fields(text.substr(end + 2));
        char state;
        long ppid;
        if (fields >> state >> ppid)
            parent[static_cast<pid_t>(std::stol(name))] = static_cast<pid_t>(ppid);
    }
    std::set<pid_t> below;
    for (const auto& [pid, up] : parent)
        for (pid_t p = up; p > 1; p = parent.count(p) ? parent[p] : 0)
            if (p == root) {
                below.insert(pid);
                break;
            }
    return below;
}

std::string comm_of(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Ctrl-C, SIGTERM or SIGHUP during a run: the solution stops with everything it started, the
// scratch directories go, the summary says the grading was interrupted, one line says so, and
// the evaluator dies by the signal.
TEST(Evaluator, InterruptedGrading) {
    struct Row {
        int signal;
        std::string name;
    };
    for (const Row& row : {Row{SIGINT, "SIGINT"}, Row{SIGTERM, "SIGTERM"}, Row{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(row.name);
        std::string pattern = (fs::temp_directory_path() / "cerc-oprire-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern;
        fs::create_directory(dir / "tmp");
        const std::string tmpdir = "TMPDIR=" + (dir / "tmp").string();
        const std::string evaluator = MODELS + "/evaluator";
        const std::string solution = FIXTURES + "bucla.cpp";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(dir.c_str()) != 0 || !freopen("out.txt", "w", stdout) ||
                !freopen("err.txt", "w", stderr))
                _exit(127);
            putenv(const_cast<char*>(tmpdir.c_str()));
            // As the harness runs it: leak checks do not work in a sandbox.
            putenv(const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"));
            execl(evaluator.c_str(), "evaluator", "lista_inversa", solution.c_str(), "-n", "0",
                  "-t", "60", isolation_problem().empty() ? nullptr : "--fara-izolare",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the solution runs: every process below the evaluator, the solution among them.
        std::set<pid_t> running;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        for (bool found = false; !found && std::chrono::steady_clock::now() < deadline;) {
            ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "it ended before the solution ran";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            running = descendants(child);
            for (pid_t pid : running)
                found = found || comm_of(pid) == "solutie";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(child, row.signal);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << "status " << status;
        EXPECT_EQ(read_file((dir / "err.txt").string()),
                  "evaluator: evaluarea a fost intrerupta (" + row.name + ")\n");
        const std::vector<std::string> out = lines_of(read_file((dir / "out.txt").string()));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), "evaluare intrerupta (" + row.name + "): 0 din 1 solutii evaluate");
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a scratch directory is left";
        EXPECT_FALSE(running.empty());
        for (pid_t pid : running)
            EXPECT_NE(comm_of(pid), "solutie") << "still running: " << pid;
        fs::remove_all(dir);
    }
}

// The same seed gives the same tests; another seed, others.
TEST(Evaluator, SeedGivesTheTests) {
    // The kept tests, each named from its set's folder down.
    auto kept = [](const std::string& seed) {
        Result r = evaluate(
            {"imagine_zone", MODELS + "/imagine_zone", "-p", "-n", "4", "-s", seed, "-t", "60"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::string set = "evaluare/imagine_zone/imagine_zone/samanta" + seed + "-n4/";
        Files tests;
        for (const auto& [name, text] : r.files)
            if (name.rfind(set + "test", 0) == 0)
                tests[name.substr(set.size())] = text;
        return tests;
    };
    const Files first = kept("7");
    EXPECT_EQ(first.count("test5/imagine.in"), 1u);
    EXPECT_EQ(kept("7"), first);
    EXPECT_NE(kept("8"), first);

    // The draws of seed 7 themselves, which no standard library may change: the corners of
    // piata's second generated test of three.
    Result set = evaluate({"piata", "--exporta", "set", "-s", "7", "-n", "3"});
    ASSERT_EQ(set.status, 0) << set.err;
    std::vector<std::string> inputs;
    for (const auto& [name, text] : set.files)
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".in") == 0)
            inputs.push_back(text);
    ASSERT_GE(inputs.size(), 3u);
    EXPECT_EQ(inputs[inputs.size() - 2], "65534\n22090 10797\n22090 47414\n");
}

// The numbers of a text, in their order.
std::vector<long long> numbers_in(const std::string& text) {
    std::istringstream in(text);
    std::vector<long long> found;
    for (long long x; in >> x;)
        found.push_back(x);
    return found;
}

// Whether a grid input (rows, columns, then the cells) holds `on` exactly where `cell` says.
bool grid_is(const std::string& input, long long on,
             const std::function<bool(int, int, int)>& cell) {
    const std::vector<long long> v = numbers_in(input);
    if (v.size() < 2 || v.size() != static_cast<size_t>(2 + v[0] * v[1]))
        return false;
    const int rows = static_cast<int>(v[0]), columns = static_cast<int>(v[1]);
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
            if ((v[2 + i * columns + j] == on) != cell(i, j, columns))
                return false;
    return true;
}

const std::string BOM = "\xEF\xBB\xBF";

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Whether `facet` is exactly `format` with its %lld filled in, for sscanf.
bool scan(const std::string& facet, const char* format, long long* a, long long* b = nullptr) {
    int length = -1;
    const std::string whole = std::string(format) + "%n";
    const int found = b ? std::sscanf(facet.c_str(), whole.c_str(), a, b, &length)
                        : std::sscanf(facet.c_str(), whole.c_str(), a, &length);
    return found == (b ? 2 : 1) && length == static_cast<int>(facet.size());
}

// Whether a byte that `first` takes is followed by one that `second` takes, somewhere.
bool adjacent(const std::string& text, const std::function<bool(char)>& first,
              const std::function<bool(char)>& second) {
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (first(text[i]) && second(text[i + 1]))
            return true;
    return false;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool lower(char c) {
    return c >= 'a' && c <= 'z';
}

bool move_letter(char c) {
    return c == 'J' || c == 'O' || c == 'S';
}

// The words of a text between its whitespace.
std::vector<std::string> tokens(const std::string& text) {
    return words_of(text, " \t\n\r\v\f");
}

// Whether `pieces` appear in the text in their order.
bool in_order(const std::string& text, const std::vector<std::string>& pieces) {
    size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos)
            return false;
        at += piece.size();
    }
    return true;
}

// The length of the strict UTF-8 sequence at text[i], or 0 when none starts there.
size_t sequence_at(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; k++)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    const unsigned char d = byte(i + 1);
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
        (c == 0xF4 && d > 0x8F))
        return 0;
    return n;
}

// The characters of a text as the statements read them: strict UTF-8 sequences, and each byte
// that starts none alone.
std::vector<std::string> characters_of(const std::string& text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::max<size_t>(1, sequence_at(text, i));
        found.push_back(text.substr(i, n));
        i += n;
    }
    return found;
}

bool valid_utf8(const std::string& text) {
    for (size_t i = 0, n; i < text.size(); i += n)
        if ((n = sequence_at(text, i)) == 0)
            return false;
    return true;
}

// Whether the text holds a character of `bytes` bytes.
bool holds_sequence_of(const std::string& text, size_t bytes) {
    for (const std::string& c : characters_of(text))
        if (c.size() == bytes)
            return true;
    return false;
}

// The characters that are not whitespace.
std::vector<std::string> visible_characters(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& c : characters_of(text))
        if (!(c.size() == 1 && white(c[0])))
            found.push_back(c);
    return found;
}

// Whether two characters that are not whitespace stand side by side somewhere.
bool glued(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (!white(text[i]) && !white(text[i + 1]) &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            return true;
    return false;
}

// The parts of a label between its commas.
std::vector<std::string> split_facets(const std::string& what) {
    std::vector<std::string> facets;
    for (size_t from = 0;;) {
        const size_t comma = what.find(", ", from);
        facets.push_back(what.substr(from, comma - from));
        if (comma == std::string::npos)
            return facets;
        from = comma + 2;
    }
}

long long lines_in(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n') +
           (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// A count as the labels write it: "un rand", "3 randuri", "20 de randuri", "nicio valoare".
bool counts(const std::string& facet, const std::string& one, const std::string& many,
            long long& n) {
    if (facet == "un " + one || facet == "o " + one || facet == "nicio " + one) {
        n = facet[0] == 'n' ? 0 : 1;
        return true;
    }
    int length = 0;
    if (facet.empty() || !digit(facet[0]) || std::sscanf(facet.c_str(), "%lld%n", &n, &length) != 1)
        return false;
    const std::string rest = facet.substr(length);
    const long long last = n % 100;
    const bool de = n >= 20 && (last == 0 || last >= 20);
    return rest == (de ? " de " : " ") + many && n != 1;
}

// The words of a sentence's first line, as fraza_cuvinte splits them.
std::vector<std::string> first_line_words(const std::string& in) {
    std::string line = in.substr(in.rfind(BOM, 0) == 0 ? 3 : 0);
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return words_of(line, " ,/");
}

// Whether a facet of a label that any exercise may use holds of the input; `known` is set when
// the facet is one of them.
bool common_facet(const std::string& facet, const std::string& in, bool& known) {
    known = true;
    long long n = 0;
    if (facet == "BOM" || facet == "BOM la inceput")
        return in.rfind(BOM, 0) == 0;
    if (facet == "BOM in text" || facet == "BOM in rand") // never at the start: no test is
        return in.find(BOM) != std::string::npos && in.rfind(BOM, 0) != 0;
    if (facet == "BOM dupa luni")
        return in.find(BOM) == 1;
    if (facet == "doi BOM la inceput")
        return in.rfind(BOM + BOM, 0) == 0;
    if (facet == "spatii albe dupa BOM")
        return in.rfind(BOM, 0) == 0 && in.size() > BOM.size() && white(in[BOM.size()]);
    if (facet == "CR LF")
        return has(in, "\r\n");
    if (facet == "CR CR LF")
        return has(in, "\r\r\n");
    if (facet == "CR")
        return has(in, "\r");
    if (facet == "CR singur" || facet == "CR in rand") {
        const std::string first = facet == "CR in rand" ? in.substr(0, in.find('\n')) : in;
        for (size_t i = 0; i + 1 < first.size(); i++)
            if (first[i] == '\r' && first[i + 1] != '\n')
                return true;
        return false;
    }
    if (facet == "CR la sfarsit")
        return !in.empty() && in.back() == '\r';
    if (facet == "fara LF" || facet == "fara sfarsit de linie")
        return !in.empty() && !has(in, "\n");
    if (facet == "tab")
        return has(in, "\t");
    if (facet == "VT")
        return has(in, "\v");
    if (facet == "FF")
        return has(in, "\f");
    if (facet == "fisier gol" || facet == "intrare goala")
        return in.empty();
    if (facet == "doar spatii albe")
        return !in.empty() && std::all_of(in.begin(), in.end(), white);
    if (facet == "semne si zerouri") {
        bool plus = false, zeros = false;
        for (const std::string& t : tokens(in)) {
            const size_t sign = t[0] == '+' || t[0] == '-';
            plus = plus || (t[0] == '+' && t.size() > 1 && digit(t[1]));
            zeros = zeros || (t.size() > sign + 1 && t[sign] == '0' && digit(t[sign + 1]));
        }
        return plus && zeros;
    }
    if (facet == "caractere de 2 pana la 4 octeti")
        return valid_utf8(in) && holds_sequence_of(in, 2) && holds_sequence_of(in, 3) &&
               holds_sequence_of(in, 4);
    if (facet == "caractere de 3 si 4 octeti")
        return valid_utf8(in) && holds_sequence_of(in, 3) && holds_sequence_of(in, 4);
    if (facet == "octeti invalizi")
        return !valid_utf8(in);
    if (facet == "surogat si peste U+10FFFF")
        return has(in, "\xED\xA0") && has(in, "\xF4\x90");
    if (facet == "secventa neterminata la sfarsit") {
        const size_t lead = in.find_last_of("\xC2\xE0\xE2\xF0");
        return !valid_utf8(in) && lead != std::string::npos && lead + 4 > in.size() &&
               valid_utf8(in.substr(0, lead));
    }
    if (facet == "un octet")
        return in.size() == 1;
    if (scan(facet, "fisier de %lld de octeti", &n))
        return static_cast<long long>(in.size()) == n;
    long long of = 0;
    if (scan(facet, "ultimul caracter de %lld octeti", &n)) {
        const std::vector<std::string> all = characters_of(in);
        return !all.empty() && static_cast<long long>(all.back().size()) == n &&
               sequence_at(all.back(), 0) == all.back().size();
    }
    if (scan(facet, "%lld din %lld octeti la sfarsit", &n, &of)) {
        // The last n bytes start a character of `of` bytes, which the text ends before.
        const size_t cut = in.size() - std::min<size_t>(in.size(), n);
        return n < of && valid_utf8(in.substr(0, cut)) &&
               sequence_at(in.substr(cut) + std::string(of - n, '\x80'), 0) ==
                   static_cast<size_t>(of);
    }
    if (scan(facet, "BOM la octetul %lld", &n))
        return in.compare(n, 3, BOM) == 0;
    if (facet == "forme supralungi")
        return has(in, "\xE0\x80") && has(in, "\xF0\x80");
    if (facet == "U+10FFFF")
        return has(in, "\xF4\x8F\xBF\xBF");
    if (facet == "BOM dupa spatii albe")
        return !in.empty() && white(in[0]) && in.find(BOM) == in.find_first_not_of(" \t\n\r\v\f");
    if (facet == "semn combinat")
        return has(in, "\xCC\x86");
    if (facet == "octetul 0")
        return has(in, std::string(1, '\0'));
    if (facet == "U+00A0")
        return has(in, "\xC2\xA0");
    long long code = 0;
    if (scan(facet, "cod %lld", &code))
        return has(in, std::string(1, static_cast<char>(code)));
    if (facet == "litere mari si mici")
        return std::any_of(in.begin(), in.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
               std::any_of(in.begin(), in.end(), lower);
    if (counts(facet, "rand", "randuri", n))
        return lines_in(in) == n;
    known = false;
    return false;
}

// Whether a facet of a label of a terrain walk holds: the numbers d inc p n m, then the moves.
bool terrain_facet(const std::string& facet, const std::string& in) {
    const std::string text = in.rfind(BOM, 0) == 0 ? in.substr(3) : in;
    const std::vector<long long> v = numbers_in(text);
    if (v.size() < 5)
        return false;
    // The moves: the letters after the fifth number, whitespace left out.
    std::string moves;
    size_t at = 0;
    for (int k = 0; k < 5; k++) {
        while (at < text.size() && white(text[at]))
            at++;
        at += at < text.size() && (text[at] == '+' || text[at] == '-');
        while (at < text.size() && digit(text[at]))
            at++;
    }
    const std::string after = text.substr(at);
    for (char c : after)
        if (!white(c))
            moves += c;
    const size_t n = static_cast<size_t>(v[3]);
    const std::string walk = moves.substr(0, n);
    const auto all = [&](long long cost) { return v[0] == cost && v[1] == cost && v[2] == cost; };
    long long a = 0, b = 0;
    if (scan(facet, "n=%lld m=%lld", &a, &b))
        return v[3] == a && v[4] == b;
    if (scan(facet, "d=%lld", &a))
        return v[0] == a;
    if (scan(facet, "p=%lld", &a))
        return v[2] == a;
    if (!facet.empty() && std::all_of(facet.begin(), facet.end(), move_letter))
        return walk == facet;
    if (facet == "fara mutari")
        return n == 0;
    if (facet == "costuri negative")
        return v[0] < 0 && v[1] < 0 && v[2] < 0;
    if (scan(facet, "costuri %lld", &a))
        return all(a);
    if (facet == "prima mutare lipita de m")
        return adjacent(text, digit, move_letter);
    if (facet == "mutari despartite") {
        const size_t first = after.find_first_of("JOS");
        return first != std::string::npos && first + 1 < after.size() && white(after[first + 1]);
    }
    if (facet == "text dupa ultima mutare")
        return moves.size() > n;
    const auto step = [&](const std::function<char(size_t)>& at) {
        for (size_t i = 0; i < n; i++)
            if (walk.size() != n || walk[i] != at(i))
                return false;
        return true;
    };
    if (facet == "urcus")
        return step([](size_t) { return 'S'; });
    if (facet == "zigzag")
        return step([](size_t i) { return i % 2 ? 'J' : 'S'; });
    return (facet == "vai" || facet == "aleator") && walk.size() == n &&
           walk.find_first_not_of("JOS") == std::string::npos;
}

bool piata_facet(const std::string& facet, const std::string& in) {
    const std::vector<long long> v = numbers_in(in.rfind(BOM, 0) == 0 ? in.substr(3) : in);
    if (v.size() < 5)
        return false;
    const bool row = v[1] == v[3], column = v[2] == v[4];
    long long n = 0;
    if (scan(facet, "n=%lld", &n))
        return v[0] == n;
    // A word after the five numbers, apart from them, as every language's usual reading takes.
    if (facet == "text dupa numere")
        return tokens(in).size() > 5 && lower(tokens(in)[5][0]);
    return facet == "o dala"              ? row && column
           : facet == "un rand de dale"   ? row
           : facet == "o coloana de dale" ? column
           : facet == "toata piata"       ? v[1] == 1 && v[2] == 1 && v[3] == v[0] && v[4] == v[0]
                                          : facet == "dreptunghi" && v[1] <= v[3] && v[2] <= v[4];
}

bool grid_facet(const std::string& exercise, const std::string& facet, const std::string& in) {
    const std::vector<long long> v = numbers_in(in.rfind(BOM, 0) == 0 ? in.substr(3) : in);
    if (v.size() < 2 || v.size() < static_cast<size_t>(2 + v[0] * v[1]))
        return false;
    const std::vector<long long> cells(v.begin() + 2, v.begin() + 2 + v[0] * v[1]);
    const long long on = exercise == "imagine_zone" ? 1 : -1;
    const auto held = [&](long long x) { return std::count(cells.begin(), cells.end(), x); };
    const auto at = [&](long long i, long long j) {
        return i >= 0 && j >= 0 && i < v[0] && j < v[1] && cells[i * v[1] + j] == on;
    };
    const auto grid = [&](const std::function<bool(int, int, int)>& cell) {
        std::string text = std::to_string(v[0]) + " " + std::to_string(v[1]);
        for (long long x : cells)
            text += " " + std::to_string(x);
        return grid_is(text, on, cell);
    };
    long long total = 0, rows = 0, columns = 0;
    for (long long x : cells)
        total += x;
    if (scan(facet, "%lld x %lld", &rows, &columns))
        return v[0] == rows && v[1] == columns;
    if (facet == "fara puncte" || facet == "fara patratele" || facet == "fara -1")
        return held(on) == 0 && (facet != "fara patratele" || cells.empty());
    if (facet == "un punct" || facet == "un -1")
        return held(on) == 1;
    if (facet == "plina" || facet == "toate -1")
        return grid([](int, int, int) { return true; });
    if (facet == "goala")
        return grid([](int, int, int) { return false; });
    if (facet == "celule izolate")
        return grid([](int i, int j, int) { return i % 2 == 0 && j % 2 == 0; });
    if (facet == "tabla de sah")
        return grid([](int i, int j, int) { return (i + j) % 2 == 0; });
    if (facet == "serpi")
        return grid([](int i, int j, int columns) {
            return i % 2 == 0 || (i % 4 == 1 ? j == columns - 1 : j == 0);
        });
    if (facet == "aleatoare")
        return true;
    if (facet == "capete de rand") {
        for (long long i = 0; i + 1 < v[0]; i++)
            if (at(i, v[1] - 1) && at(i + 1, 0) && v[1] > 2)
                return true;
        return false;
    }
    if (facet == "doar pe diagonala") {
        bool diagonal = false;
        for (long long i = 0; i < v[0]; i++)
            for (long long j = 0; j < v[1]; j++)
                if (at(i, j)) {
                    if (at(i, j + 1) || at(i + 1, j))
                        return false;
                    diagonal = diagonal || at(i + 1, j + 1) || at(i + 1, j - 1);
                }
        return diagonal;
    }
    long long background = -1;
    if (scan(facet, "fundal %lld", &background) || facet == "-1")
        return held(background) > 0;
    if (facet == "valori extreme")
        return held(2147483647) > 0 && held(-2147483648LL) > 0;
    // The total with the first -1 made 1, as when the first path starts.
    if (facet == "totalul 0")
        return total + 2 == 0;
    if (facet == "totalul peste 32 de biti")
        return total + 2 != 0 && (total + 2) % (1LL << 32) == 0;
    if (facet == "text dupa numere") // a word after the numbers read, apart from the last
        return tokens(in).size() > static_cast<size_t>(2 + v[0] * v[1]);
    return false;
}

// The values typed, as the keyboard lists read them.
bool numbers_facet(const std::string& exercise, const std::string& facet, const std::string& in) {
    const std::vector<long long> v = numbers_in(in.rfind(BOM, 0) == 0 ? in.substr(3) : in);
    long long n = 0;
    // Where the value that ends the reading is: the first one too may end it, in two exercises.
    const size_t from = exercise == "lista_inversa" || exercise == "stiva_simpla" ? 0 : 1;
    long long end = -1;
    for (size_t k = from; k < v.size() && end < 0; k++)
        if (v[k] <= 0)
            end = static_cast<long long>(k);
    const long long read = end < 0 ? static_cast<long long>(v.size()) : end;
    const auto first_digit = [](long long x) {
        while (x > 9)
            x /= 10;
        return x;
    };
    if (facet == "apoi sfarsitul intrarii")
        return end < 0;
    const std::vector<std::string> typed = tokens(in);
    long long a = 0, b = 0;
    if (facet == "se incheie cu -0")
        return std::find(typed.begin(), typed.end(), "-0") != typed.end();
    // A word after the value that ends the reading, apart from it, as every language reads it.
    if (facet == "text dupa valoarea de sfarsit")
        return end >= 0 && static_cast<size_t>(end) + 1 < typed.size() &&
               lower(typed[static_cast<size_t>(end) + 1][0]);
    if (scan(facet, "prima valoare %lld", &a) ||
        scan(facet, "prima valoare %lld incheie citirea", &a))
        return !v.empty() && v[0] == a;
    // The rules of lista_stergeri and stiva_resturi that a test is about, on the values typed.
    bool pair = false;
    for (size_t k = 0; k + 1 < v.size(); k++)
        pair = pair || (facet == "valori egale la rand" && v[k] == v[k + 1]) ||
               (facet == "resturi egale cu 1" && v[k + 1] != 0 && v[0] % v[k + 1] == 1) ||
               (facet == "valori de o cifra si de doua" && v[k] > 9 && v[k + 1] <= 9);
    if (facet == "valori egale la rand" || facet == "resturi egale cu 1" ||
        facet == "valori de o cifra si de doua")
        return pair;
    if (facet == "ultimul element sters") // the first typed is the list's last
        return v.size() >= 2 && first_digit(v[0]) == v[1] % 10;
    if (facet == "stearsa") // a first 0, after a value that ends in 0
        return v.size() >= 2 && v[0] == 0 && v[1] % 10 == 0;
    if (scan(facet, "apoi %lld", &a))
        return end >= 0 && end + 1 == static_cast<long long>(v.size()) && v.back() == a;
    if (counts(facet, "valoare", "valori", n))
        return read == n;
    if (scan(facet, "%lld de valori de 10 cifre", &a))
        return read == a && std::all_of(v.begin(), v.begin() + read,
                                        [](long long x) { return x >= 1000000000; });
    // Values that the label names, in their order: the first ones typed, or at least present.
    if (scan(facet, "%lld urmat de %lld", &a, &b))
        return v.size() >= 2 && v[0] == a && v[1] == b;
    if (scan(facet, "se incheie cu %lld", &a))
        return !v.empty() && v.back() == a;
    const auto present = [&](long long x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    if (scan(facet, "%lld si %lld", &a, &b))
        return present(a) && present(b);
    if (scan(facet, "%lld", &a))
        return present(a);
    return false;
}

// The facets of the text programs' labels.
bool text_facet(const std::string& exercise, const std::string& facet, const std::string& in) {
    long long n = 0;
    const auto seen = [&] { return visible_characters(in.rfind(BOM, 0) == 0 ? in.substr(3) : in); };
    if (exercise == "fraza_cuvinte") {
        const std::vector<std::string> words = first_line_words(in);
        std::set<std::string> distinct(words.begin(), words.end());
        if (counts(facet, "cuvant", "cuvinte", n))
            return static_cast<long long>(words.size()) == n;
        if (facet == "fara repetitii")
            return distinct.size() == words.size();
        if (facet == "toate la fel")
            return distinct.size() == 1 && words.size() > 1;
        if (facet == "repetitii vecine")
            return std::adjacent_find(words.begin(), words.end()) != words.end();
        if (facet == "repetitii")
            return distinct.size() < words.size() &&
                   std::adjacent_find(words.begin(), words.end()) == words.end();
        if (facet == "primul rand gol")
            return !in.empty() && in[0] == '\n';
        if (facet == "doar separatori")
            return words.empty() && in[0] != '\n';
        if (facet == "tab")
            return has(in.substr(0, in.find('\n')), "\t");
    }
    if (exercise == "majuscule") {
        const std::string line = in.substr(0, in.find('\n'));
        std::string letters = line;
        for (char& c : letters)
            if (!lower(c) && !(c >= 'A' && c <= 'Z'))
                c = ' ';
        const std::vector<std::string> latin = words_of(letters);
        if (counts(facet, "octet", "octeti", n))
            return static_cast<long long>(line.size()) == n;
        if (facet == "rand gol")
            return line.empty() && in.size() > 1;
        if (facet == "doar separatori")
            return !line.empty() && latin.empty();
        if (facet == "litere mari la inceput")
            return std::any_of(latin.begin(), latin.end(), [](const std::string& w) {
                return std::isupper(static_cast<unsigned char>(w[0]));
            });
        if (facet == "capetele alfabetului si vecinii lor")
            return in_order(line, {"a", "z", "A", "Z", "`", "{", "@", "["});
        if (scan(facet, "un cuvant de %lld de litere", &n))
            return latin.size() == 1 && static_cast<long long>(latin[0].size()) == n;
        if (scan(facet, "%lld de cuvinte de o litera", &n))
            return static_cast<long long>(latin.size()) == n &&
                   std::all_of(latin.begin(), latin.end(),
                               [](const std::string& w) { return w.size() == 1; });
    }
    if (exercise == "zile") {
        const std::vector<std::string> typed = seen();
        if (facet == "caractere la fel")
            return typed.size() >= 5 &&
                   std::all_of(typed.begin(), typed.begin() + 5,
                               [&](const std::string& c) { return c == typed[0]; });
        if (facet == "cifre si semne")
            return std::any_of(in.begin(), in.end(), digit) &&
                   in.find_first_of("+=") != std::string::npos;
        if (facet == "text dupa al cincilea caracter")
            return typed.size() > 5;
        if (facet == "cinci caractere")
            return typed.size() == 5;
        const long long breaks = std::count(in.begin(), in.end(), '\n');
        if (facet == "un rand")
            return breaks == 1 && !has(in, " ");
        if (facet == "cate unul pe rand")
            return breaks == 5 + 1 && !has(in, " ");
        if (facet == "cu spatii")
            return breaks == 1 && std::count(in.begin(), in.end(), ' ') == 10;
    }
    if (exercise == "cuvant_st_dr") {
        const std::vector<std::string> all = words_of(in, " \t\r\n\v\f");
        const size_t start = in.find_first_not_of(" \t\r\n\v\f");
        const size_t end = in.find_first_of(" \t\r\n\v\f", start);
        const std::string rest = end == std::string::npos ? "" : in.substr(end + 1);
        if (facet == "un cuvant")
            return all.size() == 1;
        if (facet == "spatii albe la inceput")
            return !in.empty() && white(in[0]);
        if (facet == "sarit un spatiu alb")
            return rest.size() >= 3 && !white(rest[0]) && rest[1] == ' ' && !white(rest[2]);
        if (facet == "litere lipite")
            return rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz") >= 4;
        if (scan(facet, "primul cuvant de %lld de litere", &n))
            return !all.empty() && static_cast<long long>(all[0].size()) == n;
        if (counts(facet, "caracter", "caractere", n))
            return static_cast<long long>(visible_characters(rest).size()) == n;
        if (facet == "despartite" || facet == "lipite")
            return glued(rest) == (facet == "lipite");
    }
    const std::vector<std::string> all = seen();
    if (counts(facet, "caracter", "caractere", n))
        return static_cast<long long>(all.size()) == n;
    if (facet == "toate la fel")
        return !all.empty() && std::all_of(all.begin(), all.end(),
                                           [&](const std::string& c) { return c == all[0]; });
    return false;
}

// Whether the input of a test has the shape that each facet of its label names (the label's
// parts between commas); a facet that no rule here knows does not hold.
bool has_its_shape(const std::string& exercise, const std::string& what, const std::string& in) {
    for (const std::string& facet : split_facets(what)) {
        bool known = false;
        const bool common = common_facet(facet, in, known);
        const bool numbers = exercise.rfind("stiva_", 0) == 0 || exercise.rfind("lista_", 0) == 0;
        const bool holds = known ? common
                           : exercise == "lemmings_table" || exercise == "lemmings"
                               ? terrain_facet(facet, in)
                           : exercise == "piata" ? piata_facet(facet, in)
                           : exercise == "imagine_zone" || exercise == "ciocolata_drum"
                               ? grid_facet(exercise, facet, in)
                           : numbers ? numbers_facet(exercise, facet, in)
                                     : text_facet(exercise, facet, in);
        if (!holds) {
            ADD_FAILURE() << exercise << ": \"" << facet << "\" of \"" << what << "\"";
            return false;
        }
    }
    return true;
}

// A test of a grading as the model graded against itself with every test kept shows it: what
// the report says it is, and its input (the task file, or what is typed).
struct Listed {
    std::string what, input;
};

std::vector<Listed> listed_tests(const std::string& exercise,
                                 const std::vector<std::string>& options) {
    std::vector<std::string> args = {exercise, MODELS + "/" + exercise, "-p", "-t", "60"};
    args.insert(args.end(), options.begin(), options.end());
    Result r = evaluate(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::string input = "tastatura.txt";
    for (const Program& p : programs())
        if (p.name == exercise && !p.input.empty())
            input = p.input;
    // The kept tests' folder is named by the seed and the number of generated tests.
    std::string seed = "1", generated = "20";
    for (size_t k = 0; k + 1 < options.size(); k++)
        if (options[k] == "-s" || options[k] == "-n")
            (options[k] == "-s" ? seed : generated) = options[k + 1];
    const std::string kept =
        "evaluare/" + exercise + "/" + exercise + "/samanta" + seed + "-n" + generated + "/test";
    std::vector<Listed> found;
    for (const ReportRow& row : report_rows(r.out)) {
        const std::string& line = row.what_and_verdict;
        found.push_back({line.substr(0, line.find_last_not_of(' ', line.rfind(" OK")) + 1),
                         r.files[kept + std::to_string(row.test) + "/" + input]});
    }
    return found;
}

// Every example folder of a statement is a test, in order, first; then come the boundary tests,
// each in the shape that its label names, and -n counts only the generated ones after them.
TEST(Evaluator, ExamplesAndBoundaryTests) {
    for (const char* exercise : EXERCISES) {
        SCOPED_TRACE(exercise);
        const std::vector<Listed> tests = listed_tests(exercise, {"-n", "0"});
        const std::vector<std::string> folders = example_folders(exercise);
        ASSERT_GT(tests.size(), folders.size() + 4);
        for (size_t k = 0; k < folders.size(); k++) {
            EXPECT_EQ(tests[k].what, k == 0 ? "exemplul din examples/" + std::string(exercise)
                                            : "exemplul " + std::to_string(k + 1));
            std::string given;
            for (const auto& entry : fs::directory_iterator(folders[k]))
                if (entry.path().extension() == ".in" || entry.path().filename() == "tastatura.txt")
                    given = read_file(entry.path().string());
            EXPECT_EQ(tests[k].input, given) << folders[k];
        }
        std::set<std::string> labels;
        for (size_t k = folders.size(); k < tests.size(); k++) {
            EXPECT_TRUE(has_its_shape(exercise, tests[k].what, tests[k].input))
                << "test" << k + 1 << " " << tests[k].what;
            EXPECT_TRUE(labels.insert(tests[k].what).second) << "two tests " << tests[k].what;
        }
    }
    EXPECT_EQ(listed_tests("lista_inversa", {"-n", "3"}).size(),
              listed_tests("lista_inversa", {"-n", "0"}).size() + 3);
}

// Each generated test is in the shape that its line in the report names, and the tests take the
// shapes in turn: the descriptions of a seed's generated tests, then each input checked against
// its own.
TEST(Evaluator, GeneratedTestsHaveTheirShapes) {
    struct Row {
        std::string exercise;
        std::vector<std::string> what;
    };
    const std::vector<Row> rows = {
        {"piata",
         {"n=1, o dala", "n=361, un rand de dale", "n=65534, o coloana de dale",
          "n=11863282, dreptunghi", "n=2147483647, toata piata"}},
        {"imagine_zone",
         {"1 x 1, plina", "3 x 3, goala", "8 x 2, serpi", "21 x 14, celule izolate",
          "49 x 49, aleatoare"}},
        {"lemmings_table",
         {"n=1 m=0, urcus", "n=28 m=6, zigzag", "n=446 m=53, vai", "n=6686 m=404, aleator",
          "n=100000 m=3000, urcus"}},
        {"zile",
         {"cinci caractere, un rand", "cinci caractere, cate unul pe rand",
          "cinci caractere, cu spatii", "cinci caractere, un rand",
          "cinci caractere, cate unul pe rand"}},
        {"fraza_cuvinte",
         {"un cuvant, fara repetitii", "19 cuvinte, repetitii vecine",
          "199 de cuvinte, repetitii vecine", "1999 de cuvinte, fara repetitii",
          "20000 de cuvinte, repetitii vecine"}},
        {"fraza_litere",
         {"un caracter, un rand", "52 de caractere, un rand", "1413 caractere, 26 de randuri",
          "37605 caractere, 492 de randuri", "1000000 de caractere, 12612 randuri"}},
        {"cuvant_st_dr",
         {"un caracter, despartite, un rand", "52 de caractere, lipite, 2 randuri",
          "1413 caractere, despartite", "37605 caractere, lipite",
          "1000000 de caractere, despartite"}},
        {"cuvant_lista",
         {"un caracter, un rand", "52 de caractere, 2 randuri", "1413 caractere, 148 de randuri",
          "37605 caractere, 486 de randuri", "1000000 de caractere"}},
        {"majuscule",
         {"2 octeti, un rand", "27 de octeti, un rand", "445 de octeti, un rand",
          "6684 de octeti, un rand", "100000 de octeti, un rand"}},
        {"stiva_resturi",
         {"o valoare, apoi -97", "8 valori, apoi -58", "43 de valori, apoi -82",
          "210 valori, apoi -62", "1000 de valori, apoi 0"}},
        {"stiva_simpla",
         {"o valoare, apoi -78", "28 de valori, apoi -42", "446 de valori, apoi 0",
          "prima valoare -68 incheie citirea", "100000 de valori, apoi -18"}},
        {"lista_stergeri",
         {"o valoare, apoi -97", "28 de valori, apoi -93", "446 de valori, apoi 0",
          "6686 de valori, apoi 0", "100000 de valori, apoi 0"}},
        {"lista_inversa",
         {"nicio valoare, apoi -73", "28 de valori, apoi 0", "446 de valori, apoi 0",
          "6686 de valori, apoi -100", "100000 de valori, apoi 0"}},
        {"ciocolata_drum",
         {"1 x 1, plina", "2 x 1, goala", "5 x 2, serpi", "10 x 8, celule izolate",
          "20 x 20, aleatoare"}},
        {"lemmings",
         {"n=1 m=0, urcus", "n=28 m=6, zigzag", "n=446 m=2000000000, vai", "n=6686 m=404, aleator",
          "n=100000 m=3000, urcus"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exercise);
        std::vector<Listed> tests = listed_tests(row.exercise, {"-n", "5", "-s", "1"});
        ASSERT_GE(tests.size(), 5u);
        tests.erase(tests.begin(), tests.end() - 5);
        std::vector<std::string> what;
        for (const Listed& t : tests) {
            what.push_back(t.what);
            EXPECT_TRUE(has_its_shape(row.exercise, t.what, t.input)) << t.what << "\n" << t.input;
        }
        EXPECT_EQ(what, row.what);
    }
}

// Under a failing verdict the report shows what the student needs to see the case: the bytes
// around the first difference, the first line of standard error, the files left instead of the
// output file, and the input when it is small. Each row grades the example alone.
TEST(Evaluator, ReportShowsTheCase) {
    struct Row {
        std::string exercise, solution, notes;
    };
    const std::string stiva_typed =
        "       intrarea tastata:\n         12\n         5\n         -3\n";
    const std::string lista_typed = "       intrarea tastata:\n         1 2 3 0\n";
    const std::string image = "       intrarea imagine.in:\n         4 5\n         1 1 0 0 1\n"
                              "         0 1 0 1 0\n         0 0 0 0 0\n         1 2 1 0 1\n";
    const std::vector<Row> rows = {
        // Far into a long line: the common start is left out.
        {"stiva_simpla", "fara_ultimul.cpp",
         "       linia 1, coloana 53: asteptat ...\"un elementbaga un element125-3\", primit "
         "...\"un elementbaga un element125\"\n" +
             stiva_typed},
        // In the middle: cut on both sides.
        {"stiva_simpla", "prompt_gresit.cpp",
         "       linia 1, coloana 32: asteptat ...\"ga un elementbaga un element12\"..., primit "
         "...\"ga un elemnetbaga un elemnet12\"...\n" +
             stiva_typed},
        // Short lines are shown whole, with no column.
        {"lista_inversa", "in_ordine.cpp",
         "       linia 1: asteptat \"3 2 1\", primit \"1 2 3\"\n" + lista_typed},
        // Near the end of a line just over the cut.
        {"zile", "litere_la_rand.cpp",
         "       linia 1, coloana 29: asteptat ...\"artimiercurijoivineria a a a a\", primit "
         "...\"artimiercurijoivineria b c d e\"\n"
         "       intrarea tastata:\n         a\n         b\n         c\n         d\n         e\n"},
        {"lista_inversa", "renunta.cpp",
         "       prima linie din stderr: \"nu pot citi numerele\"\n" + lista_typed},
        {"lista_inversa", "cade.cpp", lista_typed}, // nothing on stderr
        {"imagine_zone", "alt_nume.cpp",
         "       se astepta imagine.out; solutia a lasat: imagine.txt; a scris si pe ecran\n" +
             image},
        {"imagine_zone", "fara_fisier.cpp",
         "       se astepta imagine.out; solutia nu a lasat niciun fisier\n" + image},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.solution);
        Result r = evaluate({row.exercise, FIXTURES + row.solution, "-n", "0", "-t", "60"});
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(notes(r.out, 1), row.notes) << r.out;
    }
}

// Outputs cut into lines as the default comparison sees them: the whitespace at the end of a line
// and the empty lines at the end do not count.
std::vector<std::string> compared_lines(const std::string& text) {
    std::vector<std::string> result = lines_of(text);
    for (std::string& line : result)
        line.erase(line.find_last_not_of(" \t\r\f\v") + 1);
    while (!result.empty() && result.back().empty())
        result.pop_back();
    return result;
}

// A line's UTF-8 characters: each starts at a byte that is not a continuation byte.
std::vector<std::string> utf8_characters(const std::string& line) {
    std::vector<std::string> result;
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80 || result.empty())
            result.emplace_back(1, static_cast<char>(c));
        else
            result.back() += static_cast<char>(c);
    return result;
}

// A text as the report shows it: a control character as ^I (tab), ^M (CR), ..., a byte that is
// not UTF-8 as \xHH.
std::string shown_text(const std::string& text) {
    std::string shown;
    for (const std::string& c : characters_of(text)) {
        const unsigned char byte = static_cast<unsigned char>(c[0]);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        shown += c.size() == 1 && (byte < 32 || byte == 127)
                     ? "^" + std::string(1, static_cast<char>((byte + 64) % 128))
                 : c.size() == 1 && byte >= 128 ? std::string(hex)
                                                : c;
    }
    return shown;
}

// What the report must say under a wrong answer, found from the kept outputs: the first line that
// differs, and for a line over 30 characters the column of the first character that differs
// and the 30 characters of each side from 10 before it (or fewer, so as to reach the end of the
// longer line).
std::string expected_difference(const std::string& expected, const std::string& received) {
    const auto a = compared_lines(expected), b = compared_lines(received);
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        k++;
    const auto x = k < a.size() ? utf8_characters(a[k]) : std::vector<std::string>{};
    const auto y = k < b.size() ? utf8_characters(b[k]) : std::vector<std::string>{};
    std::string text = "       linia " + std::to_string(k + 1);
    size_t from = 0;
    const size_t longest = std::max(x.size(), y.size());
    if (longest > 30) {
        size_t c = 0;
        while (c < x.size() && c < y.size() && x[c] == y[c])
            c++;
        from = std::min(c < 10 ? 0 : c - 10, longest - 30);
        if (k < a.size() && k < b.size())
            text += ", coloana " + std::to_string(c + 1);
    }
    auto side = [from](bool present, const std::vector<std::string>& chars) {
        if (!present)
            return std::string("(nimic)");
        std::string part;
        for (size_t i = from; i < chars.size() && i < from + 30; i++)
            part += chars[i];
        return (from > 0 ? "...\"" : "\"") + shown_text(part) +
               (chars.size() > from + 30 ? "\"..." : "\"");
    };
    return text + ": asteptat " + side(k < a.size(), x) + ", primit " + side(k < b.size(), y) +
           "\n";
}

// An input shown whole when it has at most 10 lines and 400 bytes, as the report shows text.
std::string expected_input(const std::string& title, const std::string& text) {
    const auto lines = lines_of(text);
    if (lines.size() > 10 || text.size() > 400)
        return "";
    if (text.empty() && title == "tastata") // nothing typed; an empty file is named
        return "";
    std::string shown = "       intrarea " + title + ":\n";
    for (const std::string& line : lines)
        shown += "         " + shown_text(line) + "\n";
    return shown;
}

// Generated tests of every size: the notes under each failing verdict, checked against the kept
// files.
TEST(Evaluator, ReportedCasesMatchTheKeptFiles) {
    struct Row {
        std::string exercise, solution, tests;
        std::string input; // the task file, or "" for typed input
    };
    const std::vector<Row> rows = {
        {"stiva_simpla", "fara_ultimul.cpp", "12", ""},
        {"stiva_simpla", "prompt_gresit.cpp", "6", ""},
        {"stiva_simpla", "fara_mesaje.cpp", "6", ""}, // a short line against a long one
        {"lista_inversa", "in_ordine.cpp", "12", ""},
        {"zile", "litere_la_rand.cpp", "12", ""},  // letters of two bytes before the difference
        {"majuscule", "fara_fisier.cpp", "8", ""}, // tabs in the input
        {"fraza_cuvinte", "fara_fisier.cpp", "12", "fraza.in"}, // two lines, many bytes
        // Many short lines: with 12 and 18 tests, grids of 11 lines and of 10.
        {"imagine_zone", "fara_fisier.cpp", "12", "imagine.in"},
        {"imagine_zone", "fara_fisier.cpp", "18", "imagine.in"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.solution);
        Result r = evaluate({row.exercise, FIXTURES + row.solution, "-n", row.tests, "-t", "60"});
        const int total = static_cast<int>(tests_in(r.out));
        int wrong = 0;
        for (int k = 1; k <= total; k++) {
            const std::string kept = "evaluare/" + row.exercise + "/" +
                                     fs::path(row.solution).stem().string() + "/samanta1-n" +
                                     row.tests + "/test" + std::to_string(k) + "/";
            if (!r.files.count(kept))
                continue; // passed
            wrong++;
            const std::string verdict =
                row.exercise == "imagine_zone"
                    ? "       se astepta imagine.out; solutia nu a lasat niciun fisier\n"
                    : expected_difference(r.files[kept + "asteptat/consola.txt"],
                                          r.files[kept + "primit/consola.txt"]);
            const std::string input =
                row.input.empty() ? expected_input("tastata", r.files[kept + "tastatura.txt"])
                                  : expected_input(row.input, r.files[kept + row.input]);
            // A kept output cut at 1 MB is said under the verdict too.
            std::string cuts;
            for (const std::string& line : lines_of(r.files[kept + "primit/taiate.txt"]))
                cuts += "       " + line + "\n";
            const std::string said = notes(r.out, k), after = input + cuts;
            if (cuts.empty())
                EXPECT_EQ(said, verdict + after) << "test" << k << "\n" << r.out;
            else // the first difference may lie past the part kept
                EXPECT_TRUE(said.size() > after.size() &&
                            said.compare(said.size() - after.size(), after.size(), after) == 0)
                    << "test" << k << "\n"
                    << r.out;
        }
        EXPECT_GE(wrong, total / 2) << r.out;
    }
}

// --enunt prints the exercise's statement as it is in its folder, then, after a blank line, the
// common rules beside the folders; every report names the statement.
TEST(Evaluator, Statement) {
    const std::string rules = read_file(std::string(SOURCE_DIR) + "/examples/reguli.md");
    ASSERT_FALSE(rules.empty());
    for (const char* exercise : EXERCISES) {
        SCOPED_TRACE(exercise);
        const std::string file = std::string(SOURCE_DIR) + "/examples/" + exercise + "/enunt.md";
        const std::string statement = read_file(file);
        ASSERT_FALSE(statement.empty());
        Result r = evaluate({exercise, "--enunt"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, statement + "\n" + rules);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.files.empty());
    }
    Result r = evaluate({"lista_inversa", MODELS + "/lista_inversa", "-n", "0", "-t", "60"});
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1], "Solutia " + MODELS + "/lista_inversa, exercitiul lista_inversa, " +
                            std::to_string(tests_in(r.out)) + " teste" + unisolated_mark());
    EXPECT_EQ(lines[2], "Enuntul: " + std::string(SOURCE_DIR) +
                            "/examples/lista_inversa/enunt.md (il afiseaza: evaluator "
                            "lista_inversa --enunt)");
}

TEST(Evaluator, UsageErrors) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Row> rows = {
        {{"piatra", MODELS + "/piata"},
         "exercitiu necunoscut \"piatra\" (si nici directorul unei probleme)"},
        {{"piata", "nu_exista.cpp"}, "nu exista solutia \"nu_exista.cpp\""},
        {{"piata"}, "lipseste exercitiul sau solutia"},
        {{"piata", MODELS + "/piata", "--teste", "x"}, "--teste cere un numar intre 0 si 1000"},
        {{"piata", MODELS + "/piata", "--fara"}, "optiune necunoscuta \"--fara\""},
        {{"piata", MODELS + "/piata", "--enunt"}, "--enunt cere doar exercitiul, fara solutie"},
        {{"--enunt"}, "lipseste exercitiul sau solutia"},
        {{"piatra", "--enunt"},
         "exercitiu necunoscut \"piatra\" (si nici directorul unei probleme)"},
    };
    for (const Row& row : rows) {
        Result r = evaluate(row.args);
        EXPECT_EQ(r.status, 2) << row.message;
        EXPECT_EQ(r.err, "evaluator: " + row.message + "\n(evaluator --help arata utilizarea)\n");
        EXPECT_EQ(r.out, "");
    }
    Result help = evaluate({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Utilizare: evaluator EXERCITIU SOLUTIE...", 0), 0u);
    EXPECT_NE(help.out.find("\n      sau: evaluator EXERCITIU --enunt\n"), std::string::npos);
}

} // namespace
