/*
 * Gathers the tests of a grading, runs the model on them and writes the answered set out.
 * generated_tests builds plain tests; model_answers takes StoredTest entries and turns each into
 * an Expected, which pairs the answer with the model's time and memory. Those two figures go
 * through test_limits for the README's limits, and export_set hands the Expected list to
 * export_tests. examples_of decides both which folders are read and the count that tests_source
 * reports, so the two agree.
 */
#include "raspunsuri.h"

#include "executie.h"
#include "fisiere.h"
#include "generatoare.h"
#include "limite.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace notare {

using rulare::Limits;
using rulare::read_file;

namespace fs = std::filesystem;

namespace {

// The example in a folder: its task files and its typed input.
Test example_in(const fs::path& folder, const std::string& what) {
    Test t{what, {}, ""};
    // The visiting order is unspecified, which does no harm because each file is stored under its
    // own name. Subfolders are not entered, so the first example does not pick up the files of
    // exemplul2/ inside it. A folder that cannot be opened throws.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file == "tastatura.txt")
            t.typed = read_file(entry.path());
        else if (entry.path().extension() == ".in" && entry.is_regular_file())
            t.files[file] = read_file(entry.path());
    }
    return t;
}

} // namespace

int examples_of(const Exercise& exercise) {
    return static_cast<int>(example_folders(exercise_folder(exercise.name)).size());
}

std::vector<Test> generated_tests(const Settings& s, const Exercise& exercise) {
    std::vector<Test> tests;
    const fs::path example = exercise_folder(exercise.name);
    // The first example lies directly in the exercise's folder and the later ones in subfolders of
    // it: k = 1 reads the folder itself, k = 2 reads exemplul2/ inside it.
    for (int k = 1; k <= examples_of(exercise); k++)
        tests.push_back(k == 1 ? example_in(example, "exemplul din examples/" + exercise.name)
                               : example_in(example / ("exemplul" + std::to_string(k)),
                                            "exemplul " + std::to_string(k)));
    for (const Test& t : boundary_tests(exercise.name))
        tests.push_back(t);
    // Seeded once, before the loop: seeding inside it would start every call from the same state.
    // The standard fixes the sequence mt19937 gives for a seed, so a seed means the same draws on
    // every platform.
    std::mt19937 random(s.seed);
    for (int k = 0; k < s.tests; k++)
        tests.push_back(exercise.generate(k, s.tests, random));
    return tests;
}

namespace {

// The limits of an exported set for a language: as given, else from the model's time and
// memory as a grading would set them on its slowest and its largest test.
TestLimits worst_limits(const Settings& s, const std::vector<Expected>& expected, Kind language) {
    // Starting from a model that took no time and no memory gives an empty set its limits too.
    // Time and memory are then raised separately, so they may come from different tests: 1 s with
    // 64 MB and 0.5 s with 128 MB give 1 s with 128 MB.
    TestLimits worst = test_limits(s, 0, 0, language);
    for (const Expected& e : expected) {
        const TestLimits limits = test_limits(s, e.seconds, e.peak_kb, language);
        worst.seconds = std::max(worst.seconds, limits.seconds);
        worst.kb = std::max(worst.kb, limits.kb);
    }
    return worst;
}

// The limits lines of an exported set: C and C++'s, then the time of the other languages.
std::string export_limits(const Settings& s, const std::vector<Expected>& expected) {
    const TestLimits worst = worst_limits(s, expected, Kind::cpp);
    char limits[240];
    // Kilobytes are rounded up to whole megabytes, so the printed limit is not below the real one:
    // 65537 KB gives 65 MB, not 64. For Pascal and Python only the time is taken. snprintf cuts at
    // the buffer's size, so longer wording needs a larger buffer.
    std::snprintf(limits, sizeof limits,
                  "Limita de timp: %.1f s de procesor pe test. Limita de memorie: %lld MB.\n"
                  "Limita de timp pentru Pascal: %.1f s; pentru Python 3: %.1f s.\n",
                  worst.seconds, (worst.kb + 1023) / 1024,
                  worst_limits(s, expected, Kind::pascal).seconds,
                  worst_limits(s, expected, Kind::python).seconds);
    return limits;
}

// The README.txt of an exported set: enough to set the problem up on an online judge.
std::string export_readme(const Settings& s, const Exercise& exercise,
                          const std::vector<Expected>& expected) {
    const std::string& in = exercise.input;
    std::string text = "Teste pentru exercitiul " + exercise.name + "\n";
    if (s.from_dir.empty())
        text += "Samanta " + std::to_string(s.seed) + ", " +
                counted(static_cast<long long>(expected.size()), "un test", "teste") + ": " +
                tests_source(s, exercise) + " (evaluator " + exercise.name + " --exporta DIR -s " +
                std::to_string(s.seed) + " -n " + std::to_string(s.tests) + ").\n";
    else
        text += counted(static_cast<long long>(expected.size()), "Un test", "teste") + ", din " +
                s.from_dir + ".\n";
    text +=
        "Programul citeste " +
        (in.empty() ? std::string("de la tastatura (intrarea standard)")
                    : in + " din directorul curent") +
        " si scrie " +
        (exercise.output.empty() ? std::string("pe ecran (iesirea standard)") : exercise.output) +
        ".\n";
    // These names must stay in step with the ones export_tests builds.
    text += "Testul NN are intrarea in NN-" + exercise.name + ".in si raspunsul asteptat in NN-" +
            exercise.name + ".ok.\n";
    text += export_limits(s, expected);
    text += s.exact ? "Comparare: octet cu octet.\n"
                    : "Comparare: spatiile de la capat de rand si lipsa ultimului sfarsit de "
                      "linie sunt iertate.\n";
    return text;
}

} // namespace

