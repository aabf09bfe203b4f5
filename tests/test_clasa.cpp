// Grading a class: the summary, the CSV and the page, test sets on disk, the installed evaluator.
#include "harness.h"
#include "report_lines.h"

#include "fisiere.h"
#include "izolare.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

using rulare::isolation_problem;
using rulare::Limits;
using rulare::Outcome;
using rulare::read_file;
using rulare::spawn;
using rulare::write_file;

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
    // Each row named without the folder the whole class is in, the full path on hover.
    EXPECT_NE(page.find("<tr><td>Solutiile</td><td>5, din clasa/</td></tr>"), std::string::npos);
    for (const char* row :
         {"<td class=\"nume\" title=\"clasa/ana.cpp\">ana.cpp</td><td class=\"punctaj\">100</td>",
          "<td class=\"nume\" title=\"clasa/dan, &quot;bucla&quot;.cpp\">dan, &quot;bucla&quot;.cpp"
          "</td><td class=\"punctaj\">0</td>",
          "<td class=\"nume\" title=\"clasa/eva.cpp\">eva.cpp</td><td class=\"punctaj\">0</td>",
          "<td class=\"nume\" title=\"clasa/ioana.cpp\">ioana.cpp</td><td class=\"punctaj\">0</td>",
          "<td class=\"nume\" title=\"clasa/ion.cpp\">ion.cpp</td><td class=\"punctaj\">87</td>"})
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
    EXPECT_EQ(count(page, "<td class=\"compilare\" colspan=\"16\""), 1u);
    // Below: the first difference, the small input, the compiler's message. ion.cpp's two wrong
    // answers show once: test 13's difference, then test 16 after it.
    EXPECT_EQ(
        page.find("<p>linia 1, coloana 1: asteptat &quot;2096205612 2012376712 12634883&quot;..., "
                  "primit &quot;1402095986 658932921 101438421&quot;...</p>"),
        std::string::npos);
    EXPECT_NE(page.find("<p class=\"la-fel\">încă un test la fel: <span id=\"s5t16\""),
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

// A class of imagine_zone named as a shell lists it, in byte order, on 21 tests (the examples,
// the boundary tests and 3 generated ones), of which the three that are not the model fail all:
// graded in the order of a class list, whatever the case and the diacritics, with the summary's
// columns kept in place after a name with diacritics. The page says why each test failed as the
// report does: the first line of standard error, the files left in place of the output; it counts
// the verdicts and the failures of each test, and shows the tests a solution failed the same way
// once.
TEST(Clasa, PageSaysWhy) {
    const std::string model = read_file(std::string(SOURCE_DIR) + "/src/imagine_zone/main.cpp");
    Result r = evaluate({"imagine_zone", "clasa/Bogdan.cpp", "clasa/ana.cpp", "clasa/Școala.cpp",
                         "clasa/Știința.cpp", "-n", "3", "-t", "60", "--raport", "clasa.html"},
                        {{"clasa/Bogdan.cpp", read_file(FIXTURES + "fara_fisier.cpp")},
                         {"clasa/ana.cpp", model},
                         {"clasa/Școala.cpp", read_file(FIXTURES + "cale_windows.cpp")},
                         {"clasa/Știința.cpp", read_file(FIXTURES + "arunca.cpp")}});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 4, lines.end()),
        (std::vector<std::string>{
            "ana.cpp                             100 21      0    0       0        0     0  -",
            "Bogdan.cpp                            0  0      0    0       0        0    21  "
            "test1 lipsa",
            "Școala.cpp                            0  0      0    0       0        0    21  "
            "test1 lipsa",
            "Știința.cpp                           0  0      0    0       0       21     0  "
            "test1 executie"}))
        << r.out;

    const std::string page = r.files["clasa.html"];
    size_t at = 0;
    for (const char* name : {"ana.cpp", "Bogdan.cpp", "Școala.cpp", "Știința.cpp"}) {
        const std::string row =
            "<tr><td class=\"nume\" title=\"clasa/" + std::string(name) + "\">" + name + "</td>";
        EXPECT_GT(page.find(row), at) << row;
        at = page.find(row);
    }
    for (const char* part : {
             "<p>prima linie din stderr: &quot;terminate called after throwing an instance of "
             "'std::out_of_range'&quot;</p>\n",
             "<p>se astepta imagine.out; solutia a lasat: C:\\teme\\imagine.out</p>\n",
             "<p>se astepta imagine.out; solutia nu a lasat niciun fisier</p>\n",
             "<p class=\"numere\">Verdictele: <span style=\"background: #b9e7b9\" title=\"OK\">OK "
             "21</span><span style=\"background: #f19fd0\" title=\"Eroare la executie\">EE "
             "21</span><span style=\"background: #eeea98\" title=\"Fisier de iesire lipsa\">FL "
             "42</span></p>\n",
             "<tr class=\"gresite\"><th class=\"nume\">gresit de</th><th></th><th title=\"gresit "
             "de 3 din 4 solutii care au rulat\">3</th>",
             "<p>Testele gresite de cel putin jumatate din cele 4 solutii care au rulat: <span "
             "title=\"exemplul din examples/imagine_zone\">test 1</span> (3),",
         })
        EXPECT_EQ(count(page, part), 1u) << part;
    EXPECT_EQ(count(page, " solutii care au rulat\">3</th>"), 21u);
    // Each failing solution: its first failure whole, the 20 others after it by number.
    EXPECT_EQ(count(page, "<div class=\"test\""), 3u);
    for (const char* solution : {"s2", "s3", "s4"}) {
        const std::string s = solution;
        EXPECT_EQ(count(page, "<div class=\"test\" id=\"" + s + "t1\">"), 1u) << s;
        EXPECT_EQ(
            count(page, "<p class=\"la-fel\">încă 20 de teste la fel: <span id=\"" + s + "t2\""),
            1u)
            << s;
    }
    // Every failing cell's link leads to its test.
    size_t links = 0;
    for (size_t href = page.find("href=\"#"); href != std::string::npos;
         href = page.find("href=\"#", href + 1), links++) {
        const std::string id = page.substr(href + 7, page.find('"', href + 7) - href - 7);
        EXPECT_EQ(count(page, " id=\"" + id + "\""), 1u) << id;
    }
    EXPECT_EQ(links, 63u);
    // What a solution left in place of its output is kept with what it wrote.
    EXPECT_EQ(
        r.files["evaluare/imagine_zone/Școala/samanta1-n3/test1/primit/C:\\teme\\imagine.out"],
        "0\n");
}

