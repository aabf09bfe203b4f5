/*
 * Reads a problem from a folder, either a package (problem.yaml, data/) or a flat archive of .in
 * and .ok files, and gives the grading its tests, answers, limits and verdicts; it can also write
 * an exercise out as a package. `read_problem` comes first and fills the Problem with sources and
 * tests. `prepare_problem` then compiles the model, the checker and the generator, and sets the
 * program paths that `add_generated`, `problem_answers` and `checked` work with. What is wrong
 * with the problem's content comes back as a Romanian message, "" meaning success, while a helper
 * that cannot be run throws InternalError.
 */
#include "problema.h"

#include "comparare.h"
#include "compilare.h"
#include "executie.h"
#include "fisiere.h"
#include "generatoare.h"
#include "limite.h"
#include "lucru.h"
#include "raport.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace notare {

using rulare::Files;
using rulare::Outcome;
using rulare::read_file;
using rulare::runner_failure;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::ScratchWriteError;
using rulare::signal_name;
using rulare::start_failure;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

// The ICPC convention of a checker's exit status.
const int CHECKER_RIGHT = 42;
// A status other than these two is taken by `checked` as a failure of the checker itself, not as a
// verdict on the solution.
const int CHECKER_WRONG = 43;

// What a problem may hold, so that a folder read by mistake (a home folder) stops early.
const size_t MOST_TESTS = 2000;

// The cast matters: `isdigit` is undefined for a negative char, which a letter with diacritics can
// give.
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The regular files directly in `dir`, in natural order; none when it is not a folder.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    // The order in which a folder is listed is unspecified, so the sort is what makes "the first
    // source" the same on each machine.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return natural_less(a.filename().string(), b.filename().string());
    });
    return files;
}

// The folders directly in `dir`, in natural order.
std::vector<fs::path> folders_in(const fs::path& dir) {
    std::vector<fs::path> folders;
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return folders;
    // A link to a folder is left out here, whereas `files_in` follows a link to a regular file.
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_directory(error) && !entry.is_symlink(error))
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return natural_less(a.filename().string(), b.filename().string());
    });
    return folders;
}

bool is_c_or_cpp(const fs::path& file) {
    const Kind kind = kind_of(file.string());
    return kind == Kind::c || kind == Kind::cpp;
}

// The first C or C++ source among the files of `dir`, or "".
std::string c_source_in(const fs::path& dir) {
    for (const fs::path& file : files_in(dir))
        if (is_c_or_cpp(file))
            return file.string();
    return "";
}