std::string tests_source(const Settings& s, const Exercise& exercise) {
    if (!s.from_dir.empty())
        return "din " + s.from_dir;
    return counted(examples_of(exercise), "un exemplu", "exemple") + ", " +
           counted(static_cast<long long>(boundary_tests(exercise.name).size()),
                   "un test la limite", "teste la limite") +
           " si " + std::to_string(s.tests) + " generate";
}

std::vector<Expected> model_answers(const Context& context, const Exercise& exercise,
                                    const std::vector<StoredTest>& given) {
    const std::string model =
        exercise.model.empty() ? context.models + "/" + exercise.name : exercise.model;
    std::vector<Expected> expected;
    for (size_t k = 0; k < given.size(); k++) {
        const StoredTest& t = given[k];
        Limits limits;
        limits.seconds = 600;
        limits.write_bytes = 0;
        limits.stack_bytes = DEFAULT_MB << 20; // as a solution gets at least
        const Ran ran = execute(context, model, t.test, exercise.output, limits);
        const bool ran_well = ran.outcome.exit_code == 0;
        // Only the first line of standard error goes into the messages; without a line end, find
        // returns npos and substr keeps the whole text. shown() escapes control bytes before they
        // reach an exception's text.
        const std::string why = shown(ran.err.substr(0, ran.err.find('\n')));
        // This check comes before the general one below, so that a bad set from disk is told apart
        // from a model that fails on a test of our own. A test with its own answer passes both
        // checks.
        if (!ran_well && !t.answered && t.from_disk)
            throw UnanswerableTest("testul " + t.test.what +
                                   " nu are .ok, iar modelul nu il accepta: " + why);
        // Zero means the test has no number yet. A test numbered 7 that is graded alone keeps 7,
        // although its k is 0.
        const size_t number = t.number > 0 ? t.number : k + 1;
        if (!ran_well && !t.answered)
            throw InternalError("modelul nu a acceptat testul " + std::to_string(number) + ": " +
                                why);
        // An answer that came with the test wins even when the model ran well. After a failed run
        // the figures are 0, so the time and memory of a broken run do not set the limits.
        expected.push_back({t.test,
                            t.answered                ? t.answer
                            : exercise.output.empty() ? ran.out
                                                      : ran.output_file,
                            ran_well ? ran.outcome.cpu_seconds : 0,
                            ran_well ? ran.outcome.peak_kb : 0, number});
    }
    return expected;
}

std::string export_set(const Settings& s, const Exercise& exercise,
                       const std::vector<Expected>& expected, const std::string& dir) {
    std::vector<StoredTest> set;
    // export_tests names the files by position in this list, starting from 1, and does not look at
    // e.number.
    for (const Expected& e : expected)
        set.push_back({e.test, e.answer, true, false, e.number});
    return export_tests(dir, exercise, set, export_readme(s, exercise, expected));
}

} // namespace notare