// The report of one solution in a grading's output, from its first line to its score and the
// lines about its kept files.
std::string report_of(const std::string& out, const std::string& path) {
    const size_t from = out.find("\nSolutia " + path + ",");
    if (from == std::string::npos)
        return "";
    // The next report's header, or the summary's, starts with an empty line.
    size_t end = std::min(out.find("\n\nSolutia ", from + 1), out.find("\n\nsolutia ", from));
    end = end == std::string::npos ? out.size() : end + 1;
    return out.substr(from + 1, end - from - 1);
}

// A class as Windows editors and students name it: every file gets a row, those that cannot run
// with score 0 and the reason, and the rest are graded, whatever the case of their extension.
// Each solution's report is kept as raport.txt, the one that passed too.
TEST(Clasa, EveryFileGetsARow) {
    const std::string model = read_file(std::string(SOURCE_DIR) + "/src/majuscule/main.cpp");
    const Files files = {{"extra/Tema 1.C", read_file(FIXTURES + "majuscule.c")},
                         {"extra/PROBLEMA.CPP", model},
                         {"extra/b.cc", model},
                         {"extra/c.cxx", model},
                         {"extra/d.c++", read_file(FIXTURES + "cade.cpp")},
                         {"extra/gol", ""},
                         {"extra/fara_drept.sh", read_file(FIXTURES + "fara_drept.sh")}};
    std::vector<std::string> args = {"majuscule"};
    for (const auto& [name, text] : files)
        args.push_back(name);
    for (const char* option : {"-n", "2", "-t", "60", "--csv", "note.csv", "--raport", "p.html"})
        args.push_back(option);
    Result r = evaluate(args, files);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string no_exec = "Nu se poate rula: nu are drept de executie (chmod +x), si nu e un "
                                "fisier .cpp, .c, .py sau .pas";
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 7u) << r.out;
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 7, lines.end()),
        (std::vector<std::string>{
            "b.cc                                100 23      0    0       0        0     0  -",
            "c.cxx                               100 23      0    0       0        0     0  -",
            "d.c++                                 0  0      0    0       0       23     0  test1 "
            "executie",
            "fara_drept.sh                         0  -      -    -       -        -     -  " +
                no_exec,
            "gol                                   0  -      -    -       -        -     -  Nu se "
            "poate rula: fisierul e gol",
            "PROBLEMA.CPP                        100 23      0    0       0        0     0  -",
            "Tema 1.C                            100 23      0    0       0        0     0  -"}))
        << r.out;
    // The examples, the boundary tests and 2 generated ones: 23 tests, each a field of the CSV.
    const auto row = [](const std::string& start, const std::string& field) {
        std::string line = start;
        for (int k = 1; k <= 23; k++)
            line += "," + (field.empty() ? "test" + std::to_string(k) : field);
        return line + "\n";
    };
    EXPECT_EQ(r.files["note.csv"], row("solutia,punctaj", "") + row("extra/b.cc,100", "OK") +
                                       row("extra/c.cxx,100", "OK") +
                                       row("extra/d.c++,0", "Eroare la executie (SIGSEGV)") +
                                       row("extra/fara_drept.sh,0", "\"" + no_exec + "\"") +
                                       row("extra/gol,0", "Nu se poate rula: fisierul e gol") +
                                       row("extra/PROBLEMA.CPP,100", "OK") +
                                       row("extra/Tema 1.C,100", "OK"));
    EXPECT_NE(r.files["p.html"].find("<td class=\"compilare\" colspan=\"23\" style=\"background: "
                                     "#c9c9c9\"><a href=\"#s5t1\">Nu se poate rula: fisierul e "
                                     "gol</a></td>"),
              std::string::npos);
    // The report kept for each, as the console shows it.
    for (const auto& [path, kept] : std::vector<std::pair<std::string, std::string>>{
             {"extra/PROBLEMA.CPP", "PROBLEMA"}, {"extra/gol", "gol"}, {"extra/d.c++", "d"}}) {
        const std::string report =
            r.files["evaluare/majuscule/" + kept + "/samanta1-n2/raport.txt"];
        EXPECT_EQ(report, report_of(r.out, path)) << path;
        EXPECT_NE(report.find("\nPunctaj: "), std::string::npos) << path;
    }
    EXPECT_NE(report_of(r.out, "extra/gol").find("\n       fisierul e gol\nPunctaj: 0 din 100\n"),
              std::string::npos);
}