// A file name that the solution opens in its working folder: one plain name.
bool plain_name(const std::string& name) {
    // Without a slash the name cannot lead out of the working folder, and a NUL would end it early
    // in the system's C calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// ---- problem.yaml ----

std::string scalar(const YAML::Node& node) {
    // A missing key, a list and a map all give "", so a caller that must tell them apart has to
    // look at the node itself.
    return node && node.IsScalar() ? node.as<std::string>() : "";
}

// A positive number of problem.yaml, at most `high`; false when it is something else.
bool positive(const YAML::Node& node, double high, double& value) {
    if (!node.IsScalar())
        return false;
    // The whole text has to be the number: "2s" stops at the `s` and is refused. The empty text
    // needs its own test, as its `end` is already at the NUL. "nan" fails `value > 0`, and "inf"
    // fails the upper bound.
    const std::string text = node.as<std::string>();
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value > 0 && value <= high;
}

// Fills `p` from problem.yaml and returns "" or the message for the user. Keys it does not know
// are ignored. On a message `p` may be partly filled, so the caller has to stop there.
std::string read_yaml(const fs::path& file, Problem& p) {
    YAML::Node root;
    try {
        root = YAML::LoadFile(file.string());
    } catch (const YAML::Exception& e) {
        // The parser counts lines from 0, a reader from 1.
        return "problem.yaml nu se poate citi: " + e.msg + " (randul " +
               std::to_string(e.mark.line + 1) + ")";
    }
    // An empty problem.yaml is valid and leaves the defaults in place.
    if (root.IsNull())
        return "";
    if (!root.IsMap())
        return "problem.yaml nu e o lista de chei (name:, limits:, ...)";
    try {
        const YAML::Node name = root["name"];
        if (name && name.IsScalar())
            p.title = name.as<std::string>();
        else if (name && name.IsMap()) // a title per language: Romanian, else the first
            p.title = name["ro"] ? scalar(name["ro"]) : scalar(name.begin()->second);
        const YAML::Node limits = root["limits"];
        if (limits && !limits.IsMap())
            return "problem.yaml: limits trebuie sa fie {time: SECUNDE, memory: MB}";
        if (limits) {
            double value = 0;
            // Both spellings are accepted; when both are present, `time_limit` is read last and
            // wins.
            for (const char* key : {"time", "time_limit"})
                if (limits[key]) {
                    if (!positive(limits[key], 3600, value))
                        return "problem.yaml: limits.time trebuie sa fie un numar de secunde "
                               "intre 0 si 3600";
                    p.seconds = value;
                }
            if (limits["memory"]) {
                // The second test refuses a fraction: 256 and 256.0 pass, 1.5 does not. The upper
                // bound, 1048576 MB, is checked first, so the conversion to an integer cannot
                // overflow.
                if (!positive(limits["memory"], 1 << 20, value) ||
                    value != static_cast<long long>(value))
                    return "problem.yaml: limits.memory trebuie sa fie un numar intreg de MB";
                p.memory_mb = static_cast<long long>(value);
            }
        }
        // The field stays "" for the standard stream, and the rest of the code reads "" as
        // keyboard or screen. A key whose value is a list or a map gives "" from `scalar`, which
        // `plain_name` then refuses, so it is reported rather than taken for the default.
        for (const auto& [key, standard, field] :
             {std::tuple<const char*, const char*, std::string*>{"input", "stdin",
                                                                 &p.exercise.input},
              {"output", "stdout", &p.exercise.output}}) {
            const YAML::Node node = root[key];
            if (!node)
                continue;
            const std::string value = scalar(node);
            if (value == standard)
                continue;
            if (!plain_name(value))
                return std::string("problem.yaml: ") + key + " trebuie sa fie " + standard +
                       " sau un nume de fisier, fara /";
            *field = value;
        }
        const std::string validation = scalar(root["validation"]);
        // This has to come before the test for `custom`: "custom interactive" also begins with
        // custom and would otherwise pass as an ordinary checker.
        if (validation.find("interactive") != std::string::npos)
            return "problem.yaml: problemele interactive nu se pot evalua aici";
        if (!validation.empty() && validation != "default" && validation.rfind("custom", 0) != 0)
            return "problem.yaml: validation trebuie sa fie default sau custom, nu " + validation;
        // A prefix is enough, so a value with further words after `custom` also asks for the
        // checker.
        p.custom = validation.rfind("custom", 0) == 0;
        const YAML::Node flags = root["validator_flags"];
        if (flags && !flags.IsScalar())
            return "problem.yaml: validator_flags trebuie sa fie un sir de cuvinte";
        p.validator_flags = scalar(flags);
    } catch (const YAML::Exception& e) {
        return "problem.yaml: " + e.msg;
    }
    // A solution would write over its own input. Both names empty is fine: that is the keyboard
    // and the screen.
    if (!p.exercise.input.empty() && p.exercise.input == p.exercise.output)
        return "problem.yaml: input si output numesc acelasi fisier";
    return "";
}

// ---- the tests on disk ----

// Every NAME.in below `dir`, in its subfolders too, each with NAME.ans, in natural order of
// their paths; `what` names them from `label` ("sample/1").
std::string read_tests(const fs::path& dir, const std::string& label, const Exercise& exercise,
                       std::vector<StoredTest>& tests) {
    std::error_code error;
    // A folder that is not there means no tests, not an error, so a package may have just one of
    // sample/ and secret/; `read_problem` refuses a problem with neither.
    if (!fs::is_directory(dir, error))
        return "";
    std::vector<std::string> inputs;
    // `increment(error)` is used instead of `++`, which would throw on a subfolder that cannot be
    // read; here the failure ends the loop and becomes the message below.
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error) && it->path().extension() == ".in")
            inputs.push_back(fs::relative(it->path(), dir).string());
        // Checked while walking, so that a huge folder is left at the first test past the limit
        // and not listed to its end.
        if (inputs.size() > MOST_TESTS)
            return "data/" + label + " are peste " + std::to_string(MOST_TESTS) + " de teste";
    }
    if (error)
        return "data/" + label + " nu se poate citi";
    std::sort(inputs.begin(), inputs.end(), natural_less);
    for (const std::string& in : inputs) {
        StoredTest t;
        // For data/secret/grup/02.in, `in` is "grup/02.in", the stem "grup/02", the test is named
        // "secret/grup/02" and its answer is looked for in grup/02.ans.
        const std::string stem = in.substr(0, in.size() - 3);
        t.test.what = label + "/" + stem;
        const std::string bytes = read_file((dir / in).string());
        // The place of the input depends on `exercise.input`, so problem.yaml must have been read
        // before the tests are.
        if (exercise.input.empty())
            t.test.typed = bytes;
        else
            t.test.files[exercise.input] = bytes;
        const fs::path answer = dir / (stem + ".ans");
        // A test without an answer is kept and marked; whether that is acceptable depends on the
        // model, which `read_problem` checks once everything is read.
        t.answered = fs::is_regular_file(answer, error);
        if (t.answered)
            t.answer = read_file(answer.string());
        t.from_disk = true;
        tests.push_back(t);
    }
    return "";
}

