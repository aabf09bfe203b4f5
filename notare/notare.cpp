#include "notare.h"

#include "comparare.h"
#include "compilare.h"
#include "executie.h"
#include "exercitii.h"
#include "fisiere.h"
#include "limite.h"
#include "obiceiuri.h"
#include "paralel.h"
#include "pastrare.h"
#include "problema.h"
#include "raport.h"

#include <algorithm>
#include <cstdio>

namespace notare {

using rulare::Limits;
using rulare::Outcome;

namespace fs = std::filesystem;

namespace {

// ---- one test: its limits, its run, its verdict and its lines in the report ----

// The limits of a test's run: from the settings, or from the model's time and memory on it.
Limits run_limits(const Settings& s, const Expected& e, Kind language, long long& limit_kb) {
    const TestLimits rule = test_limits(s, e.seconds, e.peak_kb, language);
    Limits limits;
    limits.seconds = rule.seconds;
    limit_kb = rule.kb;
    // The hard cap stops a runaway; above the limit, so that a solution that grows step by
    // step shows how far it went.
    limits.resident_bytes = limit_kb * 1024 * 3 / 2 + (64ll << 20);
    limits.stack_bytes = limit_kb * 1024; // as contest graders set it
    limits.write_bytes = std::max<long long>(64ll << 20, 4 * e.answer.size());
    return limits;
}

// One test of one solution: its result and the report's lines on it.
struct Tested {
    TestResult result;
    std::string lines;
};

// The time a test shows: over the CPU limit, the CPU time measured, at least the limit.
double shown_seconds(const Outcome& o, const Limits& limits) {
    return o.timed_out && !o.wall_guard ? std::max(o.cpu_seconds, limits.seconds) : o.cpu_seconds;
}

// A run stopped at the wall-clock guard with little CPU time, under half the limit: it waited, as
// a sleep or a blocked read does.
bool waited(const Outcome& o, const Limits& limits) {
    return o.wall_guard && o.cpu_seconds < limits.seconds / 2;
}

std::string waited_note(const Outcome& o) {
    char text[96];
    std::snprintf(text, sizeof text, "a asteptat: %.2f s procesor in %.1f s", o.cpu_seconds,
                  o.seconds);
    return under_verdict(text);
}

// What the report shows of a failing test, for a front end that lays it out itself.
void fill_notes(TestResult& r, const Test& test, const Ran& ran) {
    const Verdict& v = r.verdict;
    if (v.kind == VerdictKind::runtime && v.end != RunEnd::not_started)
        r.error_line = first_said(ran.err);
    if (v.kind == VerdictKind::missing)
        r.left = ran.left;
    if (v.kind != VerdictKind::ok)
        r.input = unindented(small_input(test));
    r.input_shown = !r.input.empty();
}

// One test of one solution: run, verdict, report lines; kept when it failed or with --pastreaza.
Tested grade_test(const Context& context, const Settings& s, const Exercise& exercise,
                  const Expected& e, const Compiled& program, const fs::path& kept) {
    long long limit_kb = 0;
    const Limits limits = run_limits(s, e, program.kind, limit_kb);
    const Ran ran = execute(context, program.program, e.test, exercise.output, limits, KEPT_CAP);
    Tested t;
    TestResult& r = t.result;
    r.number = e.number;
    r.verdict = judge(s, exercise, e, ran, limits, limit_kb, r.detail);
    if ((!exercise.checker.empty() || (exercise.word_flags && !s.exact)) &&
        (r.verdict.kind == VerdictKind::ok || r.verdict.kind == VerdictKind::wrong)) {
        const std::string& output = exercise.output.empty() ? ran.out : ran.output_file;
        r.detail.clear();
        r.verdict.kind = !exercise.checker.empty()
                             ? checked(context, exercise, e, output, r.detail)
                             : compared_by_words(e.answer, output, *exercise.word_flags, r.detail);
    }
    if (r.verdict.kind == VerdictKind::time && waited(ran.outcome, limits))
        r.detail = waited_note(ran.outcome);
    r.seconds = shown_seconds(ran.outcome, limits);
    r.peak_kb = ran.outcome.peak_kb;
    r.limit_seconds = limits.seconds;
    r.limit_kb = limit_kb;
    fill_notes(r, e.test, ran);
    r.reason = failure_reason(exercise, ran, r);
    r.why = unindented(r.reason);
    t.lines = test_lines(e, r);
    if (!kept.empty() && (r.verdict.kind != VerdictKind::ok || s.keep_all))
        r.cut = keep(kept / ("test" + std::to_string(e.number)), e, exercise, ran, r.verdict.kind);
    for (const CutFile& file : r.cut)
        t.lines += under_verdict(cut_note(file));
    r.lines = t.lines;
    return t;
}

// ---- grading, in jobs that may run at once ----

// A grading in progress: each solution's compilation and tests, and how far its report got.
struct Grading {
    const Context& context;
    const Settings& s;
    const Exercise& exercise;
    const std::vector<Expected>& expected;
    std::vector<Grade> grades;
    std::vector<Compiled> compiled;
    std::vector<std::vector<Tested>> tested;
    std::vector<std::vector<bool>> finished;
    std::vector<size_t> done, printed; // per solution: tests ended, and tests in the report
    std::vector<bool> headed;
    std::vector<std::pair<size_t, size_t>> which; // job -> (solution, test)
    // Followed, the report goes test by test; else each solution whole as its last test ends.
    bool follow = false;
    size_t current = 0; // followed: the solution whose report is being written

