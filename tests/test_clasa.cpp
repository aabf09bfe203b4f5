// Grading a class: the summary, the CSV and the page, test sets on disk, the installed evaluator.
#include "harness.h"
#include "report_lines.h"

#include "fisiere.h"
#include "izolare.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";

// In a sandbox, or without one where this machine has none.
Result evaluate(const std::vector<std::string>& args, const Files& files = {},
                const std::string& program = "evaluator") {
    Options options;
    options.args = args;
    if (!isolation_problem().empty())
        options.args.push_back("--fara-izolare");
    options.seconds = 600;
    return run(program, files, "", options);
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        found++;
    return found;
}

// A class of lista_inversa: right, right on short lists only, endless, not compiling, crashing.
Files a_class() {
    return {{"clasa/", ""},
            {"clasa/ana.cpp", read_file(std::string(SOURCE_DIR) + "/src/lista_inversa/main.cpp")},
            {"clasa/ion.cpp", read_file(FIXTURES + "primele_1000.cpp")},
            {"clasa/dan, \"bucla\".cpp", read_file(FIXTURES + "bucla.cpp")},
            {"clasa/eva.cpp", read_file(FIXTURES + "nu_compileaza.cpp")},
            {"clasa/ioana.cpp", read_file(FIXTURES + "cade.cpp")}};
}

// A name with a comma and quotes, as the CSV has to quote it.
const std::vector<std::string> CLASS = {"clasa/ana.cpp", "clasa/dan, \"bucla\".cpp",
                                        "clasa/eva.cpp", "clasa/ioana.cpp", "clasa/ion.cpp"};