// The statement: enunt.md, else problem_statement/problem.ro.md, else another language's .md;
// else a LaTeX one, offered as a file.
void find_statement(const fs::path& folder, Problem& p) {
    std::error_code error;
    if (fs::is_regular_file(folder / "enunt.md", error)) {
        p.exercise.statement = folder / "enunt.md";
        return;
    }
    const fs::path dir = folder / "problem_statement";
    if (fs::is_regular_file(dir / "problem.ro.md", error)) {
        p.exercise.statement = dir / "problem.ro.md";
        return;
    }
    // The files come in natural order and a path already set is not replaced, so the first
    // problem.*.md and the first problem.*.tex are the ones kept.
    for (const fs::path& file : files_in(dir)) {
        const std::string name = file.filename().string();
        if (name.rfind("problem.", 0) == 0 && file.extension() == ".md" &&
            p.exercise.statement.empty())
            p.exercise.statement = file;
        if (name.rfind("problem.", 0) == 0 && file.extension() == ".tex" && p.statement_tex.empty())
            p.statement_tex = file;
    }
    if (!p.exercise.statement.empty())
        p.statement_tex.clear();
}

// The order of the steps counts: problem.yaml decides where the tests' input goes and whether a
// checker is asked for, so it is read before the tests and the validators.
std::string read_package(const fs::path& folder, Problem& p) {
    std::error_code error;
    if (fs::is_regular_file(folder / "problem.yaml", error)) {
        const std::string wrong = read_yaml(folder / "problem.yaml", p);
        if (!wrong.empty())
            return wrong;
    }
    find_statement(folder, p);
    std::string wrong = read_tests(folder / "data" / "sample", "sample", p.exercise, p.tests);
    if (!wrong.empty())
        return wrong;
    // Taken between the two reads: the first `samples` entries of `tests` are the examples and the
    // rest are the secret tests. The summaries subtract on that basis, so nothing may be put in
    // front of them.
    p.samples = p.tests.size();
    wrong = read_tests(folder / "data" / "secret", "secret", p.exercise, p.tests);
    if (!wrong.empty())
        return wrong;
    // The model: the first source in a language that the judge grades.
    for (const fs::path& file : files_in(folder / "submissions" / "accepted"))
        if (kind_of(file.string()) != Kind::program) {
            p.model_source = file.string();
            break;
        }
    const fs::path validators = folder / "output_validators";
    // A source directly in output_validators/ is preferred; otherwise the first subfolder that has
    // one gives it.
    p.checker_source = c_source_in(validators);
    for (const fs::path& dir : folders_in(validators))
        if (p.checker_source.empty())
            p.checker_source = c_source_in(dir);
    if (p.custom && p.checker_source.empty())
        return "problem.yaml cere un verificator (validation: custom), dar "
               "output_validators/ nu are o sursa .c sau .cpp";
    // Without problem.yaml, a checker there is the one the package means.
    if (!fs::is_regular_file(folder / "problem.yaml", error) && !p.checker_source.empty())
        p.custom = true;
    // A problem.yaml that does not ask for a custom validator overrides a checker found on disk;
    // clearing the path keeps `prepare_problem` from compiling it.
    if (!p.custom)
        p.checker_source.clear();
    if (!p.custom) // compared as the package layout's default validator compares
        p.exercise.word_flags = p.validator_flags;
    p.generator_source = c_source_in(folder / "generators");
    return "";
}

// ---- an olympiad archive ----

// An archive's test file: N-NAME.in, NAME.N.in or N.in, and their .ok. False for another name.
bool archive_name(const std::string& file, const std::string& extension, std::string& name,
                  std::string& number) {
    // The size test also refuses a file named just ".in", so the stem below has at least one
    // character.
    if (file.size() <= extension.size() ||
        file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string stem = file.substr(0, file.size() - extension.size());
    size_t digits = 0;
    while (digits < stem.size() && is_digit(stem[digits]))
        digits++;
    if (digits == stem.size()) { // N.in
        number = stem;
        name.clear();
        return !stem.empty();
    }
    // "3-suma.in" gives number "3" and name "suma"; "3-.in" is refused for its empty name.
    if (digits > 0 && stem[digits] == '-') { // N-NAME.in
        number = stem.substr(0, digits);
        name = stem.substr(digits + 1);
        return !name.empty();
    }
    // The last dot counts, so "a.b.12.in" gives name "a.b" and number "12". "suma.in" has no
    // number and is refused, which makes `read_archive` pass over it.
    const size_t dot = stem.rfind('.'); // NAME.N.in
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size())
        return false;
    for (size_t k = dot + 1; k < stem.size(); k++)
        if (!is_digit(stem[k]))
            return false;
    number = stem.substr(dot + 1);
    name = stem.substr(0, dot);
    return true;
}

