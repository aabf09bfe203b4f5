// evaluator: grades solutions of an exercise of exercitii.txt against its model program.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*/main.c several solutions: a summary at the end
//
// The front end over the grading library (notare/): the command line, what is printed, the
// exit status.
#include "asemanari.h"
#include "clasa.h"
#include "executie.h"
#include "fisiere.h"
#include "generatoare.h"
#include "izolare.h"
#include "limite.h"
#include "notare.h"
#include "oprire.h"
#include "optiuni.h"
#include "problema.h"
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

using notare::add_generated;
using notare::apply_limits;
using notare::check_kept_place;
using notare::common_rules_file;
using notare::Context;
using notare::counted;
using notare::examples_of;
using notare::Exercise;
using notare::Expected;
using notare::export_set;
using notare::find_exercise;
using notare::generated_tests;
using notare::Grade;
using notare::grade;
using notare::import_tests;
using notare::in_class_order;
using notare::InternalError;
using notare::memory_rule;
using notare::model_answers;
using notare::prepare_problem;
using notare::print_summary;
using notare::Problem;
using notare::problem_answers;
using notare::problem_tests_source;
using notare::read_problem;
using notare::reason;
using notare::self_directory;
using notare::Session;
using notare::shown;
using notare::Solution;
using notare::solutions_of;
using notare::stack_shortfall;
using notare::statement_file;
using notare::StoredTest;
using notare::Test;
using notare::tests_source;
using notare::time_rule;
using notare::UnanswerableTest;
using notare::write_csv;
using notare::write_package;
using notare::write_page;
using rulare::isolation_problem;
using rulare::isolation_remedy;
using rulare::read_file;
using rulare::signal_name;
using rulare::start_runner;

namespace fs = std::filesystem;

