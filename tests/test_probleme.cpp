// A teacher's own problems: folders in the package layout and olympiad archives, read by the
// grading library and graded by the evaluator as the built-in exercises are.
#include "harness.h"
#include "report_lines.h"

#include "fisiere.h"
#include "izolare.h"
#include "problema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using notare::compared_by_words;
using notare::natural_less;
using notare::Problem;
using notare::read_problem;
using notare::StoredTest;
using notare::VerdictKind;
using rulare::Files;
using rulare::isolation_problem;
using rulare::read_file;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

const std::string PROBLEMS = std::string(SOURCE_DIR) + "/tests/probleme/";
const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";
const std::string MODELS = PROGRAMS_DIR;

Result evaluate(std::vector<std::string> args, const Files& files = {}) {
    if (!isolation_problem().empty())
        args.push_back("--fara-izolare");
    Options options;
    options.args = args;
    options.seconds = 600;
    return run("evaluator", files, "", options);
}

// A grading's verdicts, one solution a row of its CSV: the solution's score, then each test's
// verdict as the CSV writes it.
struct Row {
    int points = -1;
    std::vector<std::string> verdicts;
};

std::map<std::string, Row> csv_rows(const std::string& csv) {
    std::map<std::string, Row> rows;
    const std::vector<std::string> lines = lines_of(csv);
    for (size_t k = 1; k < lines.size(); k++) {
        const std::vector<std::string> fields = csv_fields(lines[k]);
        if (fields.size() < 2)
            continue;
        Row& row = rows[fs::path(fields[0]).filename().string()];
        row.points = std::atoi(fields[1].c_str());
        row.verdicts.assign(fields.begin() + 2, fields.end());
    }
    return rows;
}

// A folder of its own for a test that builds a problem on disk, removed after.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "problema-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    void put(const std::string& name, const std::string& bytes) const {
        fs::create_directories((path / name).parent_path());
        ASSERT_TRUE(write_file((path / name).string(), bytes)) << name;
    }
};

// Every submission of a package graded, by the folder it is in: accepted/ scores 100,
// wrong_answer/, time_limit_exceeded/ and run_time_error/ less. The CSV is clasa.csv.
Result grade_submissions(const std::string& problem, const std::vector<std::string>& more) {
    std::vector<std::string> args = {PROBLEMS + problem};
    std::map<std::string, std::string> folder_of;
    for (const auto& entry : fs::recursive_directory_iterator(PROBLEMS + problem + "/submissions"))
        if (entry.is_regular_file()) {
            args.push_back(entry.path().string());
            folder_of[entry.path().filename().string()] =
                entry.path().parent_path().filename().string();
        }
    EXPECT_GT(args.size(), 2u);
    args.insert(args.end(), {"-j", "3", "--csv", "clasa.csv"});
    args.insert(args.end(), more.begin(), more.end());
    const Result r = evaluate(args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    if (!r.files.count("clasa.csv")) {
        ADD_FAILURE() << r.out << r.err;
        return r;
    }
    const std::map<std::string, Row> rows = csv_rows(r.files.at("clasa.csv"));
    EXPECT_EQ(rows.size(), folder_of.size()) << r.out << r.err;
    for (const auto& [name, folder] : folder_of) {
        if (!rows.count(name))
            ADD_FAILURE() << name << " not graded";
        else if (folder == "accepted")
            EXPECT_EQ(rows.at(name).points, 100) << name << "\n" << r.out;
        else
            EXPECT_LT(rows.at(name).points, 100) << name << "\n" << r.out;
    }
    return r;
}

} // namespace

TEST(Probleme, NaturalOrder) {
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"2.in", "10.in"},
        {"1.in", "2.in"},
        {"test2", "test10"},
        {"a", "b"},
        {"grupa1/9", "grupa2/1"},
        {"9", "grupa1/1"},
        {"1-x.in", "01-y.in"},
        {"01", "1"},
        {"sample/1", "secret/1"},
        {"a9b", "a10a"},
        {"", "a"},
    };
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(natural_less(a, b)) << a << " < " << b;
        EXPECT_FALSE(natural_less(b, a)) << b << " > " << a;
    }
    EXPECT_FALSE(natural_less("5", "5"));
}