// Collects the .in files first and reads their contents only after the whole set is known to
// belong to one problem, because the input file's name inside each test comes from the problem's
// name.
std::string read_archive(const fs::path& folder, Problem& p) {
    struct Found {
        std::string number;
        fs::path in;
    };
    std::vector<Found> found;
    std::string problem;
    for (const fs::path& file : files_in(folder)) {
        std::string name, number;
        if (!archive_name(file.filename().string(), ".in", name, number))
            continue;
        // A file named by its number alone has no name to disagree with, so "1.in" may stand
        // beside "2-suma.in"; "1-suma.in" beside "2-cmmdc.in" is refused.
        if (!name.empty() && !problem.empty() && name != problem)
            return "arhiva amesteca testele a doua probleme: " + problem + " si " + name;
        if (!name.empty())
            problem = name;
        found.push_back({number, file});
    }
    if (found.empty())
        return "directorul nu e o problema: nu are problem.yaml, nici data/, nici teste "
               "N-NUME.in cu N-NUME.ok";
    if (found.size() > MOST_TESTS)
        return "arhiva are peste " + std::to_string(MOST_TESTS) + " de teste";
    if (problem.empty()) // N.in only: the problem is named by its folder
        problem = fs::absolute(folder).lexically_normal().filename().string();
    if (!plain_name(problem + ".in"))
        return "numele problemei \"" + problem + "\" nu poate numi un fisier";
    // Sorting by number puts "suma.1.in" before "2-suma.in", which an order by file name would
    // not. The sort is stable, so files with the same number stay in the order of their names.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return natural_less(a.number, b.number);
    });
    p.archive = true;
    // An archive has no problem.yaml, so the solution's files take the problem's name: for "suma"
    // it reads suma.in and writes suma.out. The name replaces the folder's, which `read_problem`
    // set earlier.
    p.exercise.input = problem + ".in";
    p.exercise.output = problem + ".out";
    p.exercise.name = problem;
    std::error_code error;
    for (const Found& f : found) {
        StoredTest t;
        t.test.what = f.in.stem().string();
        t.test.files[p.exercise.input] = read_file(f.in.string());
        fs::path answer = f.in;
        answer.replace_extension(".ok");
        t.answered = fs::is_regular_file(answer, error);
        if (t.answered)
            t.answer = read_file(answer.string());
        t.from_disk = true;
        p.tests.push_back(t);
    }
    if (fs::is_regular_file(folder / "enunt.md", error))
        p.exercise.statement = folder / "enunt.md";
    return "";
}

// Runs a program of the problem (the checker, the generator) in a scratch folder of its own, in
// the sandbox when the context has one.
ScratchResult run_helper(const Context& context, const std::vector<std::string>& argv,
                         const Files& files, const std::string& typed) {
    // The caps are fixed and do not come from the problem: 30 seconds, 1 GiB of resident memory
    // and 256 MiB written.
    ScratchRun request;
    request.argv = argv;
    request.files = files;
    request.typed = typed;
    request.limits.seconds = 30;
    request.limits.resident_bytes = 1ll << 30;
    request.limits.write_bytes = 256ll << 20;
    request.limits.isolated = context.isolated;
    request.parent = context.scratch_root.string();
    ScratchResult ran;
    try {
        ran = context.runner.run_in_scratch(request);
    } catch (const ScratchWriteError& e) {
        throw InternalError("nu se poate scrie " + e.path + ": " + reason(e.error));
    }
    // A failure of the runner is not the helper's doing and stops the grading. A helper that ran
    // and ended badly is returned as it is, for the caller to judge by its exit code.
    if (!runner_failure(ran.outcome).empty())
        throw InternalError("rularea lui " + argv[0] +
                            " nu a pornit: " + runner_failure(ran.outcome));
    return ran;
}

// How a helper's run ended, in words, for a message.
std::string ending(const ScratchResult& ran) {
    // The order is from cause to effect: a run stopped for its time or memory may also carry a
    // signal, and the limit is the more useful thing to tell. The exit code means something once
    // the others are ruled out.
    const Outcome& o = ran.outcome;
    if (o.start_error)
        return "nu porneste: " + start_failure(o);
    if (o.timed_out)
        return "a depasit timpul";
    if (o.memory_cap)
        return "a depasit memoria";
    if (o.signal)
        return "s-a oprit cu " + signal_name(o.signal);
    std::string text = "s-a terminat cu codul " + std::to_string(o.exit_code);
    const std::string said = first_said(ran.err);
    return said.empty() ? text : text + ": " + shown(said);
}

std::string relative_to(const std::string& path, const std::string& folder) {
    // This works on the text of the paths without touching the disk. Both have to be absolute, or
    // both relative, since a mix gives an empty path.
    return fs::path(path).lexically_relative(folder).string();
}

// The word at `at` and the place after it, or "" at the end.
std::string next_word(const std::string& text, size_t& at) {
    // On "ab  c", calls starting from `at` 0 give "ab" with `at` 2, then "c" with `at` 5, then "".
    // The `min` turns "no space found" into the end of the text for a last word with nothing after
    // it.
    const char* const space = " \t\r\n\f\v";
    const size_t start = text.find_first_not_of(space, at);
    if (start == std::string::npos) {
        at = text.size();
        return "";
    }
    at = std::min(text.find_first_of(space, start), text.size());
    return text.substr(start, at - start);
}

// A whole word read as a number; false for another word.
bool as_number(const std::string& word, double& value) {
    // "3.5x" is refused because `strtod` stops at the `x`; "inf", "nan" and a number too large for
    // a double are refused by `isfinite`.
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value);
}

// The value after a flag's name in `flags`, or `fallback`.
double flag_value(const std::string& flags, const std::string& name, double fallback) {
    // The first occurrence of the name decides. When the word after it is not a number, or there
    // is none, the result is `fallback`, as if the flag were not there.
    size_t at = 0;
    for (std::string word = next_word(flags, at); !word.empty(); word = next_word(flags, at))
        if (word == name) {
            double value = 0;
            return as_number(next_word(flags, at), value) ? value : fallback;
        }
    return fallback;
}

