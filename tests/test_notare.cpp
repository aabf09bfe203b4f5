// The grading library on its own, without the evaluator's command line: two gradings in one
// process, each with a context of its own, give the verdicts and the report the command line
// gives.
#include "harness.h"
#include "report_lines.h"

#include "exercitii.h"
#include "izolare.h"
#include "notare.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using notare::Context;
using notare::Exercise;
using notare::find_exercise;
using notare::generated_tests;
using notare::Grade;
using notare::grade;
using notare::model_answers;
using notare::Settings;
using notare::Solution;
using notare::StoredTest;
using notare::Test;
using notare::TestResult;
using notare::verdict_text;
using rulare::isolation_problem;
using rulare::remove_whole;

namespace fs = std::filesystem;

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";
// In the order of a class list, which the command line grades them in.
const std::vector<std::string> SOLUTIONS = {FIXTURES + "cade.cpp", FIXTURES + "in_ordine.cpp",
                                            FIXTURES + "inversa.c"};

// A solution's report up to its score, times and memory left out: the lines after it say where
// the command line keeps the failing tests, which the library's grading here does not.
std::vector<std::string> scored_part(const std::string& report) {
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(report)) {
        if (line.find(" pastreaza doar primii ") != std::string::npos)
            continue; // a note on a kept file: the command line keeps failing tests, not this
        lines.push_back(without_time_and_memory(line));
        if (line.rfind("Punctaj: ", 0) == 0)
            break;
    }
    return lines;
}

// The command line's grading of SOLUTIONS: its stdout and the verdicts of its CSV, a row each.
std::vector<std::vector<std::string>> command_line(bool isolated, std::string& out) {
    Options options;
    options.args = {"lista_inversa", "-n", "3", "-j", "1", "--csv", "v.csv"};
    options.args.insert(options.args.end(), SOLUTIONS.begin(), SOLUTIONS.end());
    if (!isolated)
        options.args.push_back("--fara-izolare");
    options.seconds = 600;
    Result r = run("evaluator", {}, "", options);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    out = r.out;
    std::vector<std::vector<std::string>> verdicts;
    const std::vector<std::string> csv = lines_of(r.files["v.csv"]);
    for (size_t k = 1; k < csv.size(); k++) {
        const std::vector<std::string> fields = csv_fields(csv[k]);
        verdicts.emplace_back(fields.begin() + 2, fields.end());
    }
    return verdicts;
}

// SOLUTIONS graded by the library, with a context of its own; `streamed` gets the report.
std::vector<Grade> library(bool isolated, std::string& streamed) {
    std::string scratch = (fs::temp_directory_path() / "notare-XXXXXX").string();
    if (!mkdtemp(scratch.data()))
        return {};
    Context context;
    context.scratch_root = scratch;
    context.isolated = isolated;
    context.models = PROGRAMS_DIR;
    context.report = [&streamed](const std::string& text) { streamed += text; };
    Settings settings;
    settings.tests = 3;
    settings.threads = 1;
    const Exercise& exercise = *find_exercise("lista_inversa");
    std::vector<StoredTest> tests;
    for (const Test& t : generated_tests(settings, exercise))
        tests.push_back({t, ""});
    std::vector<Solution> solutions;
    for (const std::string& path : SOLUTIONS)
        solutions.push_back({path, fs::path(path).filename().string(), ""});
    const std::vector<Grade> grades =
        grade(context, exercise, settings, model_answers(context, exercise, tests), solutions);
    remove_whole(scratch);
    EXPECT_FALSE(fs::exists(scratch));
    return grades;
}

// What a front end lays out itself of a failing test: the report's lines under the test's own
// line (there are no kept files here), each without its indent. Returns how many it has.
size_t lines_under(const TestResult& r) {
    std::vector<std::string> under = lines_of(r.lines), given;
    under.erase(under.begin());
    for (const std::vector<std::string>* part : {&r.why, &r.input})
        for (const std::string& line : *part)
            given.push_back("       " + line);
    EXPECT_EQ(given, under) << r.lines;
    EXPECT_EQ(r.input_shown, !r.input.empty()) << r.lines;
    return given.size();
}

void compare(bool isolated, const std::vector<Grade>& grades, const std::string& streamed) {
    std::string out;
    const std::vector<std::vector<std::string>> expected = command_line(isolated, out);
    ASSERT_EQ(grades.size(), expected.size()) << out;
    std::string whole;
    size_t shown_under = 0;
    for (size_t i = 0; i < grades.size(); i++) {
        std::vector<std::string> verdicts;
        for (const TestResult& r : grades[i].results)
            verdicts.push_back(verdict_text(r.verdict));
        EXPECT_EQ(verdicts, expected[i]) << grades[i].report;
        for (const TestResult& r : grades[i].results)
            if (r.verdict.kind != notare::VerdictKind::ok)
                shown_under += lines_under(r);
        const size_t from = out.find("\nSolutia " + grades[i].path + ",");
        ASSERT_NE(from, std::string::npos) << out;
        EXPECT_EQ(scored_part(grades[i].report), scored_part(out.substr(from))) << out;
        whole += grades[i].report;
    }
    EXPECT_EQ(streamed, whole);
    EXPECT_GT(shown_under, 0u) << whole;
}

// Both at once, on two threads: nothing of one grading is shared with the other.
TEST(Notare, TwoContextsGradeAsTheCommandLine) {
    // As the harness starts the evaluator: a sanitizer build of a model leaks its list nodes.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const bool can_isolate = isolation_problem().empty();
    std::vector<Grade> plain, isolated;
    std::string plain_report, isolated_report;
    std::thread other([&] {
        if (can_isolate)
            isolated = library(true, isolated_report);
    });
    plain = library(false, plain_report);
    other.join();
    compare(false, plain, plain_report);
    if (!can_isolate)
        GTEST_SKIP() << "graded without isolation only; no sandbox here: " << isolation_problem();
    compare(true, isolated, isolated_report);
}

} // namespace
