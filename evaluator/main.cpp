// evaluator: grades a solution of an exercise listed in exercitii.txt against the model program.
// Each test runs the model and the solution in scratch directories of their own, under limits of
// time, memory and output, and compares what they wrote.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*/main.c several solutions: a summary at the end
//
// This file is the pipeline, in evaluate(): the command line (optiuni.cpp), the tests and the
// model's answers on them (raspunsuri.cpp), the grading, which compiles, runs (executie.cpp),
// judges and reports (notare.cpp), then the summary and the class files (clasa.cpp).
#include "clasa.h"
#include "executie.h"
#include "izolare.h"
#include "notare.h"
#include "oprire.h"
#include "optiuni.h"
#include "raport.h"
#include "raspunsuri.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string time_rule(const Settings& s) {
    char given[32];
    std::snprintf(given, sizeof given, "%g", s.seconds);
    return s.seconds > 0 ? std::string(given) + " s de procesor pe test"
                         : "1 s de procesor pe test, sau de 3 ori timpul modelului daca e mai mult";
}

std::string memory_rule(const Settings& s) {
    return s.memory_mb > 0 ? std::to_string(s.memory_mb) + " MB"
                           : "256 MB, sau de 2 ori memoria modelului daca e mai mult";
}

// Whether the runs get a sandbox: as asked, unless this system cannot build one.
bool sandboxed(const Settings& s) {
    if (s.isolated && !isolation_problem().empty()) {
        std::fprintf(stderr, "evaluator: atentie: %s; solutiile ruleaza fara izolare\n",
                     isolation_problem().c_str());
        return false;
    }
    return s.isolated;
}

// --csv and --raport: the whole class's results.
void write_class_files(const Settings& s, const Exercise& exercise,
                       const std::vector<Expected>& expected, const std::vector<Grade>& grades) {
    Session session;
    session.exercise = exercise.name;
    session.seed = s.seed;
    session.source = s.from_dir.empty() ? "exemplul si " + std::to_string(s.tests) + " generate"
                                        : "din " + s.from_dir;
    if (!s.added_dir.empty())
        session.source += ", si adaugate din " + s.added_dir;
    if (s.only_test > 0)
        session.source += "; doar testul " + std::to_string(s.only_test);
    session.time_rule = time_rule(s);
    session.memory_rule = memory_rule(s);
    session.isolated = isolated;
    for (const Expected& e : expected) {
        session.tests.push_back(e.test);
        session.numbers.push_back(e.number);
    }
    if (!s.csv.empty() && !write_csv(s.csv, session, grades))
        throw InternalError("nu se poate scrie " + s.csv);
    if (!s.page.empty() && !write_page(s.page, session, grades))
        throw InternalError("nu se poate scrie " + s.page);
}

// The tests, the model's answers, then every solution graded and reported. Exit status 0 when
// every solution passed every test.
int evaluate(const Settings& s) {
    const Exercise& exercise = *find_exercise(s.exercise);
    const std::string model = self_directory() + "/" + exercise.name;
    if (access(model.c_str(), X_OK) != 0)
        usage_error("nu exista programul model " + model + " (construiti-l cu make)");
    const std::vector<Solution> solutions =
        solutions_of(in_class_order(s.solutions), exercise.name, set_name(s));
    for (const Solution& solution : solutions)
        check_kept_place(solution.kept);
    const std::vector<StoredTest> given = test_set(s, exercise);
    isolated = sandboxed(s);
    scratch_root = new_scratch();
    if (scratch_root.empty())
        throw InternalError("nu se poate crea un director temporar");

    const std::vector<Expected> expected = model_answers(model, exercise, given);
    if (!s.export_dir.empty())
        export_set(s, exercise, expected);
    const std::vector<Grade> grades = grade_all(s, exercise, expected, solutions);
    remove_scratch();

    if (grades.size() > 1)
        print_summary(grades);
    write_class_files(s, exercise, expected, grades);
    const bool all_ok = std::all_of(grades.begin(), grades.end(), [](const Grade& g) {
        return g.compiled && g.first_failed == 0;
    });
    return all_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    watch_signals();
    const Settings s = parse(argc, argv);
    if (s.statement) {
        const fs::path statement = statement_file(s.exercise);
        if (!fs::is_regular_file(statement))
            usage_error("nu exista enuntul " + statement.string());
        const std::string text = read_file(statement.string());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        return evaluate(s);
    } catch (const InternalError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s\n", e.what());
    } catch (const fs::filesystem_error& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s: %s\n",
                     shown(e.path1().string()).c_str(), reason(e.code().value()).c_str());
    }
    remove_scratch();
    return 3;
}