// Compares whole words, so a flag whose name merely contains another's does not switch that one
// on.
bool has_flag(const std::string& flags, const std::string& name) {
    size_t at = 0;
    for (std::string word = next_word(flags, at); !word.empty(); word = next_word(flags, at))
        if (word == name)
            return true;
    return false;
}

bool same_letters(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); k++)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

} // namespace

// Walks both texts word by word in step and stops at the first pair that differs, which `detail`
// then describes; `detail` is not set on a right answer in this mode. Line breaks count as any
// other space, unless the flag below asks for the comparison by lines.
VerdictKind compared_by_words(const std::string& expected, const std::string& output,
                              const std::string& flags, std::string& detail) {
    // Whitespace that counts: as the built-ins compare, line by line, the spaces at their ends
    // and the empty lines at the end forgiven.
    if (has_flag(flags, "space_change_sensitive")) {
        detail = difference(expected, output, false);
        return detail.empty() ? VerdictKind::ok : VerdictKind::wrong;
    }
    const bool case_sensitive = has_flag(flags, "case_sensitive");
    // A value of -1 means no tolerance. `float_tolerance` sets both kinds and the specific flags
    // override it: "float_tolerance 1e-4 float_absolute_tolerance 1e-6" gives absolute 1e-6 and
    // relative 1e-4.
    const double both = flag_value(flags, "float_tolerance", -1);
    const double absolute = flag_value(flags, "float_absolute_tolerance", both);
    const double relative = flag_value(flags, "float_relative_tolerance", both);
    size_t at_expected = 0, at_output = 0;
    for (size_t k = 1;; k++) {
        const std::string want = next_word(expected, at_expected);
        const std::string got = next_word(output, at_output);
        // Words are not empty, so "" marks the end of a text. When one text ends first, its ""
        // matches nothing below and the verdict is wrong, with "sfarsitul" in the detail.
        if (want.empty() && got.empty())
            return VerdictKind::ok;
        double a = 0, b = 0;
        // The expected word has to look like a real number. With a tolerance set, "3.0" accepts
        // "3", but an expected "3" does not accept "3.0": whole numbers are compared as text.
        const bool numbers = (absolute >= 0 || relative >= 0) && as_number(want, a) &&
                             as_number(got, b) && want.find_first_of(".eE") != std::string::npos;
        // Passing one of the two tolerances is enough. The relative one scales with the expected
        // value: 0.01 on an expected 200.0 allows a difference of up to 2, while on an expected
        // 0.0 it allows none.
        const bool near =
            numbers && ((absolute >= 0 && std::fabs(a - b) <= absolute) ||
                        (relative >= 0 && std::fabs(a - b) <= relative * std::fabs(a)));
        if (near || want == got || (!case_sensitive && same_letters(want, got)))
            continue;
        detail = under_verdict(
            "cuvantul " + std::to_string(k) + ": " +
            (want.empty() ? std::string("asteptat sfarsitul")
                          : "asteptat \"" + cut(want, 40) + "\"") +
            ", " +
            (got.empty() ? std::string("primit sfarsitul") : "primit \"" + cut(got, 40) + "\""));
        return VerdictKind::wrong;
    }
}

// Compares runs of digits by their value and the other characters by their bytes, so "test2" comes
// before "test10". Numbers are compared as text, which lets them be of any length without
// overflowing.
bool natural_less(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && is_digit(a[ei]))
                ei++;
            while (ej < b.size() && is_digit(b[ej]))
                ej++;
            size_t si = i, sj = j; // the numbers without their leading zeros
            // Stops before the last digit, so that "000" is still the number "0" and not an empty
            // one.
            while (si + 1 < ei && a[si] == '0')
                si++;
            while (sj + 1 < ej && b[sj] == '0')
                sj++;
            // Without leading zeros the number with more digits is the larger; with equally many,
            // the order of the text is the order of the values.
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            const int order = a.compare(si, ei - si, b, sj, ej - sj);
            if (order != 0)
                return order < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            i++;
            j++;
        }
    }
    // One text ended while the other goes on: the shorter comes first, as "a" before "ab".
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    // "01" and "1" reach this point with equal values. Comparing the plain text keeps two
    // different names from counting as equal, so the sorted order does not depend on how they were
    // listed.
    return a < b; // "01" and "1": still an order
}