// The verdicts of a CSV's rows, after the path and the score, test by test.
std::vector<std::vector<std::string>> verdicts_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(csv)) {
        const std::vector<std::string> fields = csv_fields(line);
        rows.emplace_back(fields.begin() + std::min<size_t>(2, fields.size()), fields.end());
    }
    return rows;
}

// A set exported, then given back without two of its answers, which the model computes, and said
// so once; the same set added after the generated tests, labelled by its files' names: each gives
// the verdicts of the same tests given whole.
TEST(Clasa, OwnTestsGradeAsGivenWhole) {
    Result exported = evaluate({"lista_inversa", "--exporta", "set", "-s", "5", "-n", "3"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    Files with_set = a_class();
    for (const auto& [name, text] : exported.files)
        if (name.rfind("set/", 0) == 0 && name != "set/02-lista_inversa.ok" &&
            name != "set/04-lista_inversa.ok")
            with_set[name] = text;
    std::vector<std::string> from = {"lista_inversa"};
    from.insert(from.end(), CLASS.begin(), CLASS.end());
    for (const char* option : {"--din", "set", "-t", "1", "--csv", "note.csv"})
        from.push_back(option);
    Result r = evaluate(from, with_set);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.files["note.csv"], csv());
    EXPECT_EQ(count(r.out, "2 teste nu au .ok, iar raspunsul lor il da modelul: 02-lista_inversa, "
                           "04-lista_inversa\n"),
              1u)
        << r.out;
    EXPECT_EQ(count(r.out, ".ok"), 1u) << r.out;

    Result added = evaluate(class_args({"--adauga", "set", "--csv", "note.csv"}), with_set);
    EXPECT_EQ(added.status, 1) << added.err;
    const auto whole = verdicts_of(csv()), both = verdicts_of(added.files["note.csv"]);
    ASSERT_EQ(both.size(), whole.size()) << added.files["note.csv"];
    ASSERT_EQ(both[0].size(), 2u * TESTS);
    EXPECT_EQ(both[0].back(), "test" + std::to_string(2 * TESTS));
    for (size_t row = 1; row < whole.size(); row++) {
        std::vector<std::string> twice = whole[row];
        twice.insert(twice.end(), whole[row].begin(), whole[row].end());
        EXPECT_EQ(both[row], twice) << row;
    }
    const std::vector<ReportRow> rows = report_rows(report_of(added.out, "clasa/ion.cpp"));
    ASSERT_EQ(rows.size(), 2u * TESTS) << added.out;
    EXPECT_EQ(rows[TESTS].what_and_verdict.rfind("01-lista_inversa ", 0), 0u) << added.out;
    EXPECT_EQ(rows[TESTS + 3].what_and_verdict.rfind("04-lista_inversa ", 0), 0u) << added.out;
}

// Gradings on other test sets, another seed or a folder, keep their failures apart: none deletes
// another's, and each report names its own folder.
TEST(Clasa, TestSetsKeptApart) {
    Files files = {{"ion.cpp", read_file(FIXTURES + "primele_1000.cpp")}};
    Result exported = evaluate({"lista_inversa", "--exporta", "set", "-s", "7", "-n", "2"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const auto& [name, text] : exported.files)
        files[name] = text;
    const std::string kept = "evaluare/lista_inversa/ion/";
    for (const std::vector<std::string>& set : std::vector<std::vector<std::string>>{
             {"-s", "5", "-n", "3"}, {"-s", "6", "-n", "3"}, {"--din", "set"}}) {
        std::vector<std::string> args = {"lista_inversa", "ion.cpp", "-t", "60"};
        args.insert(args.end(), set.begin(), set.end());
        Result r = evaluate(args, files);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        files = r.files;
    }
    // Test 13 of each set, a boundary test of 100000 values, is longer than what ion.cpp keeps.
    for (const char* folder : {"samanta5-n3/test13/", "samanta6-n3/test13/", "din-set/test13/"})
        EXPECT_EQ(files.count(kept + folder + "tastatura.txt"), 1u) << folder;
    for (const char* folder : {"samanta5-n3/", "samanta6-n3/", "din-set/"})
        EXPECT_NE(files[kept + folder + "raport.txt"].find("Testele gresite sunt pastrate in " +
                                                           kept + folder + ":"),
                  std::string::npos)
            << folder;
}

// One test graded alone, with the same seed and options, gets its verdict of the whole grading,
// under its own number; the other kept tests and the kept report stay as the whole grading left
// them, and each kept test's relua.sh runs the kept program on it again.
TEST(Clasa, OneTestAlone) {
    Result whole = evaluate(class_args({}), a_class());
    ASSERT_EQ(whole.status, 1) << whole.err;
    const auto verdicts = verdicts_of(csv());
    for (const size_t k : {1u, 13u}) {
        SCOPED_TRACE(k);
        Result one =
            evaluate(class_args({"--test", std::to_string(k), "--csv", "note.csv"}), whole.files);
        EXPECT_EQ(one.status, 1) << one.err;
        const auto alone = verdicts_of(one.files["note.csv"]);
        ASSERT_EQ(alone.size(), verdicts.size()) << one.files["note.csv"];
        for (size_t row = 0; row < verdicts.size(); row++)
            EXPECT_EQ(alone[row], std::vector<std::string>(1, verdicts[row][k - 1])) << row;
        const std::vector<ReportRow> rows = report_rows(report_of(one.out, "clasa/ion.cpp"));
        ASSERT_EQ(rows.size(), 1u) << one.out;
        EXPECT_EQ(rows[0].test, static_cast<int>(k));
        const std::string ioana = "evaluare/lista_inversa/ioana/samanta5-n3/";
        for (const char* test : {"test1/", "test2/", "test3/", "test4/"})
            EXPECT_EQ(one.files.count(ioana + test), 1u) << test;
        EXPECT_EQ(one.files[ioana + "raport.txt"], whole.files[ioana + "raport.txt"]);
    }

    // In the folder where the grading ran, the script of ion.cpp's failing test gives what the
    // program wrote there.
    const std::string test = "evaluare/lista_inversa/ion/samanta5-n3/test13/";
    Options shell;
    const std::string unisolated = isolation_problem().empty() ? "" : " --fara-izolare";
    shell.args = {"-c", std::string(PROGRAMS_DIR) +
                            "/evaluator lista_inversa ion.cpp -s 5 -n 3 -t 60" + unisolated +
                            " >/dev/null; " + test + "relua.sh > din_nou.txt"};
    shell.seconds = 600;
    Result again =
        run("/bin/sh", {{"ion.cpp", read_file(FIXTURES + "primele_1000.cpp")}}, "", shell);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.files[test + "relua.sh"],
              "#!/bin/sh\ncd \"$(dirname \"$0\")\" && exec ../solutie < tastatura.txt\n");
    ASSERT_FALSE(again.files[test + "primit/consola.txt"].empty());
    EXPECT_EQ(again.files["din_nou.txt"], again.files[test + "primit/consola.txt"]);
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
    // The other languages' time limits come from the model's time, which a sanitizer build makes
    // longer: only their floor and their order are fixed.
    std::string readme = set["set/README.txt"];
    const std::string others = "Limita de timp pentru Pascal: ";
    const size_t at = readme.find(others);
    ASSERT_NE(at, std::string::npos) << readme;
    const size_t end = readme.find('\n', at);
    double pascal = 0, python = 0;
    ASSERT_EQ(std::sscanf(readme.c_str() + at + others.size(), "%lf s; pentru Python 3: %lf s.",
                          &pascal, &python),
              2)
        << readme;
    EXPECT_GE(pascal, 1.0);
    EXPECT_GE(python, pascal);
    readme.replace(at, end - at, others + "P s; pentru Python 3: Q s.");
    EXPECT_EQ(readme,
              "Teste pentru exercitiul lista_inversa\n"
              "Samanta 5, 16 teste: 2 exemple, 11 teste la limite si 3 generate (evaluator "
              "lista_inversa --exporta DIR -s 5 -n 3).\n"
              "Programul citeste de la tastatura (intrarea standard) si scrie pe ecran (iesirea "
              "standard).\n"
              "Testul NN are intrarea in NN-lista_inversa.in si raspunsul asteptat in "
              "NN-lista_inversa.ok.\n"
              "Limita de timp: 1.0 s de procesor pe test. Limita de memorie: 256 MB.\n"
              "Limita de timp pentru Pascal: P s; pentru Python 3: Q s.\n"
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
        std::string message, out;
    };
    const std::vector<Row> rows = {
        {{}, "nu exista directorul de teste \"mele\"", ""},
        {{{"mele/", ""}, {"mele/1.ok", "1 \n"}},
         "directorul \"mele\" nu are teste (fisiere .in)",
         ""},
        // No answer of its own, and none the model gives.
        {{{"mele/", ""}, {"mele/1.in", "x\n"}},
         "testul 1 nu are .ok, iar modelul nu il accepta: lista_inversa: \"x\" nu este un numar "
         "intreg",
         "Un test nu are .ok, iar raspunsul lui il da modelul: 1\n"},
    };
    for (const Row& row : rows) {
        Result bad = evaluate({"lista_inversa", model, "--din", "mele"}, row.files);
        EXPECT_EQ(bad.status, 2) << row.message;
        EXPECT_EQ(bad.err, "evaluator: " + row.message + "\n(evaluator --help arata utilizarea)\n");
        EXPECT_EQ(bad.out, row.out);
    }
}

// A line of a report without its time and memory, which differ from run to run, nor the working
// directory, in the compiler's messages.
std::string comparable(std::string line) {
    line = without_time_and_memory(line);
    const size_t work = line.find("/work/");
    if (work != std::string::npos) {
        const size_t start = line.rfind(' ', work);
        line.erase(start == std::string::npos ? 0 : start + 1,
                   work + 6 - (start == std::string::npos ? 0 : start + 1));
    }
    return line;
}

// The report of each solution, each line as comparable() leaves it; sorted, since runs at once
// end in any order.
std::vector<std::string> reports(const std::string& out) {
    std::string text;
    for (const std::string& line : lines_of(out))
        text += comparable(line) + "\n";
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

// Whether a path ends with `end`.
bool ends_with(const std::string& path, const std::string& end) {
    return path.size() >= end.size() &&
           path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// The files of a grading as two gradings of the same class leave them alike: each kept report's
// lines as comparable() leaves them, and no compiled program, whose bytes may differ.
Files without_times(const Files& files) {
    Files same;
    for (const auto& [name, text] : files) {
        if (ends_with(name, "/solutie"))
            continue;
        same[name] = text;
        if (ends_with(name, "/raport.txt")) {
            same[name].clear();
            for (const std::string& line : lines_of(text))
                same[name] += comparable(line) + "\n";
        }
    }
    return same;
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
    EXPECT_EQ(without_times(many.files), without_times(one.files));

    // One solution: test by test, in order, as at one run at a time.
    const Files one_solution = {{"ion.cpp", read_file(FIXTURES + "primele_1000.cpp")}};
    Result alone =
        evaluate({"lista_inversa", "ion.cpp", "-s", "5", "-n", "8", "-j", "1"}, one_solution);
    Result at_once =
        evaluate({"lista_inversa", "ion.cpp", "-s", "5", "-n", "8", "-j", "6"}, one_solution);
    EXPECT_EQ(reports(at_once.out), reports(alone.out));
    EXPECT_EQ(without_times(at_once.files), without_times(alone.files));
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
    limits.write_bytes = 0; // the judge built with the sanitizers passes 64 MB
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
    EXPECT_EQ(r.files["evaluare/lista_inversa/sol/samanta1-n2/test1/tastatura.txt"], "7 8 0\n");
    EXPECT_EQ(r.files["evaluare/lista_inversa/sol/samanta1-n2/test1/asteptat/consola.txt"],
              "8 7 \n");
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/sol/samanta1-n2/test3/"), 1u);

    // The statement and the common rules too are the installed ones.
    ASSERT_TRUE(write_file((example / "enunt.md").string(), "# Enuntul instalat\n"));
    ASSERT_TRUE(write_file((example.parent_path() / "reguli.md").string(), "# Reguli instalate\n"));
    Result statement =
        evaluate({"lista_inversa", "--enunt"}, {}, (prefix / "bin/evaluator").string());
    EXPECT_EQ(statement.status, 0) << statement.err;
    EXPECT_EQ(statement.out, "# Enuntul instalat\n\n# Reguli instalate\n");
}

} // namespace