namespace {

// Whether the runs get a sandbox: as asked. Where none can be built, no solution runs, unless
// --fara-izolare said to run them with the user's rights.
bool sandboxed(const Options& o) {
    if (o.isolated && !isolation_problem().empty()) {
        std::fprintf(stderr,
                     "evaluator: solutiile nu pot rula izolate: %s\n(%s, sau evaluati cu "
                     "--fara-izolare, cu drepturile dumneavoastra)\n",
                     isolation_problem().c_str(), isolation_remedy().c_str());
        std::exit(2);
    }
    return o.isolated;
}

// The tests of a folder, after those already read; a wrong folder is a wrong command.
void read_folder(const std::string& dir, const Exercise& exercise, std::vector<StoredTest>& tests) {
    const std::string error = import_tests(dir, exercise, tests);
    if (!error.empty())
        usage_error(error);
}

// Said once, before any test runs: the tests of a folder that bring no .ok, whose expected answer
// is the model's.
void say_unanswered(const std::vector<StoredTest>& given, const std::string& extension) {
    std::vector<std::string> names;
    for (const StoredTest& t : given)
        if (t.from_disk && !t.answered)
            names.push_back(t.test.what);
    if (names.empty())
        return;
    std::string line = names.size() == 1
                           ? "Un test nu are " + extension + ", iar raspunsul lui il da modelul:"
                           : counted(static_cast<long long>(names.size()), "", "teste") +
                                 " nu au " + extension + ", iar raspunsul lor il da modelul:";
    const size_t listed = std::min<size_t>(names.size(), 5);
    for (size_t i = 0; i < listed; i++)
        line += (i > 0 ? ", " : " ") + shown(names[i]);
    if (names.size() > listed)
        line += " si inca " + std::to_string(names.size() - listed);
    std::printf("%s\n", line.c_str());
}

// The tests: the examples and the generated ones, or a set from disk, then the tests --adauga
// adds, with the answers they bring; with --test, only that one, under its number.
std::vector<StoredTest> test_set(const Options& o, const Exercise& exercise,
                                 const std::vector<StoredTest>& own) {
    std::vector<StoredTest> given;
    if (!o.from_dir.empty())
        read_folder(o.from_dir, exercise, given);
    else if (!o.problem.empty())
        given = own;
    else
        for (const Test& t : generated_tests(o, exercise))
            given.push_back({t, "", false, false, 0});
    if (!o.added_dir.empty())
        read_folder(o.added_dir, exercise, given);
    for (size_t k = 0; k < given.size(); k++)
        given[k].number = k + 1;
    if (o.only_test > 0) {
        if (static_cast<size_t>(o.only_test) > given.size())
            usage_error("--test " + std::to_string(o.only_test) + ": setul are doar " +
                        counted(static_cast<long long>(given.size()), "un test", "teste"));
        given = {given[o.only_test - 1]};
    }
    say_unanswered(given, o.answers);
    return given;
}

// The last name of a folder's path, as a kept test set's folder names it: "set" for "a/set/".
std::string folder_name(const std::string& dir) {
    fs::path path = fs::absolute(dir).lexically_normal();
    if (path.filename().empty())
        path = path.parent_path();
    return path.filename().empty() ? "radacina" : path.filename().string();
}

// The folder under a solution's kept folder that a test set gets, so that gradings on other
// sets keep theirs: "samanta1-n20", "din-set", "samanta1-n20-adauga-mele".
std::string set_name(const Options& o) {
    std::string name = o.from_dir.empty()
                           ? "samanta" + std::to_string(o.seed) + "-n" + std::to_string(o.tests)
                           : "din-" + folder_name(o.from_dir);
    if (!o.added_dir.empty())
        name += "-adauga-" + folder_name(o.added_dir);
    return name;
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
    session.source = o.tests_from.empty() ? tests_source(o, exercise) : o.tests_from;
    if (!o.added_dir.empty())
        session.source += ", si adaugate din " + o.added_dir;
    if (o.only_test > 0)
        session.source += "; doar testul " + std::to_string(o.only_test);
    session.time_rule = time_rule(o);
    session.memory_rule = memory_rule(o);
    session.isolated = context.isolated;
    session.interruption = interruption;
    for (const Expected& e : expected) {
        session.tests.push_back(e.test);
        session.numbers.push_back(e.number);
    }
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
    std::printf("%s %s in %s/\n",
                counted(static_cast<long long>(expected.size()), "Un test", "teste").c_str(),
                expected.size() == 1 ? "scris" : "scrise", o.export_dir.c_str());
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

// A problem's folder read, its limits taken where the command line gives none; a wrong folder
// is a wrong command.
Problem read_own(Options& o) {
    Problem p;
    const std::string wrong = read_problem(o.problem, p);
    if (!wrong.empty())
        usage_error(o.problem + ": " + wrong);
    apply_limits(p, o);
    return p;
}

// A problem's model, checker and generator compiled, and its tests with the generated ones
// after them; what fails stops the evaluator as a wrong command.
std::vector<StoredTest> own_tests(const Options& o, const Context& context, Problem& p,
                                  Scratches& scratches) {
    std::string wrong = prepare_problem(context, p);
    std::vector<StoredTest> tests = p.tests;
    if (wrong.empty())
        wrong = add_generated(context, p, o, tests);
    if (!wrong.empty()) {
        scratches.remove();
        usage_error(o.problem + ": " + wrong);
    }
    return tests;
}

// --pachet: the exercise written as a problem's folder, before any solution is graded.
void write_own_package(const Options& o, const Exercise& exercise,
                       const std::vector<Expected>& expected, Scratches& scratches) {
    const size_t examples =
        o.from_dir.empty() && o.only_test == 0 ? static_cast<size_t>(examples_of(exercise)) : 0;
    const std::string error = write_package(o.package_dir, exercise, o, expected, examples);
    if (!error.empty()) {
        scratches.remove();
        usage_error(error);
    }
    std::printf(
        "Problema %s scrisa in %s/: %s si %s (o evalueaza: evaluator %s SOLUTIE)\n",
        exercise.name.c_str(), o.package_dir.c_str(),
        counted(static_cast<long long>(std::min(examples, expected.size())), "un exemplu",
                "exemple")
            .c_str(),
        counted(static_cast<long long>(expected.size() - std::min(examples, expected.size())),
                "un test", "teste")
            .c_str(),
        o.package_dir.c_str());
}

// The tests, the model's answers, the grading; 0 when every solution passed every test.
int evaluate(const Options& given_options, Scratches& scratches, Interruption& interruption) {
    Options o = given_options;
    Problem own;
    if (!o.problem.empty())
        own = read_own(o);
    if (!o.problem.empty() && !own.archive && o.from_dir.empty())
        o.answers = ".ans";
    const Exercise& exercise = o.problem.empty() ? *find_exercise(o.exercise) : own.exercise;
    Context context;
    context.models = self_directory();
    const std::string model = context.models + "/" + exercise.name;
    if (o.problem.empty() && access(model.c_str(), X_OK) != 0)
        usage_error("nu exista programul model " + model + " (construiti-l cu make)");
    const std::vector<Solution> solutions =
        solutions_of(in_class_order(o.solutions), exercise.name, set_name(o));
    for (const Solution& solution : solutions)
        check_kept_place(solution.kept);
    context.isolated = sandboxed(o);
    const std::string stack = stack_shortfall(o);
    if (!stack.empty())
        std::fprintf(stderr, "evaluator: %s\n", stack.c_str());
    context.scratch_root = scratches.make();
    if (context.scratch_root.empty())
        throw InternalError("nu se poate crea un director temporar");
    std::vector<StoredTest> own_set;
    if (!o.problem.empty()) {
        own_set = own_tests(o, context, own, scratches);
        o.tests_from = problem_tests_source(own, o);
    }
    const std::vector<StoredTest> given = test_set(o, exercise, own_set);
    context.report = print_report;

    std::vector<Expected> expected;
    try {
        expected = o.problem.empty() ? model_answers(context, exercise, given)
                                     : problem_answers(context, own, given);
    } catch (const UnanswerableTest& e) {
        scratches.remove();
        usage_error(e.what());
    }
    if (!o.export_dir.empty())
        write_export(o, exercise, expected, scratches);
    if (!o.package_dir.empty())
        write_own_package(o, exercise, expected, scratches);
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
    if (o.statement && !o.problem.empty()) {
        Options read = o;
        const Problem p = read_own(read);
        if (!fs::is_regular_file(p.exercise.statement))
            usage_error(p.statement_tex.empty()
                            ? "problema nu are enunt (enunt.md sau problem_statement/problem.ro.md)"
                            : "enuntul problemei e doar in LaTeX: " + p.statement_tex.string());
        const std::string text = read_file(p.exercise.statement.string());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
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
    if (o.alike >= 0)
        return print_alike(o, scratches);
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