// Tests just that it is a folder; whether it holds a problem is for `read_problem` to say, with a
// message.
bool is_problem_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string read_problem(const std::string& folder, Problem& p) {
    // Starts from a fresh Problem, so nothing of an earlier read remains in `p`.
    p = Problem();
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return "nu exista directorul problemei \"" + folder + "\"";
    const fs::path dir = fs::absolute(folder).lexically_normal();
    p.exercise.folder = folder;
    // A trailing slash leaves the last part empty: for /probleme/suma/ the name is taken from the
    // parent path, /probleme/suma, and is "suma". Making the path absolute first gives "." a name
    // too.
    p.exercise.name = (dir.filename().empty() ? dir.parent_path() : dir).filename().string();
    // Either sign is enough for a package, so one without problem.yaml is still read, with the
    // defaults. A folder with neither is tried as an archive, whose reader reports when it finds
    // no tests.
    const bool package =
        fs::exists(dir / "problem.yaml", error) || fs::is_directory(dir / "data", error);
    const std::string wrong = package ? read_package(dir, p) : read_archive(dir, p);
    if (!wrong.empty())
        return wrong;
    if (p.exercise.name.empty())
        p.exercise.name = "problema";
    // Set after the reading, since problem.yaml may give a title and an archive may change the
    // name.
    if (p.title.empty())
        p.title = p.exercise.name;
    if (p.tests.empty())
        return "problema nu are teste: niciun .in in data/sample/ sau data/secret/";
    // Numbered from 1 through the examples and the secret tests together, in the order they were
    // read.
    for (size_t k = 0; k < p.tests.size(); k++)
        p.tests[k].number = k + 1;
    // A model can compute the answers that are not on disk; without one, the first unanswered test
    // makes the problem unusable, and that is told before anything is compiled.
    if (p.model_source.empty())
        for (const StoredTest& t : p.tests)
            if (!t.answered)
                return "testul " + t.test.what + " nu are raspuns (" +
                       (p.archive ? ".ok" : ".ans") +
                       "), iar problema nu are model in submissions/accepted/";
    if (p.exercise.statement.empty())
        p.exercise.statement = dir / "enunt.md"; // where the report says it is missing
    return "";
}

std::string prepare_problem(const Context& context, Problem& p) {
    const std::string folder = fs::absolute(p.exercise.folder).lexically_normal().string();
    // Compiles one of the problem's programs into a scratch folder of its own, such as
    // problema-model, so the three do not overwrite each other. No source is not an error: the
    // program's path is left as it was, and later steps take an empty path as "has none".
    const auto build = [&](const std::string& source, const char* what,
                           std::string& program) -> std::string {
        if (source.empty())
            return "";
        const Compiled c =
            compile(context, source, context.scratch_root / (std::string("problema-") + what),
                    {fs::path(source).parent_path().string()});
        // The appended "ul" is the Romanian article: "model" becomes "modelul". The compiler's
        // errors are limited to their first 2000 bytes.
        if (!c.ok)
            return std::string(what) + "ul " + relative_to(source, folder) +
                   (c.refused.empty()
                        ? " nu se compileaza:\n" + shown(c.errors.substr(0, 2000), true)
                        : ": " + c.refused);
        program = c.program;
        return "";
    };
    std::string wrong = build(p.model_source, "model", p.exercise.model);
    // Stops at the first program that fails, so the message is about one source.
    if (wrong.empty())
        wrong = build(p.checker_source, "verificator", p.exercise.checker);
    if (wrong.empty())
        wrong = build(p.generator_source, "generator", p.generator);
    return wrong;
}

std::string add_generated(const Context& context, const Problem& p, const Settings& s,
                          std::vector<StoredTest>& tests) {
    // A generated test comes without an answer, so the generator is of use only together with a
    // model to answer it.
    if (p.generator.empty() || p.exercise.model.empty())
        return "";
    // The whole series follows from `s.seed`: the same seed asks the generator for the same tests.
    // The remainder keeps each number at nine digits or fewer.
    std::mt19937 random(s.seed);
    for (int k = 0; k < s.tests; k++) {
        const std::string seed = std::to_string(random() % 1000000000u);
        const ScratchResult ran = run_helper(context, {p.generator, seed}, {}, "");
        if (ran.outcome.exit_code != 0)
            return "generatorul, la samanta " + seed + ", " + ending(ran);
        StoredTest t;
        // The seed is in the test's name, so that the generator can be run by hand to make the
        // same test again.
        t.test.what = "generat, samanta " + seed;
        if (p.exercise.input.empty())
            t.test.typed = ran.out;
        else
            t.test.files[p.exercise.input] = ran.out;
        tests.push_back(t);
    }
    return "";
}

std::vector<Expected> problem_answers(const Context& context, const Problem& p,
                                      const std::vector<StoredTest>& given) {
    std::vector<Expected> expected;
    // Without a model the answers on disk are used, with 0 for time and memory because there is no
    // run to measure. A test numbered 0 takes its place in the list, counted from 1.
    if (p.exercise.model.empty()) {
        for (size_t k = 0; k < given.size(); k++) {
            if (!given[k].answered)
                throw UnanswerableTest("testul " + given[k].test.what +
                                       " nu are raspuns, iar problema nu are model");
            expected.push_back({given[k].test, given[k].answer, 0, 0,
                                given[k].number > 0 ? given[k].number : k + 1});
        }
        return expected;
    }
    expected = model_answers(context, p.exercise, given);
    // Each test gets the slowest time and the largest memory over the whole set, so that limits
    // derived from the model are the same for all of them. With runs of 0.1 s and 0.4 s, both
    // tests carry 0.4 s.
    double slowest = 0;
    long long largest = 0;
    for (const Expected& e : expected) {
        slowest = std::max(slowest, e.seconds);
        largest = std::max(largest, e.peak_kb);
    }
    for (Expected& e : expected) {
        e.seconds = slowest;
        e.peak_kb = largest;
    }
    return expected;
}

