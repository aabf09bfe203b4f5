// evaluator: grades solutions of an exercise of exercitii.txt against its model program.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*/main.c several solutions: a summary at the end
//
// The front end over the grading library (notare/): the command line, what is printed, the
// exit status.
#include "clasa.h"
#include "executie.h"
#include "fisiere.h"
#include "izolare.h"
#include "limite.h"
#include "notare.h"
#include "oprire.h"
#include "optiuni.h"
#include "raport.h"
#include "raspunsuri.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether the runs get a sandbox: as asked. Where none can be built, no solution runs, unless
// --fara-izolare said to run them with the user's rights.
bool sandboxed(const Options& o) {
    if (o.isolated && !isolation_problem().empty()) {
        std::fprintf(stderr,
                     "evaluator: solutiile nu pot rula izolate: %s\n(instalati pachetul "
                     "bubblewrap, sau evaluati cu --fara-izolare, cu drepturile dumneavoastra)\n",
                     isolation_problem().c_str());
        std::exit(2);
    }
    return o.isolated;
}

// The tests, with the answers of a set from disk.
std::vector<StoredTest> test_set(const Options& o, const Exercise& exercise) {
    std::vector<StoredTest> given;
    if (!o.from_dir.empty()) {
        const std::string error = import_tests(o.from_dir, exercise, given);
        if (!error.empty())
            usage_error(error);
    } else {
        for (const Test& t : generated_tests(o, exercise))
            given.push_back({t, ""});
    }
    return given;
}

void print_report(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// --csv and --raport: the whole class's results.
void write_class_files(const Options& o, const Context& context, const Exercise& exercise,
                       const std::vector<Expected>& expected, const std::vector<Grade>& grades,
                       const std::string& interruption = "") {
    Session session;
    session.exercise = exercise.name;
    session.seed = o.seed;
    session.source = tests_source(o, exercise);
    session.time_rule = time_rule(o);
    session.memory_rule = memory_rule(o);
    session.isolated = context.isolated;
    session.interruption = interruption;
    for (const Expected& e : expected)
        session.tests.push_back(e.test);
    if (!o.csv.empty() && !write_csv(o.csv, session, grades))
        throw InternalError("nu se poate scrie " + o.csv);
    if (!o.page.empty() && !write_page(o.page, session, grades))
        throw InternalError("nu se poate scrie " + o.page);
}

// --exporta: the tests and the model's answers as a set, before any solution is graded.
void write_export(const Options& o, const Exercise& exercise, const std::vector<Expected>& expected,
                  Scratches& scratches) {
    const std::string error = export_set(o, exercise, expected, o.export_dir);
    if (!error.empty()) {
        scratches.remove();
        usage_error(error);
    }
    std::printf("%zu teste scrise in %s/\n", expected.size(), o.export_dir.c_str());
}

// The solutions graded whole so far, each in its place, for a grading that a signal stops.
struct Graded {
    std::mutex lock;
    std::vector<std::optional<Grade>> grades;
};

// What a signal leaves of a grading: the solutions graded whole, in the summary and, when asked
// for, the class files, marked as an interrupted grading.
void report_interrupted(const Options& o, const Context& context, const Exercise& exercise,
                        const std::vector<Expected>& expected, Graded& graded, int signal) {
    std::vector<Grade> grades;
    const std::lock_guard<std::mutex> held(graded.lock);
    for (const std::optional<Grade>& g : graded.grades)
        if (g)
            grades.push_back(*g);
    const std::string note = "evaluare intrerupta (" + signal_name(signal) +
                             "): " + std::to_string(grades.size()) + " din " +
                             std::to_string(graded.grades.size()) + " solutii evaluate";
    print_summary(grades, note);
    try {
        write_class_files(o, context, exercise, expected, grades, note);
    } catch (const InternalError& e) {
        std::fprintf(stderr, "evaluator: eroare interna: %s\n", e.what());
    }
}

// Every solution graded, and what a signal that stops the grading shows of it.
std::vector<Grade> grade_showing(Context& context, const Options& o, const Exercise& exercise,
                                 const std::vector<Expected>& expected,
                                 const std::vector<Solution>& solutions,
                                 Interruption& interruption) {
    Graded graded;
    graded.grades.resize(solutions.size());
    context.graded = [&graded](size_t i, const Grade& g) {
        const std::lock_guard<std::mutex> held(graded.lock);
        graded.grades[i] = g;
    };
    const Showing showing(interruption, [&](int signal) {
        report_interrupted(o, context, exercise, expected, graded, signal);
    });
    std::vector<Grade> grades = grade(context, exercise, o, expected, solutions);
    context.graded = nullptr;
    return grades;
}

// The tests, the model's answers, the grading; 0 when every solution passed every test.
int evaluate(const Options& o, Scratches& scratches, Interruption& interruption) {
    const Exercise& exercise = *find_exercise(o.exercise);
    Context context;
    context.models = self_directory();
    const std::string model = context.models + "/" + exercise.name;
    if (access(model.c_str(), X_OK) != 0)
        usage_error("nu exista programul model " + model + " (construiti-l cu make)");
    const std::vector<Solution> solutions = solutions_of(o.solutions, exercise.name);
    for (const Solution& solution : solutions)
        check_kept_place(solution.kept);
    const std::vector<StoredTest> given = test_set(o, exercise);
    context.isolated = sandboxed(o);
    context.scratch_root = scratches.make();
    if (context.scratch_root.empty())
        throw InternalError("nu se poate crea un director temporar");
    context.report = print_report;

    const std::vector<Expected> expected =
        model_answers(context, exercise, given, !o.from_dir.empty());
    if (!o.export_dir.empty())
        write_export(o, exercise, expected, scratches);
    const std::vector<Grade> grades =
        grade_showing(context, o, exercise, expected, solutions, interruption);
    scratches.remove();

    if (grades.size() > 1)
        print_summary(grades);
    write_class_files(o, context, exercise, expected, grades);
    const bool all_ok = std::all_of(grades.begin(), grades.end(), [](const Grade& g) {
        return g.compiled && g.first_failed == 0;
    });
    return all_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    Scratches scratches;
    Interruption interruption;
    watch_signals(scratches, interruption);
    const Options o = parse(argc, argv);
    if (o.statement) {
        // The statement, then, after a blank line, the common rules that it links.
        std::string text;
        for (const fs::path& file : {statement_file(o.exercise), common_rules_file()}) {
            if (!fs::is_regular_file(file))
                usage_error("nu exista enuntul " + file.string());
            text += (text.empty() ? "" : "\n") + read_file(file.string());
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        return evaluate(o, scratches, interruption);
    } catch (const InternalError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s\n", e.what());
    } catch (const fs::filesystem_error& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s: %s\n",
                     shown(e.path1().string()).c_str(), reason(e.code().value()).c_str());
    }
    scratches.remove();
    return 3;
}
