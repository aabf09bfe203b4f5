// A teacher's own problem, read from a folder and graded as a built-in exercise is. Two layouts:
//
//   the package layout of contest judges: problem.yaml (name, limits, input, output, validation),
//   enunt.md or problem_statement/problem.*.md, data/sample/ and data/secret/ (*.in with *.ans,
//   in subfolders too), submissions/accepted/ (the model), output_validators/NAME/ (a checker
//   that exits 42 for right and 43 for wrong), generators/ (gen SEED writes one input);
//
//   an olympiad archive: N-NAME.in with N-NAME.ok (or NAME.N.in, N.in with N.ok) and no
//   problem.yaml: the solution reads NAME.in and writes NAME.out.
//
// A grading of a problem, step by step:
//
//     Problem p;
//     std::string error = read_problem(dir, p);                   // the folder, nothing run
//     error = prepare_problem(context, p);                        // model, checker, generator
//     std::vector<StoredTest> tests = p.tests;
//     error = add_generated(context, p, settings, tests);        // gen SEED, after the rest
//     std::vector<Expected> expected = problem_answers(context, p, tests);
//     grade(context, p.exercise, settings, expected, solutions);  // notare.h
#pragma once

#include "context.h"
#include "exercitii.h"
#include "raspunsuri.h"
#include "set_teste.h"
#include "verdict.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notare {

struct Problem {
    Exercise exercise;    // its name, files, model, checker and statement once prepared
    std::string title;    // problem.yaml's name, else the exercise's name
    bool archive = false; // an olympiad archive, not the package layout
    std::filesystem::path statement_tex; // a statement in LaTeX only, offered as a file
    std::vector<StoredTest> tests;       // the samples, then the secret tests
    size_t samples = 0;
    double seconds = 0;      // problem.yaml's limits; 0: from the model's time, else the default
    long long memory_mb = 0; // the same for memory
    bool custom = false;     // a checker decides
    std::string validator_flags; // problem.yaml's, for the default validator
    std::string model_source, checker_source, generator_source; // "" for none
    std::string generator; // the generator's program, once prepared
};

// A folder is a problem when it is a folder; false for a name of a built-in.
bool is_problem_folder(const std::string& path);

// Compares file names as people sort them: the numbers in them as numbers, "2" before "10".
bool natural_less(const std::string& a, const std::string& b);

// Reads the problem in `folder`, running nothing. "" on success, else what is wrong with it, in
// one line that names the file at fault.
std::string read_problem(const std::string& folder, Problem& p);

// Compiles the model, the checker and the generator, each in the sandbox when the context has
// one, into the context's scratch root. "" on success, else what failed.
std::string prepare_problem(const Context& context, Problem& p);

// `s.tests` inputs written by the generator from seeds drawn from `s.seed`, after `tests`; none
// without a generator or a model to answer them. "" on success, else what failed.
std::string add_generated(const Context& context, const Problem& p, const Settings& s,
                          std::vector<StoredTest>& tests);

// The answers: each test's own, else the model's; with a model, its slowest test and its largest
// memory set every test's limits (limite.h). Throws UnanswerableTest as model_answers does.
std::vector<Expected> problem_answers(const Context& context, const Problem& p,
                                      const std::vector<StoredTest>& given);

// The settings of a grading of the problem: its limits where the command line gives none.
void apply_limits(const Problem& p, Settings& s);

// Where the tests come from, in a few words: "2 exemple si 5 teste din DIR, 20 generate".
std::string problem_tests_source(const Problem& p, const Settings& s);

// What the problem is, as a teacher checks it: its tests, limits, files and parts, one per line.
std::string problem_summary(const Problem& p);

// The verdict of the package layout's default validator on `output`: the words (whatever the
// whitespace between them) equal, without regard to case unless `flags` has case_sensitive,
// numbers within float_tolerance E (or float_absolute_tolerance, float_relative_tolerance) when
// given; for a wrong one, `detail` says the first word that differs. "" flags: plain words.
// With space_change_sensitive, the lines are compared as a built-in's are (comparare.h).
VerdictKind compared_by_words(const std::string& expected, const std::string& output,
                              const std::string& flags, std::string& detail);

// The checker's verdict on `output` (ok or wrong, and the reason in `detail`); an InternalError
// when the checker fails itself.
VerdictKind checked(const Context& context, const Exercise& exercise, const Expected& e,
                    const std::string& output, std::string& detail);

// Writes a built-in exercise as a problem folder in `dir`: its statement, its first `examples`
// tests as samples and the rest as secret, each with the model's answer, the model's source when
// it is found, and problem.yaml with the limits a grading set on them. "" or what failed.
std::string write_package(const std::string& dir, const Exercise& exercise, const Settings& s,
                          const std::vector<Expected>& expected, size_t examples);

} // namespace notare