void apply_limits(const Problem& p, Settings& s) {
    // A positive value already in the settings wins over the problem's own; zero or less means
    // that nothing was chosen. It therefore has to run before the limits of a test are computed
    // from the settings.
    if (s.seconds <= 0)
        s.seconds = p.seconds;
    if (s.memory_mb <= 0)
        s.memory_mb = p.memory_mb;
}

std::string problem_tests_source(const Problem& p, const Settings& s) {
    std::string text =
        counted(static_cast<long long>(p.samples), "un exemplu", "exemple") + " si " +
        counted(static_cast<long long>(p.tests.size() - p.samples), "un test", "teste") + " din " +
        p.exercise.folder;
    // The generated tests are announced under the conditions in which `add_generated` makes them,
    // so the program paths must be set by `prepare_problem` first.
    if (!p.generator.empty() && !p.exercise.model.empty() && s.tests > 0)
        text += ", " + std::to_string(s.tests) + " generate";
    return text;
}

std::string problem_summary(const Problem& p) {
    // The sources and the statement were found below the absolute folder, so the same form is
    // rebuilt here to shorten their paths.
    const std::string folder = fs::absolute(p.exercise.folder).lexically_normal().string();
    std::string text = "Problema: " + p.title + " (" + p.exercise.name + ")\n";
    text += std::string("Asezare: ") +
            (p.archive ? "arhiva de olimpiada (N-NUME.in, N-NUME.ok)"
                       : "pachet (problem.yaml, data/sample, data/secret)") +
            "\n";
    text += "Enunt: " +
            (fs::is_regular_file(p.exercise.statement)
                 ? relative_to(p.exercise.statement.string(), folder)
             : !p.statement_tex.empty()
                 ? relative_to(p.statement_tex.string(), folder) + " (LaTeX, de descarcat)"
                 : std::string("lipseste")) +
            "\n";
    // Reading lets a test go unanswered when there is a model, which is why the line can say that
    // the model gives those answers.
    size_t unanswered = 0;
    for (const StoredTest& t : p.tests)
        unanswered += t.answered ? 0 : 1;
    text += "Teste: " + counted(static_cast<long long>(p.samples), "un exemplu", "exemple") + ", " +
            counted(static_cast<long long>(p.tests.size() - p.samples), "un test", "teste") +
            (unanswered
                 ? ", dintre care " + std::to_string(unanswered) + " fara raspuns (le da modelul)"
                 : std::string()) +
            "\n";
    text += "Intrare: " +
            (p.exercise.input.empty() ? std::string("tastatura (stdin)") : p.exercise.input) +
            "; iesire: " +
            (p.exercise.output.empty() ? std::string("ecranul (stdout)") : p.exercise.output) +
            "\n";
    char limits[160];
    if (p.seconds > 0)
        std::snprintf(limits, sizeof limits, "Timp: %g s pe test", p.seconds);
    else
        std::snprintf(limits, sizeof limits, "Timp: %g s pe test, sau de %d ori timpul modelului",
                      DEFAULT_SECONDS, TIME_FACTOR);
    text += limits;
    text += "; memorie: " +
            (p.memory_mb > 0 ? std::to_string(p.memory_mb) + " MB"
                             : std::to_string(DEFAULT_MB) + " MB, sau de " +
                                   std::to_string(MEMORY_FACTOR) + " ori memoria modelului") +
            "\n";
    const auto part = [&](const char* what, const std::string& source) {
        return std::string(what) + ": " +
               (source.empty() ? std::string("nu are") : relative_to(source, folder)) + "\n";
    };
    text += part("Model", p.model_source);
    text += part("Verificator", p.checker_source);
    text += part("Generator", p.generator_source);
    return text;
}

VerdictKind checked(const Context& context, const Exercise& exercise, const Expected& e,
                    const std::string& output, std::string& detail) {
    // The input is where `read_tests` or `add_generated` put it, typed or in the named file; a
    // test without that file gives the checker an empty input instead of an exception from `at`.
    const auto input = exercise.input.empty()               ? e.test.typed
                       : e.test.files.count(exercise.input) ? e.test.files.at(exercise.input)
                                                            : std::string();
    // The solution's output goes to the checker's standard input; the input, the answer and the
    // folder for messages are given by name, in that order. `exercise.checker` must have been set
    // by `prepare_problem`.
    const ScratchResult ran =
        run_helper(context, {exercise.checker, "intrare", "raspuns", "mesaje"},
                   {{"intrare", input}, {"raspuns", e.answer}, {"mesaje/", ""}}, output);
    if (ran.outcome.exit_code == CHECKER_RIGHT)
        return VerdictKind::ok;
    // A checker that crashes, runs out of time or ends with another code says nothing about the
    // solution, so the grading stops instead of calling the answer wrong.
    if (ran.outcome.exit_code != CHECKER_WRONG)
        throw InternalError("verificatorul problemei, la testul " + std::to_string(e.number) +
                            ", " + ending(ran));
    // The message is optional: without the file, or with nothing said in it, the detail falls back
    // to a general sentence.
    const auto message = ran.files.find("mesaje/judgemessage.txt");
    const std::string said = message == ran.files.end() ? "" : first_said(message->second);
    detail = under_verdict(said.empty() ? std::string("verificatorul l-a respins")
                                        : "verificatorul: " + cut(said, 100));
    return VerdictKind::wrong;
}