    Grading(const Context& c, const Settings& settings, const Exercise& e,
            const std::vector<Expected>& tests, size_t count)
        : context(c), s(settings), exercise(e), expected(tests), grades(count), compiled(count),
          tested(count, std::vector<Tested>(tests.size())),
          finished(count, std::vector<bool>(tests.size(), false)), done(count, 0),
          printed(count, 0), headed(count, false), follow(count == 1 || settings.threads <= 1) {}
};

// Compiles every solution, `s.threads` at once, after removing its tests kept from before.
void compile_all(Grading& g, const std::vector<Solution>& solutions, long long budget) {
    std::vector<Job> jobs;
    for (size_t i = 0; i < solutions.size(); i++) {
        g.grades[i].path = solutions[i].path;
        g.grades[i].name = solutions[i].name;
        g.grades[i].kept = solutions[i].kept.string();
        const Kind kind = kind_of(solutions[i].path);
        if (kind != Kind::program) {
            const std::string source = rulare::read_file(solutions[i].path);
            g.grades[i].habits = habits_report(source) + language_report(source, kind);
        }
        forget_kept(solutions[i].kept, g.s.only_test);
        if (!solutions[i].compiled.empty()) {
            g.compiled[i].program = solutions[i].compiled;
            g.compiled[i].kind = kind_of(solutions[i].path);
            continue;
        }
        jobs.push_back({g.context.compile_mb << 20, [&g, &solutions, i] {
                            g.compiled[i] =
                                compile(g.context, solutions[i].path,
                                        g.context.scratch_root / ("compilare" + std::to_string(i)));
                        }});
    }
    run_jobs(jobs, g.s.threads, budget, [](size_t) {});
    for (size_t i = 0; i < solutions.size(); i++)
        if (!g.compiled[i].ok) {
            g.grades[i].compiled = false;
            g.grades[i].compiler_output = g.compiled[i].errors;
            g.grades[i].refused = g.compiled[i].refused;
            g.grades[i].first_failed = 1;
        } else if (!solutions[i].kept.empty()) {
            keep_program(g.compiled[i].program, solutions[i].kept);
        }
}

// A job for each test of each solution that compiled.
std::vector<Job> test_jobs(Grading& g) {
    std::vector<Job> jobs;
    for (size_t i = 0; i < g.grades.size(); i++) {
        if (!g.grades[i].compiled)
            continue;
        for (size_t k = 0; k < g.expected.size(); k++) {
            long long limit_kb = 0;
            const Limits limits = run_limits(g.s, g.expected[k], g.compiled[i].kind, limit_kb);
            g.which.push_back({i, k});
            jobs.push_back({limits.resident_bytes, [&g, i, k] {
                                g.tested[i][k] =
                                    grade_test(g.context, g.s, g.exercise, g.expected[k],
                                               g.compiled[i], g.grades[i].kept);
                            }});
        }
    }
    return jobs;
}

// A solution's results, its score and its first failing test, once every test has run. A test
// whose right answer is blank is passed by a program that writes nothing: it scores only for a
// solution that also passes a test with an answer.
void score(Grading& g, size_t i) {
    Grade& grade = g.grades[i];
    int ok = 0, blank_ok = 0, answered = 0;
    for (size_t k = 0; k < g.expected.size(); k++) {
        grade.results.push_back(g.tested[i][k].result);
        const bool blank = difference(g.expected[k].answer, "", false).empty();
        answered += !blank;
        if (g.tested[i][k].result.verdict.kind == VerdictKind::ok)
            (blank ? blank_ok : ok)++;
        else if (grade.first_failed == 0)
            grade.first_failed = static_cast<int>(k + 1);
    }
    if (ok > 0 || answered == 0)
        ok += blank_ok;
    else
        grade.blank_unscored = blank_ok;
    grade.points = g.expected.empty() ? 100 : 100 * ok / static_cast<int>(g.expected.size());
}

// A piece of solution i's report: kept whole in its grade, and given to the context's report.
void emit(Grading& g, size_t i, const std::string& text) {
    g.grades[i].report += text;
    if (g.context.report)
        g.context.report(text);
}

// The last piece of solution i's report, after which its grade is whole.
void emit_last(Grading& g, size_t i, const std::string& text) {
    emit(g, i, text);
    if (g.context.graded)
        g.context.graded(i, g.grades[i]);
}

std::string header_of(const Grading& g, size_t i) {
    return report_header(g.grades[i], g.exercise, g.expected.size(), g.context.isolated);
}

// Followed: writes what is ready of the solutions' reports, in their order.
void follow_up(Grading& g) {
    for (; g.current < g.grades.size(); g.current++) {
        const size_t i = g.current;
        if (!g.headed[i])
            emit(g, i, header_of(g, i));
        g.headed[i] = true;
        if (!g.grades[i].compiled) {
            emit_last(g, i, compile_error_report(g.compiled[i]));
            continue;
        }
        while (g.printed[i] < g.expected.size() && g.finished[i][g.printed[i]])
            emit(g, i, g.tested[i][g.printed[i]++].lines);
        if (g.printed[i] < g.expected.size())
            break;
        score(g, i);
        emit_last(g, i, report_footer(g.s, g.grades[i]));
    }
}

// Not followed: a solution's report whole, once its last test has ended.
void report_whole(Grading& g, size_t i) {
    score(g, i);
    std::string text = header_of(g, i);
    for (const Tested& t : g.tested[i])
        text += t.lines;
    emit_last(g, i, text + report_footer(g.s, g.grades[i]));
}

// What can be written before any test runs: the compile errors.
void report_start(Grading& g) {
    if (g.follow)
        return follow_up(g);
    for (size_t i = 0; i < g.grades.size(); i++)
        if (!g.grades[i].compiled)
            emit_last(g, i, header_of(g, i) + compile_error_report(g.compiled[i]));
}

void test_ended(Grading& g, size_t job) {
    const auto [i, k] = g.which[job];
    g.finished[i][k] = true;
    g.done[i]++;
    if (g.context.tested)
        g.context.tested(i, g.tested[i][k].result);
    if (g.follow)
        follow_up(g);
    else if (g.done[i] == g.expected.size())
        report_whole(g, i);
}

// What is left once every test has run: with no tests, every report but the compile errors.
void report_end(Grading& g) {
    if (g.follow)
        return follow_up(g);
    if (g.expected.empty())
        for (size_t i = 0; i < g.grades.size(); i++)
            if (g.grades[i].compiled)
                report_whole(g, i);
}

} // namespace

std::vector<Solution> solutions_of(const std::vector<std::string>& paths,
                                   const std::string& exercise, const std::string& set) {
    std::vector<std::vector<std::string>> full, bare;
    for (const std::string& p : paths) {
        std::vector<std::string> parts;
        for (const fs::path& part : fs::absolute(p).lexically_normal().relative_path())
            parts.push_back(part.string());
        full.push_back(parts);
        parts.back() = fs::path(parts.back()).stem().string();
        bare.push_back(parts);
    }
    const auto ending = [](const std::vector<std::string>& parts, size_t k) {
        fs::path p;
        for (size_t j = parts.size() - std::min(k, parts.size()); j < parts.size(); j++)
            p /= parts[j];
        return p;
    };
    std::vector<fs::path> whole;
    for (const auto& parts : bare)
        whole.push_back(ending(parts, parts.size()));
    const bool stems_differ = std::all_of(whole.begin(), whole.end(), [&](const fs::path& p) {
        return std::count(whole.begin(), whole.end(), p) == 1;
    });
    const auto& keys = stems_differ ? bare : full;
    std::vector<Solution> result;
    for (size_t i = 0; i < paths.size(); i++) {
        size_t k = 1;
        for (; k < keys[i].size(); k++) {
            bool alone = true;
            for (size_t j = 0; j < paths.size(); j++)
                alone = alone && (j == i || ending(keys[j], k) != ending(keys[i], k));
            if (alone)
                break;
        }
        result.push_back({paths[i], ending(full[i], k).string(),
                          fs::path("evaluare") / exercise / ending(keys[i], k) / set});
    }
    return result;
}

std::vector<Grade> grade(const Context& context, const Exercise& exercise, const Settings& s,
                         const std::vector<Expected>& expected,
                         const std::vector<Solution>& solutions) {
    Grading g(context, s, exercise, expected, solutions.size());
    const long long budget = free_memory();
    compile_all(g, solutions, budget);
    const std::vector<Job> jobs = test_jobs(g);
    report_start(g);
    run_jobs(jobs, s.threads, budget, [&g](size_t job) { test_ended(g, job); });
    report_end(g);
    if (s.only_test == 0)
        for (const Grade& grade : g.grades)
            if (!grade.kept.empty()) {
                const size_t start =
                    std::min(grade.report.find_first_not_of('\n'), grade.report.size());
                fs::create_directories(grade.kept);
                write_or_fail(fs::path(grade.kept) / REPORT_FILE, grade.report.substr(start));
            }
    return g.grades;
}

} // namespace notare
