/*
 * Builds the set of tests and finds the expected answer of each. test_set gathers the tests,
 * generated or read from folders, and numbers them; model_answers runs the model on that list and
 * pairs each test with its answer and the model's time and memory; export_set writes those pairs
 * to a folder with a README. The number given in test_set stays with the test through all three.
 */
#include "raspunsuri.h"

#include "executie.h"
#include "oprire.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The exercise's example first, then the generated tests.
std::vector<Test> generated_tests(const Settings& s, const Exercise& exercise) {
    std::vector<Test> tests;
    const fs::path example = exercise_folder(exercise.name);
    // Without this folder the set starts with the generated tests. Input files are stored under
    // their names, so the order in which the directory is listed does not matter; those neither
    // called tastatura.txt nor ending in .in are skipped.
    if (fs::is_directory(example)) {
        Test t{"exemplul din examples/" + exercise.name, {}, ""};
        for (const auto& entry : fs::directory_iterator(example)) {
            const std::string file = entry.path().filename().string();
            if (file == "tastatura.txt")
                t.typed = read_file(entry.path());
            else if (entry.path().extension() == ".in")
                t.files[file] = read_file(entry.path());
        }
        tests.push_back(t);
    }
    // Seeded once for the whole set; each call also gets the test's position and the total, so a
    // test may change with -n as well as with the seed.
    std::mt19937 random(s.seed);
    for (int k = 0; k < s.tests; k++)
        tests.push_back(exercise.generate(k, s.tests, random));
    return tests;
}

// The limits line of an exported set: as given, else from the model's time and memory as a
// grading would set them on its slowest and its largest test.
std::string export_limits(const Settings& s, const std::vector<Expected>& expected) {
    double seconds = 1;
    long long kb = 256 * 1024;
    for (const Expected& e : expected) {
        // The floors are 1 s and 256 MB: a model that needs at most 0.5 s and 100 MB gives 1.5 s,
        // while twice its memory, 200 MB, stays under the floor.
        seconds = std::max(seconds, 3 * e.seconds);
        kb = std::max(kb, 2 * e.peak_kb);
    }
    // 0 means not given; a given limit replaces the computed one even when it is lower.
    if (s.seconds > 0)
        seconds = s.seconds;
    if (s.memory_mb > 0)
        kb = s.memory_mb * 1024;
    char limits[160];
    // Memory is rounded up to whole MB, so that the printed limit is not below the computed one:
    // 300000 kB gives 293 MB.
    std::snprintf(limits, sizeof limits,
                  "Limita de timp: %.1f s de procesor pe test. Limita de memorie: %lld MB.\n",
                  seconds, (kb + 1023) / 1024);
    return limits;
}

// The README.txt of an exported set: enough to set the problem up on an online judge.
std::string export_readme(const Settings& s, const Exercise& exercise,
                          const std::vector<Expected>& expected) {
    const std::string& in = exercise.input;
    std::string text = "Teste pentru exercitiul " + exercise.name + "\n";
    if (s.from_dir.empty())
        text += "Samanta " + std::to_string(s.seed) + ", " + std::to_string(expected.size()) +
                " teste: exemplul, apoi " + std::to_string(s.tests) + " generate (evaluator " +
                exercise.name + " --exporta DIR -s " + std::to_string(s.seed) + " -n " +
                std::to_string(s.tests) + ").\n";
    else
        text += std::to_string(expected.size()) + " teste, din " + s.from_dir + ".\n";
    text +=
        "Programul citeste " +
        (in.empty() ? std::string("de la tastatura (intrarea standard)")
                    : in + " din directorul curent") +
        " si scrie " +
        (exercise.output.empty() ? std::string("pe ecran (iesirea standard)") : exercise.output) +
        ".\n";
    text += "Testul NN are intrarea in NN-" + exercise.name + ".in si raspunsul asteptat in NN-" +
            exercise.name + ".ok.\n";
    text += export_limits(s, expected);
    text += s.exact ? "Comparare: octet cu octet.\n"
                    : "Comparare: spatiile de la capat de rand si lipsa ultimului sfarsit de "
                      "linie sunt iertate.\n";
    return text;
}

// The tests of a folder, after those already read; a wrong folder is a wrong command.
void read_folder(const std::string& dir, const Exercise& exercise, std::vector<StoredTest>& tests) {
    const std::string error = import_tests(dir, exercise, tests);
    if (!error.empty())
        usage_error(error);
}