// The package read as it is: its tests in order, their answers, its limits, files and parts.
TEST(Probleme, PackageRead) {
    Problem p;
    ASSERT_EQ(read_problem(PROBLEMS + "suma", p), "");
    std::vector<std::string> names;
    for (const StoredTest& t : p.tests)
        names.push_back(t.test.what + (t.answered ? "" : " (fara raspuns)"));
    EXPECT_EQ(names, (std::vector<std::string>{"sample/1", "secret/1", "secret/2 (fara raspuns)",
                                               "secret/10", "secret/grupa2/1"}));
    EXPECT_EQ(p.samples, 1u);
    EXPECT_EQ(p.tests[1].test.typed, "2\n2000000000 2000000000\n");
    EXPECT_EQ(p.tests[1].answer, "4000000000\n");
    EXPECT_EQ(p.title, "Suma");
    EXPECT_EQ(p.seconds, 1);
    EXPECT_EQ(p.memory_mb, 64);
    EXPECT_EQ(p.exercise.input, "");
    EXPECT_EQ(p.exercise.output, "");
    EXPECT_FALSE(p.custom);
    EXPECT_EQ(fs::path(p.model_source).filename(), "suma.cpp");
    EXPECT_EQ(fs::path(p.generator_source).filename(), "gen.cpp");

    ASSERT_EQ(read_problem(PROBLEMS + "pereche", p), "");
    EXPECT_EQ(p.title, "Pereche");
    EXPECT_TRUE(p.custom);
    EXPECT_EQ(fs::path(p.checker_source).filename(), "verificator.c");
    EXPECT_EQ(p.exercise.statement.filename(), "problem.ro.md");
    EXPECT_EQ(fs::path(p.model_source).filename(), "jumatati.c") << "the first source";
}

// What is wrong with a folder, named in one line.
TEST(Probleme, WrongFolders) {
    struct Case {
        std::string name;
        Files files;
        std::string error; // a piece of the message
    };
    const std::vector<Case> cases = {
        {"no tests", {{"problem.yaml", "name: x\n"}}, "problema nu are teste"},
        {"an answer missing, no model",
         {{"data/secret/1.in", "1\n"}, {"data/secret/2.in", "2\n"}, {"data/secret/2.ans", "2\n"}},
         "testul secret/1 nu are raspuns (.ans)"},
        {"broken yaml",
         {{"problem.yaml", "name: [x\n"}, {"data/secret/1.in", ""}},
         "problem.yaml nu se poate citi"},
        {"time not a number",
         {{"problem.yaml", "limits:\n  time: repede\n"}, {"data/secret/1.in", ""}},
         "limits.time"},
        {"memory not whole",
         {{"problem.yaml", "limits: {memory: 1.5}\n"}, {"data/secret/1.in", ""}},
         "limits.memory"},
        {"input in another folder",
         {{"problem.yaml", "input: ../date.in\n"}, {"data/secret/1.in", ""}},
         "input trebuie"},
        {"input and output one file",
         {{"problem.yaml", "input: a.txt\noutput: a.txt\n"}, {"data/secret/1.in", ""}},
         "acelasi fisier"},
        {"interactive",
         {{"problem.yaml", "validation: custom interactive\n"}, {"data/secret/1.in", ""}},
         "interactive"},
        {"custom without a checker",
         {{"problem.yaml", "validation: custom\n"},
          {"data/secret/1.in", ""},
          {"data/secret/1.ans", ""}},
         "output_validators/ nu are"},
        {"no tests in an archive", {{"note.txt", "x"}}, "nu e o problema"},
        {"two problems in one archive",
         {{"1-unu.in", ""}, {"1-unu.ok", ""}, {"2-doi.in", ""}, {"2-doi.ok", ""}},
         "amesteca testele a doua probleme"},
        {"an archive's answer missing",
         {{"1-unu.in", ""}, {"2-unu.in", ""}, {"1-unu.ok", ""}},
         "testul 2-unu nu are raspuns (.ok)"},
    };
    for (const Case& c : cases) {
        Folder folder;
        for (const auto& [name, bytes] : c.files)
            folder.put(name, bytes);
        Problem p;
        const std::string error = read_problem(folder.path.string(), p);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
    Problem p;
    EXPECT_NE(read_problem(PROBLEMS + "nu-exista", p).find("nu exista directorul"),
              std::string::npos);
}

// The three namings of an olympiad archive, each in the order of its numbers; the solution
// reads NAME.in and writes NAME.out.
TEST(Probleme, ArchiveNames) {
    struct Case {
        std::string name;
        std::vector<std::string> files; // each .in, whose .ok is beside it
        std::string problem;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"N-NAME", {"10-sir.in", "2-sir.in", "1-sir.in"}, "sir", {"1-sir", "2-sir", "10-sir"}},
        {"NAME.N", {"sir.10.in", "sir.2.in"}, "sir", {"sir.2", "sir.10"}},
        {"N alone: the folder's name", {"3.in", "12.in"}, "", {"3", "12"}},
    };
    for (const Case& c : cases) {
        Folder folder;
        for (const std::string& file : c.files) {
            folder.put(file, "in " + file);
            folder.put(file.substr(0, file.size() - 3) + ".ok", "ok " + file);
        }
        folder.put("citeste.txt", "not a test");
        Problem p;
        ASSERT_EQ(read_problem(folder.path.string(), p), "") << c.name;
        const std::string problem = c.problem.empty() ? folder.path.filename().string() : c.problem;
        EXPECT_TRUE(p.archive);
        EXPECT_EQ(p.exercise.name, problem) << c.name;
        EXPECT_EQ(p.exercise.input, problem + ".in") << c.name;
        EXPECT_EQ(p.exercise.output, problem + ".out") << c.name;
        std::vector<std::string> order;
        for (const StoredTest& t : p.tests) {
            order.push_back(t.test.what);
            EXPECT_EQ(t.test.files.at(problem + ".in"), "in " + t.test.what + ".in") << c.name;
            EXPECT_EQ(t.answer, "ok " + t.test.what + ".in") << c.name;
        }
        EXPECT_EQ(order, c.order) << c.name;
    }
}