std::string write_package(const std::string& dir, const Exercise& exercise, const Settings& s,
                          const std::vector<Expected>& expected, size_t examples) {
    const fs::path root(dir);
    std::error_code error;
    fs::create_directories(root / "data" / "sample", error);
    fs::create_directories(root / "data" / "secret", error);
    fs::create_directories(root / "submissions" / "accepted", error);
    // Each call above sets `error` anew, so the last one hides a failure of the earlier ones; that
    // is why secret/ is looked at separately.
    if (error || !fs::is_directory(root / "data" / "secret"))
        return "nu se poate crea directorul \"" + dir + "\"";
    const std::string cannot = "nu se poate scrie in directorul \"" + dir + "\"";
    // Names are padded to the width of the total count, at least two digits: 12 tests give "01",
    // 120 give "001". Plain alphabetical order is then the numeric order too.
    const int width = std::max<int>(2, static_cast<int>(std::to_string(expected.size()).size()));
    for (size_t k = 0; k < expected.size(); k++) {
        const bool sample = k < examples;
        // Numbering starts again in secret/: with 2 examples, the third test (k = 2) becomes
        // secret/01.
        std::string number = std::to_string(sample ? k + 1 : k + 1 - examples);
        number.insert(0, width - number.size(), '0');
        const fs::path stem = root / "data" / (sample ? "sample" : "secret") / number;
        const Test& t = expected[k].test;
        const std::string input = exercise.input.empty()          ? t.typed
                                  : t.files.count(exercise.input) ? t.files.at(exercise.input)
                                                                  : std::string();
        if (!write_file(stem.string() + ".in", input) ||
            !write_file(stem.string() + ".ans", expected[k].answer))
            return cannot;
    }
    // The limits as the grading set them on its slowest and its largest test.
    TestLimits worst = test_limits(s, 0, 0);
    // The two maxima are taken separately, so the time may come from one test and the memory from
    // another.
    for (const Expected& e : expected) {
        const TestLimits limits = test_limits(s, e.seconds, e.peak_kb);
        worst.seconds = std::max(worst.seconds, limits.seconds);
        worst.kb = std::max(worst.kb, limits.kb);
    }
    YAML::Emitter yaml;
    yaml << YAML::BeginMap << YAML::Key << "name" << YAML::Value << exercise.name;
    yaml << YAML::Key << "limits" << YAML::Value << YAML::BeginMap;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", worst.seconds);
    yaml << YAML::Key << "time" << YAML::Value << seconds;
    // Rounded up to whole MB, so that the package does not allow less than the grading did: 262145
    // KB become 257 MB.
    yaml << YAML::Key << "memory" << YAML::Value << (worst.kb + 1023) / 1024 << YAML::EndMap;
    // The reverse of `read_yaml`, which turns "stdin" and "stdout" back into empty names.
    yaml << YAML::Key << "input" << YAML::Value
         << (exercise.input.empty() ? std::string("stdin") : exercise.input);
    yaml << YAML::Key << "output" << YAML::Value
         << (exercise.output.empty() ? std::string("stdout") : exercise.output);
    // Compared as the built-in is: line by line, letters' case and inner spaces counting.
    yaml << YAML::Key << "validator_flags" << YAML::Value
         << "case_sensitive space_change_sensitive";
    yaml << YAML::EndMap;
    if (!write_file((root / "problem.yaml").string(), std::string(yaml.c_str()) + "\n"))
        return cannot;
    const fs::path statement = statement_file(exercise.name);
    if (fs::is_regular_file(statement, error)) {
        std::string text = read_file(statement.string());
        // In "](../reguli.md" the two characters "](" are kept and the three of "../" removed,
        // leaving "](reguli.md". The changed link no longer matches, so searching again from the
        // same place moves on.
        for (size_t at = 0; (at = text.find("](../reguli.md", at)) != std::string::npos;)
            text.erase(at + 2, 3); // the rules beside it, as the package holds them
        if (!write_file((root / "enunt.md").string(), text))
            return cannot;
        if (fs::is_regular_file(common_rules_file(), error) &&
            !write_file((root / "reguli.md").string(), read_file(common_rules_file().string())))
            return cannot;
    }
    // The model's source, from the source tree beside the examples, when it is there.
    const std::string model = c_source_in(examples_folder() / ".." / "src" / exercise.name);
    // Without this source the package is still complete enough to be read back, since each test
    // was written with its .ans.
    if (!model.empty() &&
        !write_file((root / "submissions" / "accepted" / (exercise.name + ".cpp")).string(),
                    read_file(model)))
        return cannot;
    return "";
}

} // namespace notare