// Said once, before any test runs: the tests of a folder that bring no .ok, whose expected answer
// is the model's.
void say_unanswered(const std::vector<StoredTest>& given) {
    std::vector<std::string> names;
    for (const StoredTest& t : given)
        if (t.from_disk && !t.answered)
            names.push_back(t.test.what);
    if (names.empty())
        return;
    std::string line = names.size() == 1 ? "Un test nu are .ok, iar raspunsul lui il da modelul:"
                                         : std::to_string(names.size()) +
                                               " teste nu au .ok, iar raspunsul lor il da modelul:";
    const size_t shown_names = std::min<size_t>(names.size(), 5);
    for (size_t i = 0; i < shown_names; i++)
        line += (i > 0 ? ", " : " ") + shown(names[i]);
    if (names.size() > shown_names)
        line += " si inca " + std::to_string(names.size() - shown_names);
    std::printf("%s\n", line.c_str());
}

// The last name of a folder's path, as a kept test set's folder names it: "set" for "a/set/".
std::string folder_name(const std::string& dir) {
    // A closing slash leaves an empty last name after normalizing, so the parent is taken: a/set/
    // gives set. The root's parent is the root itself, whose last name is still empty, hence the
    // fixed word.
    fs::path path = fs::absolute(dir).lexically_normal();
    if (path.filename().empty())
        path = path.parent_path();
    return path.filename().empty() ? "radacina" : path.filename().string();
}

} // namespace

std::vector<Expected> model_answers(const std::string& model, const Exercise& exercise,
                                    const std::vector<StoredTest>& given) {
    std::vector<Expected> expected;
    for (const StoredTest& t : given) {
        Limits limits;
        limits.seconds = 600;
        limits.write_bytes = 0;
        limits.stack_bytes = 256ll << 20; // the default memory limit of a solution
        // The model runs even on tests that bring their own answer, because its time and memory
        // are recorded as well.
        const Ran ran = execute(model, t.test, exercise.output, limits);
        const bool ran_well = ran.outcome.exit_code == 0;
        const std::string why = shown(ran.err.substr(0, ran.err.find('\n')));
        // A failed model stops the work only where its answer is needed: a test from a folder is
        // then a wrong command, a generated one an internal error. A test with its own answer
        // stays, with 0 for time and memory, which leaves the maxima in export_limits unmoved. The
        // scratch directory goes first because usage_error exits without unwinding.
        if (!ran_well && !t.answered && t.from_disk) {
            remove_scratch();
            usage_error("testul " + t.test.what + " nu are .ok, iar modelul nu il accepta: " + why);
        }
        if (!ran_well && !t.answered)
            throw InternalError("modelul nu a acceptat testul " + std::to_string(t.number) + ": " +
                                why);
        // The test's own answer comes before the model's, which is its standard output, or the
        // file it wrote where the exercise names one.
        expected.push_back({t.test,
                            t.answered                ? t.answer
                            : exercise.output.empty() ? ran.out
                                                      : ran.output_file,
                            ran_well ? ran.outcome.cpu_seconds : 0,
                            ran_well ? ran.outcome.peak_kb : 0, t.number});
    }
    return expected;
}

std::vector<StoredTest> test_set(const Settings& s, const Exercise& exercise) {
    std::vector<StoredTest> given;
    if (!s.from_dir.empty())
        read_folder(s.from_dir, exercise, given);
    else
        for (const Test& t : generated_tests(s, exercise))
            given.push_back({t, "", false, false, 0});
    if (!s.added_dir.empty())
        read_folder(s.added_dir, exercise, given);
    // Numbered before --test picks one, so that test keeps the number it has in the whole set.
    for (size_t k = 0; k < given.size(); k++)
        given[k].number = k + 1;
    if (s.only_test > 0) {
        if (static_cast<size_t>(s.only_test) > given.size())
            usage_error("--test " + std::to_string(s.only_test) + ": setul are doar " +
                        std::to_string(given.size()) + " teste");
        // --test 3 takes index 2; the braces copy the test before the assignment replaces the
        // vector that holds it.
        given = {given[s.only_test - 1]};
    }
    say_unanswered(given);
    return given;
}

// --din a/set/ with --adauga more gives din-set-adauga-more. --test is not part of the name, so a
// single test shares the name of its whole set.
std::string set_name(const Settings& s) {
    std::string name = s.from_dir.empty()
                           ? "samanta" + std::to_string(s.seed) + "-n" + std::to_string(s.tests)
                           : "din-" + folder_name(s.from_dir);
    if (!s.added_dir.empty())
        name += "-adauga-" + folder_name(s.added_dir);
    return name;
}

void export_set(const Settings& s, const Exercise& exercise,
                const std::vector<Expected>& expected) {
    std::vector<StoredTest> set;
    for (const Expected& e : expected)
        set.push_back({e.test, e.answer, true, false, e.number});
    const std::string error =
        export_tests(s.export_dir, exercise, set, export_readme(s, exercise, expected));
    if (!error.empty()) {
        // Done by hand before usage_error, whose exit would skip any cleanup left to the callers'
        // destructors.
        remove_scratch();
        usage_error(error);
    }
    std::printf("%zu teste scrise in %s/\n", set.size(), s.export_dir.c_str());
}