// A stdin problem whose limits problem.yaml gives: the model right, a sum in an int wrong on the
// large sum, a slow one stopped at the time limit of 1 s, a crash on one number; the answer
// that data/secret leaves out is the model's, and the generator's tests come after the rest.
TEST(Probleme, PackageGrades) {
    const Result r = grade_submissions("suma", {"-n", "2", "--exporta", "teste"});
    ASSERT_EQ(r.files.count("clasa.csv"), 1u);
    const std::map<std::string, Row> rows = csv_rows(r.files.at("clasa.csv"));
    const std::vector<std::string> ok(7, "OK");
    EXPECT_EQ(rows.at("suma.cpp").verdicts, ok);
    std::vector<std::string> expected = ok;
    expected[1] = "Raspuns gresit";
    EXPECT_EQ(rows.at("int.cpp").verdicts, expected);
    expected = ok;
    expected[3] = "Limita de timp depasita";
    EXPECT_EQ(rows.at("incet.cpp").verdicts, expected);
    expected = ok;
    expected[2] = "Eroare la executie (SIGABRT)";
    EXPECT_EQ(rows.at("cade.cpp").verdicts, expected);
    EXPECT_EQ(rows.at("int.cpp").points, 85);
    // The slow one, at the limit that problem.yaml gives.
    bool slow_seen = false;
    for (const ReportRow& row : report_rows(r.out))
        if (row.what_and_verdict.find("secret/10") != std::string::npos &&
            row.what_and_verdict.find("Limita de timp") != std::string::npos) {
            slow_seen = true;
            EXPECT_GE(row.seconds, 1.0) << r.out;
            EXPECT_LT(row.seconds, 2.0) << r.out;
        }
    EXPECT_TRUE(slow_seen) << r.out;
    EXPECT_NE(r.out.find("Un test nu are .ans, iar raspunsul lui il da modelul: secret/2\n"),
              std::string::npos)
        << r.out;
    // The tests as --exporta writes them: the model's answer where data/secret has none, and
    // the generator's inputs after the secret ones.
    EXPECT_EQ(r.files.at("teste/03-suma.ok"), "-5\n");
    EXPECT_EQ(r.files.at("teste/02-suma.ok"), "4000000000\n");
    EXPECT_EQ(r.files.at("teste/05-suma.in"), "4\n1 1 1 1\n");
    EXPECT_EQ(r.files.count("teste/07-suma.in"), 1u);
    EXPECT_EQ(r.files.count("teste/08-suma.in"), 0u);
    EXPECT_NE(r.files.at("teste/README.txt").find("Limita de timp: 1.0 s"), std::string::npos)
        << r.files.at("teste/README.txt");
    EXPECT_NE(r.files.at("teste/README.txt").find("Limita de memorie: 64 MB"), std::string::npos);
    // The same seed, the same generated tests.
    const Result again = evaluate({PROBLEMS + "suma", "--exporta", "teste", "-n", "2"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.files.at("teste/06-suma.in"), r.files.at("teste/06-suma.in"));
    EXPECT_EQ(again.files.at("teste/07-suma.in"), r.files.at("teste/07-suma.in"));
}

// A checker decides: two different right answers pass, a wrong one fails with its reason.
TEST(Probleme, CheckerDecides) {
    const Result r = grade_submissions("pereche", {});
    ASSERT_EQ(r.files.count("clasa.csv"), 1u);
    const std::map<std::string, Row> rows = csv_rows(r.files.at("clasa.csv"));
    EXPECT_EQ(rows.at("jumatati.c").points, 100) << r.out;
    EXPECT_EQ(rows.at("model.cpp").points, 100) << r.out;
    EXPECT_EQ(rows.at("prea_mult.cpp").verdicts, std::vector<std::string>(3, "Raspuns gresit"));
    EXPECT_NE(r.out.find("       verificatorul: 1 + 5 = 6, nu 5\n"), std::string::npos) << r.out;
    // Its statement, where the package layout puts it.
    const Result statement = evaluate({PROBLEMS + "pereche", "--enunt"});
    EXPECT_EQ(statement.status, 0);
    EXPECT_EQ(statement.out, read_file(PROBLEMS + "pereche/problem_statement/problem.ro.md"));
}

// An olympiad archive: cifre.in read, cifre.out written, default limits.
TEST(Probleme, ArchiveGrades) {
    const Result r = evaluate({PROBLEMS + "cifre", FIXTURES + "probleme/cifre.cpp",
                               FIXTURES + "probleme/cifre_int.cpp", "--csv", "clasa.csv"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::map<std::string, Row> rows = csv_rows(r.files.at("clasa.csv"));
    EXPECT_EQ(rows.at("cifre.cpp").verdicts, std::vector<std::string>(3, "OK")) << r.out;
    EXPECT_EQ(rows.at("cifre_int.cpp").verdicts,
              (std::vector<std::string>{"OK", "OK", "Raspuns gresit"}))
        << r.out;
    EXPECT_NE(r.out.find("    3  10-cifre "), std::string::npos) << "in the order of numbers";
}

// A command that names neither a built-in nor a folder, and a problem that cannot be graded,
// are wrong commands, said in one line.
TEST(Probleme, WrongCommands) {
    Result r = evaluate({"nu_exista", FIXTURES + "probleme/cifre.cpp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("exercitiu necunoscut \"nu_exista\" (si nici directorul unei probleme)"),
              std::string::npos)
        << r.err;
    r = evaluate({PROBLEMS + "suma", "--pachet", "p"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--pachet scrie un exercitiu inclus"), std::string::npos) << r.err;
    // A model that does not compile.
    r = evaluate({".", FIXTURES + "probleme/cifre.cpp"},
                 {{"data/secret/1.in", "1\n"}, {"submissions/accepted/m.cpp", "nu e C++\n"}});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("modelul submissions/accepted/m.cpp nu se compileaza"), std::string::npos)
        << r.err;
}

// A built-in written as a problem's folder grades as the built-in: the same tests, the same
// verdicts.
TEST(Probleme, PackageOfABuiltIn) {
    struct Case {
        std::string exercise, solution;
    };
    const std::vector<Case> cases = {
        {"stiva_simpla", FIXTURES + "fara_ultimul.cpp"},
        {"piata", MODELS + "/piata"},
    };
    for (const Case& c : cases) {
        const Result written = evaluate({c.exercise, "--pachet", "pachet", "-n", "3"});
        ASSERT_EQ(written.status, 0) << written.out << written.err;
        EXPECT_EQ(written.files.count("pachet/problem.yaml"), 1u);
        EXPECT_EQ(written.files.count("pachet/enunt.md"), 1u);
        EXPECT_EQ(written.files.count("pachet/data/sample/01.in"), 1u);
        EXPECT_EQ(written.files.count("pachet/submissions/accepted/" + c.exercise + ".cpp"), 1u);
        Files package;
        for (const auto& [name, bytes] : written.files)
            if (name.rfind("pachet/", 0) == 0)
                package[name] = bytes;
        const Result built_in =
            evaluate({c.exercise, c.solution, "-n", "3", "-t", "60", "--csv", "clasa.csv"});
        const Result own =
            evaluate({"pachet", c.solution, "-t", "60", "--csv", "clasa.csv"}, package);
        const Row a = csv_rows(built_in.files.at("clasa.csv")).begin()->second;
        const Row b = csv_rows(own.files.at("clasa.csv")).begin()->second;
        EXPECT_EQ(a.points, b.points) << c.exercise << "\n" << built_in.out << own.out << own.err;
        EXPECT_EQ(a.verdicts, b.verdicts) << c.exercise;
        EXPECT_GT(a.verdicts.size(), 3u);
    }
}

// The package layout's default validator: words, whatever the whitespace between them, letters'
// case forgiven unless case_sensitive, numbers within the tolerances that the flags give.
TEST(Probleme, ComparedByWords) {
    struct Case {
        std::string expected, output, flags;
        bool right;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"1 2\n3\n", "1\n2 3", "", true, ""},
        {"1 2\n", "  1\t 2 \r\n\n", "", true, ""},
        {"Da\n", "DA\n", "", true, ""},
        {"Da\n", "DA\n", "case_sensitive", false,
         "       cuvantul 1: asteptat \"Da\", primit \"DA\"\n"},
        {"1 2\n", "1\n", "", false, "       cuvantul 2: asteptat \"2\", primit sfarsitul\n"},
        {"1\n", "1 2\n", "", false, "       cuvantul 2: asteptat sfarsitul, primit \"2\"\n"},
        {"0.333333\n", "0.3333334\n", "float_tolerance 1e-6", true, ""},
        {"0.333333\n", "0.3334\n", "float_tolerance 1e-6", false,
         "       cuvantul 1: asteptat \"0.333333\", primit \"0.3334\"\n"},
        {"0.333333\n", "0.3334\n", "", false,
         "       cuvantul 1: asteptat \"0.333333\", primit \"0.3334\"\n"},
        {"1000.0\n", "1000.5\n", "float_relative_tolerance 0.001", true, ""},
        {"1000.0\n", "1002\n", "float_relative_tolerance 0.001", false,
         "       cuvantul 1: asteptat \"1000.0\", primit \"1002\"\n"},
        {"5.0\n", "5.01\n", "float_absolute_tolerance 0.1", true, ""},
        {"7\n", "7.0000001\n", "float_tolerance 1e-3", false,
         "       cuvantul 1: asteptat \"7\", primit \"7.0000001\"\n"}, // integers stay exact
        {"1 2\n", "1  2\n", "space_change_sensitive", false,
         "       linia 1: asteptat \"1 2\", primit \"1  2\"\n"},
        {"1 2\n", "1 2   \n\n", "space_change_sensitive case_sensitive", true, ""},
    };
    for (const Case& c : cases) {
        std::string detail;
        const VerdictKind kind = compared_by_words(c.expected, c.output, c.flags, detail);
        EXPECT_EQ(kind == VerdictKind::ok, c.right) << c.output << " / " << c.flags;
        EXPECT_EQ(detail, c.detail) << c.output << " / " << c.flags;
    }
}