// The two examples and the 11 boundary tests, then three generated tests of 0, 446 and 100000
// values: only test 13, of 100000 values, and the last are longer than the 1000 values that
// ion.cpp keeps.
std::vector<std::string> class_args(std::vector<std::string> more) {
    std::vector<std::string> args = {"lista_inversa"};
    args.insert(args.end(), CLASS.begin(), CLASS.end());
    for (const char* option : {"-s", "5", "-n", "3", "-t", "1"})
        args.push_back(option);
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const int TESTS = 16;

// A CSV line: the solution, its score, then `verdict` on every test but those of `other`.
std::string csv_line(const std::string& solution, int score, const std::string& verdict,
                     const std::set<int>& other = {}, const std::string& instead = "") {
    std::string line = solution + "," + std::to_string(score);
    for (int k = 1; k <= TESTS; k++)
        line += "," + (other.count(k) ? instead : verdict);
    return line + "\n";
}

std::string csv() {
    std::string header = "solutia,punctaj";
    for (int k = 1; k <= TESTS; k++)
        header += ",test" + std::to_string(k);
    return header + "\n" + csv_line("clasa/ana.cpp", 100, "OK") +
           csv_line("\"clasa/dan, \"\"bucla\"\".cpp\"", 0, "Limita de timp depasita") +
           csv_line("clasa/eva.cpp", 0, "Eroare de compilare") +
           csv_line("clasa/ioana.cpp", 0, "Eroare la executie (SIGSEGV)") +
           csv_line("clasa/ion.cpp", 87, "OK", {13, 16}, "Raspuns gresit");
}

const std::vector<std::string> SUMMARY = {
    "solutia                         punctaj OK gresit timp memorie executie lipsa  primul test "
    "gresit",
    "ana.cpp                             100 16      0    0       0        0     0  -",
    "dan, \"bucla\".cpp                      0  0      0   16       0        0     0  test1 timp",
    "eva.cpp                               0  -      -    -       -        -     -  compilare",
    "ioana.cpp                             0  0      0    0       0       16     0  test1 executie",
    "ion.cpp                              87 14      2    0       0        0     0  test13 gresit",
};

std::vector<std::string> summary(const std::string& out) {
    const auto lines = lines_of(out);
    return lines.size() < SUMMARY.size()
               ? lines
               : std::vector<std::string>(lines.end() - SUMMARY.size(), lines.end());
}

// The summary counts each kind of verdict; the CSV holds every verdict of every solution; the
// page holds every row and cell, the differences and the small inputs, and nothing it loads.
TEST(Clasa, SummaryCsvAndPage) {
    Result r = evaluate(class_args({"--csv", "note.csv", "--raport", "clasa.html"}), a_class());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(summary(r.out), SUMMARY) << r.out;
    EXPECT_EQ(r.files["note.csv"], csv());

    const std::string page = r.files["clasa.html"];
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<tr><td>Samanta</td><td>5</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td>Limita de timp</td><td>1 s de procesor pe test</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Izolare</td>"), std::string::npos);
    for (const char* row : {">clasa/ana.cpp</td><td class=\"punctaj\">100</td>",
                            ">clasa/dan, &quot;bucla&quot;.cpp</td><td class=\"punctaj\">0</td>",
                            ">clasa/eva.cpp</td><td class=\"punctaj\">0</td>",
                            ">clasa/ioana.cpp</td><td class=\"punctaj\">0</td>",
                            ">clasa/ion.cpp</td><td class=\"punctaj\">87</td>"})
        EXPECT_EQ(count(page, row), 1u) << row;
    // A cell per test of each solution that compiled, each with its verdict, time and memory.
    const size_t tests = TESTS;
    EXPECT_EQ(count(page, " title=\"test "), 4 * tests);
    EXPECT_EQ(count(page, "title=\"test 13: Raspuns gresit\ntimp "), 1u);
    EXPECT_EQ(count(page, "title=\"test 16: Raspuns gresit\ntimp "), 1u);
    EXPECT_EQ(count(page, ": Limita de timp depasita\ntimp "), tests);
    EXPECT_EQ(count(page, ": Eroare la executie (SIGSEGV)\ntimp "), tests);
    EXPECT_EQ(count(page, ": OK\ntimp "), 2 * tests - 2);
    EXPECT_EQ(count(page, " (limita 1.00 s)\nmemorie "), 4 * tests);
    EXPECT_EQ(count(page, "\">RG</a></td>"), 2u);
    EXPECT_EQ(count(page, "\">LT</a></td>"), tests);
    EXPECT_EQ(count(page, "\">EE</a></td>"), tests);
    EXPECT_EQ(count(page, "\">OK</td>"), 2 * tests - 2);
    EXPECT_EQ(count(page, "<td colspan=\"16\""), 1u);
    // Below: the first difference, the small input, the compiler's message.
    EXPECT_NE(
        page.find("<p>linia 1, coloana 1: asteptat &quot;2096205612 2012376712 12634883&quot;..., "
                  "primit &quot;1402095986 658932921 101438421&quot;...</p>"),
        std::string::npos);
    EXPECT_NE(
        page.find("<p>linia 1, coloana 2: asteptat &quot;2047484647 2047485647 20474866&quot;..., "
                  "primit &quot;2146484647 2146485647 21464866&quot;...</p>"),
        std::string::npos);
    EXPECT_NE(
        page.find("<p><b>test 1</b> (exemplul din examples/lista_inversa): Eroare la "
                  "executie (SIGSEGV)</p>\n<p>Intrarea (tastatura):</p>\n<pre>1 2 3 0\n</pre>"),
        std::string::npos);
    EXPECT_NE(page.find("nedeclarat"), std::string::npos);
    // ion.cpp fails only on 100000 values: too large to show.
    ASSERT_NE(page.find("id=\"s5t13\""), std::string::npos);
    ASSERT_NE(page.find("id=\"s5t16\""), std::string::npos);
    EXPECT_EQ(page.find("<pre>", page.find("id=\"s5t13\"")), std::string::npos);
    for (const char* outside : {"<script", "src=", "<link", "href=\"h", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

// A set exported without any solution, graded back: the same verdicts as the same seed gives.
TEST(Clasa, ExportedSetGradesTheSame) {
    Result exported = evaluate({"lista_inversa", "--exporta", "set", "-s", "5", "-n", "3"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "16 teste scrise in set/\n");
    Files set;
    for (const auto& [name, text] : exported.files)
        if (name.rfind("set/", 0) == 0)
            set[name] = text;
    EXPECT_EQ(set.size(), 2u * TESTS + 2) << "set/, each test's two files, README.txt";
    EXPECT_EQ(set["set/01-lista_inversa.in"], "1 2 3 0\n");
    EXPECT_EQ(set["set/01-lista_inversa.ok"], "3 2 1 \n");
    EXPECT_EQ(set["set/02-lista_inversa.in"], "0 5 6\n");
    EXPECT_EQ(count(set["set/16-lista_inversa.in"], " ") +
                  count(set["set/16-lista_inversa.in"], "\n"),
              100001u);
    EXPECT_EQ(set["set/README.txt"],
              "Teste pentru exercitiul lista_inversa\n"
              "Samanta 5, 16 teste: 2 exemple, 11 teste la limite si 3 generate (evaluator "
              "lista_inversa --exporta DIR -s 5 -n 3).\n"
              "Programul citeste de la tastatura (intrarea standard) si scrie pe ecran (iesirea "
              "standard).\n"
              "Testul NN are intrarea in NN-lista_inversa.in si raspunsul asteptat in "
              "NN-lista_inversa.ok.\n"
              "Limita de timp: 1.0 s de procesor pe test. Limita de memorie: 256 MB.\n"
              "Comparare: spatiile de la capat de rand si lipsa ultimului sfarsit de linie sunt "
              "iertate.\n");

    Files with_set = a_class();
    with_set.insert(set.begin(), set.end());
    std::vector<std::string> args = {"lista_inversa"};
    args.insert(args.end(), CLASS.begin(), CLASS.end());
    for (const char* option : {"--din", "set", "-t", "1", "--csv", "note.csv"})
        args.push_back(option);
    Result back = evaluate(args, with_set);
    EXPECT_EQ(back.status, 1) << back.err;
    EXPECT_EQ(summary(back.out), SUMMARY) << back.out;
    EXPECT_EQ(back.files["note.csv"], csv());
}

// A set written by hand: its own names, in their order; the answers are the .ok files, even where
// the model would write another, and where the model refuses the input.
TEST(Clasa, HandWrittenSet) {
    const std::string model = std::string(PROGRAMS_DIR) + "/lista_inversa";
    Result r = evaluate({"lista_inversa", model, "--din", "mele", "--csv", "note.csv"},
                        {{"mele/", ""},
                         {"mele/b-scurt.in", "1 0\n"},
                         {"mele/b-scurt.ok", "1 \n"},
                         {"mele/a-gresit.in", "1 2 0\n"},
                         {"mele/a-gresit.ok", "1 2 \n"},
                         {"mele/c-litere.in", "x\n"},
                         {"mele/c-litere.ok", ""},
                         {"mele/note.txt", "not a test"}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.files["note.csv"], "solutia,punctaj,test1,test2,test3\n" + model +
                                       ",33,Raspuns gresit,OK,Eroare la executie (cod 1)\n");
    EXPECT_NE(r.out.find("    1  a-gresit "), std::string::npos) << r.out;

    struct Row {
        Files files;
        std::string message;
    };
    const std::vector<Row> rows = {
        {{}, "nu exista directorul de teste \"mele\""},
        {{{"mele/", ""}, {"mele/1.ok", "1 \n"}}, "directorul \"mele\" nu are teste (fisiere .in)"},
        {{{"mele/", ""}, {"mele/1.in", "1 0\n"}}, "testul mele/1.in nu are raspunsul 1.ok"},
    };
    for (const Row& row : rows) {
        Result bad = evaluate({"lista_inversa", model, "--din", "mele"}, row.files);
        EXPECT_EQ(bad.status, 2) << row.message;
        EXPECT_EQ(bad.err, "evaluator: " + row.message + "\n(evaluator --help arata utilizarea)\n");
        EXPECT_EQ(bad.out, "");
    }
}

// The report of each solution, without its times and memory, which differ from run to run, nor
// the working directory, in the compiler's messages; sorted, since runs at once end in any order.
std::vector<std::string> reports(const std::string& out) {
    std::string text;
    for (std::string line : lines_of(out)) {
        line = without_time_and_memory(line);
        const size_t work = line.find("/work/");
        if (work != std::string::npos) {
            const size_t start = line.rfind(' ', work);
            line.erase(start == std::string::npos ? 0 : start + 1,
                       work + 6 - (start == std::string::npos ? 0 : start + 1));
        }
        text += line + "\n";
    }
    std::vector<std::string> found;
    for (size_t at = text.find("\nSolutia "); at != std::string::npos;) {
        const size_t next = text.find("\nSolutia ", at + 1);
        found.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    if (!found.empty())
        found.back() = found.back().substr(0, found.back().find("\n\nsolutia "));
    for (std::string& report : found)
        report.erase(report.find_last_not_of('\n') + 1);
    std::sort(found.begin(), found.end());
    return found;
}

// Many runs at once give the same reports, the same summary, CSV and kept tests as one run at a
// time.
TEST(Clasa, ParallelEqualsSequential) {
    Result one = evaluate(class_args({"-j", "1", "--csv", "note.csv"}), a_class());
    Result many = evaluate(class_args({"--paralel", "8", "--csv", "note.csv"}), a_class());
    EXPECT_EQ(one.status, 1) << one.err;
    EXPECT_EQ(many.status, 1) << many.err;
    EXPECT_EQ(one.files["note.csv"], csv());
    EXPECT_EQ(summary(many.out), SUMMARY) << many.out;
    EXPECT_EQ(reports(many.out).size(), 5u) << many.out;
    EXPECT_EQ(reports(many.out), reports(one.out));
    EXPECT_EQ(many.files, one.files);

    // One solution: test by test, in order, as at one run at a time.
    const Files one_solution = {{"ion.cpp", read_file(FIXTURES + "primele_1000.cpp")}};
    Result alone =
        evaluate({"lista_inversa", "ion.cpp", "-s", "5", "-n", "8", "-j", "1"}, one_solution);
    Result at_once =
        evaluate({"lista_inversa", "ion.cpp", "-s", "5", "-n", "8", "-j", "6"}, one_solution);
    EXPECT_EQ(reports(at_once.out), reports(alone.out));
    EXPECT_EQ(at_once.files, alone.files);
    EXPECT_NE(alone.out.find("Punctaj: 80 din 100\n"), std::string::npos) << alone.out;
}

// Installed into a DESTDIR, the evaluator finds the models beside it and the examples under
// share/, from a working directory that has nothing to do with the build.
TEST(Clasa, InstalledEvaluator) {
    std::string pattern = (fs::temp_directory_path() / "cerc-instalare-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{root};
    Limits limits;
    limits.seconds = 120;
    const Outcome installed =
        spawn({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", "/opt/cerc"}, "", "",
              (root / "instalare.txt").string(), (root / "erori.txt").string(), limits,
              {"DESTDIR=" + root.string()});
    ASSERT_EQ(installed.exit_code, 0) << read_file((root / "erori.txt").string());
    const fs::path prefix = root / "opt/cerc";
    for (const char* file : {"bin/evaluator", "libexec/cerc_informatica/init", "bin/lista_inversa",
                             "bin/lemmings_table", "share/cerc_informatica/examples/piata/piata.in",
                             "share/cerc_informatica/examples/piata/enunt.md",
                             "share/cerc_informatica/examples/reguli.md"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    // The installed example, changed: the kept test shows which example was graded.
    const fs::path example = prefix / "share/cerc_informatica/examples/lista_inversa";
    ASSERT_TRUE(write_file((example / "tastatura.txt").string(), "7 8 0\n"));
    const std::string source = read_file(std::string(SOURCE_DIR) + "/src/lista_inversa/main.cpp");
    Result r = evaluate({"lista_inversa", "sol.cpp", "-n", "2", "-p"}, {{"sol.cpp", source}},
                        (prefix / "bin/evaluator").string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Punctaj: 100 din 100\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.files["evaluare/lista_inversa/sol/test1/tastatura.txt"], "7 8 0\n");
    EXPECT_EQ(r.files["evaluare/lista_inversa/sol/test1/asteptat/consola.txt"], "8 7 \n");
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/sol/test3/"), 1u);

    // The statement and the common rules too are the installed ones.
    ASSERT_TRUE(write_file((example / "enunt.md").string(), "# Enuntul instalat\n"));
    ASSERT_TRUE(write_file((example.parent_path() / "reguli.md").string(), "# Reguli instalate\n"));
    Result statement =
        evaluate({"lista_inversa", "--enunt"}, {}, (prefix / "bin/evaluator").string());
    EXPECT_EQ(statement.status, 0) << statement.err;
    EXPECT_EQ(statement.out, "# Enuntul instalat\n\n# Reguli instalate\n");
}

} // namespace
