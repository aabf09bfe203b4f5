#include "harness.h"
#include "report_lines.h"

#include "fisiere.h"
#include "izolare.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";
const std::string MODELS = PROGRAMS_DIR;
const char* const EXERCISES[] = {
#define EXERCITIU(name, reads, writes) #name,
#include "exercitii.inc"
#undef EXERCITIU
};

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
        EXPECT_EQ(r.verdicts, std::vector<std::string>(6, "OK")) << r.out;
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
    const auto& found = r.verdicts;
    ASSERT_EQ(found.size(), 21u) << r.out;
    // Wrapping sums still give the right total whenever it fits in 64 bits: only the whole
    // square of side 2^31 - 1 goes past.
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end() - 1),
              std::vector<std::string>(20, "OK"));
    EXPECT_EQ(found[20], "Raspuns gresit");
    EXPECT_NE(r.out.find("       linia 1: asteptat \"187942416783745273660\", primit "),
              std::string::npos);
    EXPECT_NE(r.out.find("Punctaj: 95 din 100\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find(
            "Testele gresite sunt pastrate in evaluare/piata/piata_64/samanta1-n20/: test21\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.files["evaluare/piata/piata_64/samanta1-n20/test21/piata.in"],
              "2147483647\n1 1\n2147483647 2147483647\n");
    EXPECT_EQ(r.files["evaluare/piata/piata_64/samanta1-n20/test21/asteptat/piata.out"],
              "187942416783745273660");
    EXPECT_EQ(r.files.count("evaluare/piata/piata_64/samanta1-n20/test21/primit/piata.out"), 1u);
    EXPECT_EQ(r.files.count("evaluare/piata/piata_64/samanta1-n20/test1/"), 0u);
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
        EXPECT_EQ(r.verdicts, std::vector<std::string>(3, row.verdict)) << r.out;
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

    Graded broken = grade({"piata", FIXTURES + "nu_compileaza.cpp"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("nedeclarat"), std::string::npos) << broken.out;
    EXPECT_EQ(broken.verdicts, std::vector<std::string>(21, "Eroare de compilare")) << broken.out;
    EXPECT_NE(broken.out.find("Punctaj: 0 din 100\n"), std::string::npos);
}

// A runaway writer on every test: stopped at the cap, and what it wrote kept up to 1 MB a file,
// so that evaluare/ stays small.
TEST(Evaluator, KeptFilesAreCapped) {
    Graded r = grade({"lista_inversa", FIXTURES + "scrie_mult.cpp", "-t", "60"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.verdicts, std::vector<std::string>(21, "Eroare la executie")) << r.out;
    EXPECT_NE(r.out.find("Eroare la executie (iesire peste 64 MB)"), std::string::npos) << r.out;
    size_t total = 0;
    for (const auto& [name, text] : r.files)
        total += text.size();
    EXPECT_LT(total, 30u << 20);
    for (int k = 1; k <= 21; k++) {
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
    // The test's own files are kept whole.
    EXPECT_GT(r.files["evaluare/lista_inversa/scrie_mult/samanta1-n20/test21/tastatura.txt"].size(),
              1u << 20);
}

// What else it can grade, and what it grades 0 without running, with the reason.
TEST(Evaluator, WhatItCanRun) {
    Graded c = grade({"lista_inversa", FIXTURES + "inversa.c", "-n", "3", "-t", "60"});
    EXPECT_EQ(c.status, 0) << c.out << c.err;
    EXPECT_EQ(c.verdicts, std::vector<std::string>(4, "OK")) << c.out;

    struct Row {
        std::string solution, message;
    };
    const std::vector<Row> refused = {
        {"fara_drept.sh", "nu are drept de executie (chmod +x), si nu e un fisier .cpp sau .c"},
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
    EXPECT_EQ(missing.verdicts, std::vector<std::string>(2, "Eroare la pornire")) << missing.out;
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

// Several solutions: one report each, then one summary line each.
TEST(Evaluator, SeveralSolutions) {
    Result r = evaluate(
        {"lista_inversa", MODELS + "/lista_inversa", FIXTURES + "bucla.cpp", "-n", "1", "-t", "1"});
    EXPECT_EQ(r.status, 1);
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "solutia                         punctaj OK gresit timp "
                                       "memorie executie lipsa  primul test gresit");
    EXPECT_EQ(lines[lines.size() - 2], "lista_inversa                       100  2      0    0  "
                                       "     0        0     0  -");
    EXPECT_EQ(lines[lines.size() - 1], "bucla.cpp                             0  0      0    2  "
                                       "     0        0     0  test1 timp");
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
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 4, lines.end()),
        (std::vector<std::string>{
            "solutia                         punctaj OK gresit timp memorie executie lipsa  primul "
            "test gresit",
            "ana/main.cpp                        100  2      0    0       0        0     0  -",
            "ion/main.cpp                          0  0      0    0       0        2     0  test1 "
            "executie",
            "maria/main.cpp                        0  0      2    0       0        0     0  test1 "
            "gresit"}));
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ion/main/samanta1-n1/test2/"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/maria/main/samanta1-n1/test2/"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ana/main/samanta1-n1/raport.txt"), 1u);
    EXPECT_EQ(r.files.count("evaluare/lista_inversa/ana/main/samanta1-n1/test1/"), 0u);
    EXPECT_NE(r.out.find("Testele gresite sunt pastrate in "
                         "evaluare/lista_inversa/maria/main/samanta1-n1/:"),
              std::string::npos);

    Files again = files;
    again["evaluare/lista_inversa/ion/main/samanta1-n1/test7/tastatura.txt"] = "vechi";
    again["evaluare/lista_inversa/ion/main/note.txt"] = "ale profesorului";
    again["evaluare/lista_inversa/ana/main/samanta1-n1/test1/tastatura.txt"] = "vechi";
    again["evaluare/lista_inversa/petru/main/samanta1-n1/test1/tastatura.txt"] = "vechi";
    Result rerun = evaluate({"lista_inversa", "clasa/ion/main.cpp", "clasa/ana/main.cpp",
                             "clasa/maria/main.cpp", "-n", "1", "-t", "60"},
                            again);
    EXPECT_EQ(rerun.files.count("evaluare/lista_inversa/ion/main/samanta1-n1/test7/"), 0u);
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
    EXPECT_EQ(r.verdicts, std::vector<std::string>(3, "OK")) << r.out;
    Graded exact =
        grade({"lista_inversa", FIXTURES + "spatii.cpp", "-n", "2", "-t", "60", "--exact"});
    EXPECT_EQ(exact.verdicts, std::vector<std::string>(3, "Raspuns gresit")) << exact.out;
}

// The stack limit is the memory limit, whatever the grader's shell sets.
TEST(Evaluator, DeepRecursion) {
    rlimit stack{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
    stack.rlim_cur = 8 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
    Graded r = grade({"lista_inversa", FIXTURES + "recursiv.cpp", "-n", "3", "-t", "60"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("100000 valori tastate"), std::string::npos);
    EXPECT_EQ(r.verdicts, std::vector<std::string>(4, "OK")) << r.out;
}

// The time limit counts CPU time: a solution that sleeps 2 s under a limit of 1 s passes; one
// that sleeps a minute still ends at the wall-clock guard (3 s), and the report says it waited;
// one that spins 1.02 s, then answers, is over the limit and shows the CPU time it used (on a
// machine too loaded to give it 1 s of CPU in 3 s, what it got by the guard).
TEST(Evaluator, TimeIsCpuTime) {
    Graded slow = grade({"lista_inversa", FIXTURES + "asteapta.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(slow.verdicts, std::vector<std::string>{"OK"}) << slow.out;
    Graded sleeper = grade({"lista_inversa", FIXTURES + "doarme.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(sleeper.verdicts, std::vector<std::string>{"Limita de timp depasita"}) << sleeper.out;
    const std::vector<ReportRow> slept = report_rows(sleeper.out);
    ASSERT_EQ(slept.size(), 1u) << sleeper.out;
    EXPECT_LT(slept[0].seconds, 0.5) << sleeper.out; // of its 3 s of wall time
    const std::string note = lines_of(notes(sleeper.out, 1)).at(0);
    EXPECT_EQ(note.rfind("       a asteptat: ", 0), 0u) << sleeper.out;
    EXPECT_NE(note.find(" s procesor in 3."), std::string::npos) << sleeper.out;

    Graded spin = grade({"lista_inversa", FIXTURES + "invarte.cpp", "-n", "0", "-t", "1"});
    EXPECT_EQ(spin.verdicts, std::vector<std::string>{"Limita de timp depasita"}) << spin.out;
    const std::vector<ReportRow> spun = report_rows(spin.out);
    ASSERT_EQ(spun.size(), 1u) << spin.out;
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

// Whatever a solution leaves running, even in a session of its own, ends with its run.
TEST(Evaluator, LeavesNothingRunning) {
    for (const bool isolated : {true, false}) {
        if (isolated && !isolation_problem().empty())
            continue;
        std::vector<std::string> args = {
            "lista_inversa", FIXTURES + "lasa_copil.cpp", "-n", "1", "-t", "60"};
        if (!isolated)
            args.push_back("--fara-izolare");
        Graded r = grade(args);
        EXPECT_EQ(r.verdicts, std::vector<std::string>(2, "OK")) << r.out;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream comm(entry.path() / "comm");
            std::string name;
            std::getline(comm, name);
            EXPECT_NE(name, "urma_copil") << entry.path() << (isolated ? "" : " --fara-izolare");
        }
    }
}

// In its sandbox, a solution writes nowhere but its working directory and its own /tmp, has no
// network, and leaves nothing running.
TEST(Evaluator, IsolatedSolutionReachesNothingOutside) {
    NEEDS_BWRAP();
    const char* home = std::getenv("HOME");
    const std::string home_mark = std::string(home ? home : "/root") + "/.urma_intruziuni";
    Result r = evaluate({"lista_inversa", FIXTURES + "intruziuni.cpp", "-n", "0", "-t", "60"});
    EXPECT_EQ(r.out.find("fara izolare"), std::string::npos) << r.out;
    EXPECT_EQ(r.files["evaluare/lista_inversa/intruziuni/samanta1-n0/test1/primit/consola.txt"],
              "acasa: nu\ntmp: da; urma_intruziuni\nretea: 0 interfete\ndescriptori: 0 1 2\n");
    EXPECT_FALSE(fs::exists(home_mark));
    EXPECT_FALSE(fs::exists("/tmp/urma_intruziuni"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        EXPECT_NE(name, "urma_intruziuni") << entry.path();
    }
    std::error_code ignored;
    fs::remove(home_mark, ignored);
    fs::remove("/tmp/urma_intruziuni", ignored);

    // Nor can its compilation read what the system holds outside the sandbox.
    Graded leak = grade({"lista_inversa", FIXTURES + "citeste_etc.cpp", "-n", "0"});
    EXPECT_EQ(leak.verdicts, std::vector<std::string>{"Eroare de compilare"}) << leak.out;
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

    std::vector<std::string> unisolated = args;
    unisolated.push_back("--fara-izolare");
    Result r = evaluate_as_given(unisolated, {}, {"PATH=/nu/exista"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(", 1 teste (fara izolare: ruleaza cu drepturile utilizatorului)\n"),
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

// Whether the input of a generated test has the shape that its description names.
bool has_its_shape(const std::string& exercise, const std::string& what, const std::string& in) {
    const auto named = [&](const std::string& shape) {
        return what.size() >= shape.size() &&
               what.compare(what.size() - shape.size(), shape.size(), shape) == 0;
    };
    const std::vector<long long> v = numbers_in(in);
    if (exercise == "piata" && v.size() == 5) {
        const bool row = v[1] == v[3], column = v[2] == v[4];
        return named("o celula")       ? row && column
               : named("un rand")      ? row
               : named("o coloana")    ? column
               : named("tot patratul") ? v[1] == 1 && v[2] == 1 && v[3] == v[0] && v[4] == v[0]
                                       : named("dreptunghi") && v[1] <= v[3] && v[2] <= v[4];
    }
    if (exercise == "imagine_zone")
        return named("plina")   ? grid_is(in, 1, [](int, int, int) { return true; })
               : named("goala") ? grid_is(in, 0, [](int, int, int) { return true; })
               : named("celule izolate")
                   ? grid_is(in, 1, [](int i, int j, int) { return i % 2 == 0 && j % 2 == 0; })
               : named("serpi")
                   ? grid_is(in, 1,
                             [](int i, int j, int columns) {
                                 return i % 2 == 0 || (i % 4 == 1 ? j == columns - 1 : j == 0);
                             })
                   : named("aleatoare");
    if (exercise == "lemmings_table") {
        const std::string moves = in.substr(in.find('\n') + 1);
        const size_t n = static_cast<size_t>(v.size() > 3 ? v[3] : 0);
        const auto walk = [n](const std::function<char(size_t)>& step) {
            std::string text;
            for (size_t i = 0; i < n; i++)
                text += step(i);
            return text + "\n";
        };
        return named("urcus")    ? moves == walk([](size_t) { return 'S'; })
               : named("zigzag") ? moves == walk([](size_t i) { return i % 2 ? 'J' : 'S'; })
                                 : (named("vai") || named("aleator")) && moves.size() == n + 1 &&
                                       moves.find_first_not_of("JOS") == n;
    }
    if (exercise == "zile") {
        const size_t breaks = static_cast<size_t>(std::count(in.begin(), in.end(), '\n'));
        return named("un rand")             ? breaks == 1 && in.find(' ') == std::string::npos
               : named("cate unul pe rand") ? breaks == 6 && in.find(' ') == std::string::npos
                                            : named("cu spatii") && breaks == 1 &&
                                                  std::count(in.begin(), in.end(), ' ') == 10;
    }
    if (exercise == "fraza_cuvinte" && named("fara repetitii")) {
        // Word k starts with "w" and k, a letter that no other word holds.
        const std::vector<std::string> words = words_of(in.substr(0, in.find('\n')), " ,/");
        for (size_t k = 0; k < words.size(); k++)
            if (words[k].rfind("w" + std::to_string(k), 0) != 0)
                return false;
        return !words.empty();
    }
    return exercise == "fraza_cuvinte" && (named("repetitii") || named("repetitii alaturate"));
}

// Each generated test is in the shape that its line in the report names, and the tests take the
// shapes in turn: the descriptions of a seed's tests, then each kept input checked against its.
TEST(Evaluator, GeneratedTestsHaveTheirShapes) {
    struct Row {
        std::string exercise, input; // the task file, or "" for typed input
        std::vector<std::string> what;
    };
    const std::vector<Row> rows = {
        {"piata",
         "piata.in",
         {"n=1, o celula", "n=361, un rand", "n=65534, o coloana", "n=11863282, dreptunghi",
          "n=2147483647, tot patratul"}},
        {"imagine_zone",
         "imagine.in",
         {"1 x 1, plina", "3 x 3, goala", "8 x 6, serpi", "21 x 19, celule izolate",
          "49 x 49, aleatoare"}},
        {"lemmings_table",
         "lemmings.in",
         {"n=1 m=0, urcus", "n=28 m=6, zigzag", "n=446 m=53, vai", "n=6686 m=404, aleator",
          "n=100000 m=3000, urcus"}},
        {"zile",
         "",
         {"cinci caractere, un rand", "cinci caractere, cate unul pe rand",
          "cinci caractere, cu spatii", "cinci caractere, un rand",
          "cinci caractere, cate unul pe rand"}},
        {"fraza_cuvinte",
         "fraza.in",
         {"1 cuvinte, fara repetitii", "19 cuvinte, repetitii", "199 cuvinte, repetitii alaturate",
          "1999 cuvinte, fara repetitii", "20000 cuvinte, repetitii"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exercise);
        Result r = evaluate(
            {row.exercise, MODELS + "/" + row.exercise, "-p", "-n", "5", "-s", "1", "-t", "60"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        std::vector<std::string> what;
        for (const ReportRow& line : report_rows(r.out))
            if (line.test > 1)
                what.push_back(
                    line.what_and_verdict.substr(0, line.what_and_verdict.find_last_not_of(
                                                        ' ', line.what_and_verdict.rfind(" OK")) +
                                                        1));
        EXPECT_EQ(what, row.what) << r.out;
        for (size_t k = 0; k < what.size(); k++) {
            const std::string kept = "evaluare/" + row.exercise + "/" + row.exercise +
                                     "/samanta1-n5/test" + std::to_string(k + 2) + "/" +
                                     (row.input.empty() ? "tastatura.txt" : row.input);
            EXPECT_TRUE(has_its_shape(row.exercise, what[k], r.files[kept])) << kept << "\n"
                                                                             << r.files[kept];
        }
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
        std::string shown = from > 0 ? "...\"" : "\"";
        for (size_t i = from; i < chars.size() && i < from + 30; i++)
            shown += chars[i];
        return shown + (chars.size() > from + 30 ? "\"..." : "\"");
    };
    return text + ": asteptat " + side(k < a.size(), x) + ", primit " + side(k < b.size(), y) +
           "\n";
}

// An input shown whole when it has at most 10 lines and 400 bytes, a tab as ^I.
std::string expected_input(const std::string& title, const std::string& text) {
    const auto lines = lines_of(text);
    if (lines.size() > 10 || text.size() > 400)
        return "";
    std::string shown = "       intrarea " + title + ":\n";
    for (std::string line : lines) {
        for (size_t tab; (tab = line.find('\t')) != std::string::npos;)
            line.replace(tab, 1, "^I");
        shown += "         " + line + "\n";
    }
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
        const int total = std::stoi(row.tests) + 1;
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
            EXPECT_EQ(notes(r.out, k), verdict + input + cuts) << "test" << k << "\n" << r.out;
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
    EXPECT_EQ(lines[1], "Solutia " + MODELS + "/lista_inversa, exercitiul lista_inversa, 1 teste" +
                            unisolated_mark());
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
        {{"piatra", MODELS + "/piata"}, "exercitiu necunoscut \"piatra\""},
        {{"piata", "nu_exista.cpp"}, "nu exista solutia \"nu_exista.cpp\""},
        {{"piata"}, "lipseste exercitiul sau solutia"},
        {{"piata", MODELS + "/piata", "--teste", "x"}, "--teste cere un numar intre 0 si 1000"},
        {{"piata", MODELS + "/piata", "--fara"}, "optiune necunoscuta \"--fara\""},
        {{"piata", MODELS + "/piata", "--enunt"}, "--enunt cere doar exercitiul, fara solutie"},
        {{"--enunt"}, "lipseste exercitiul sau solutia"},
        {{"piatra", "--enunt"}, "exercitiu necunoscut \"piatra\""},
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
