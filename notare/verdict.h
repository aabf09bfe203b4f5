// What grading a solution gives: a verdict per test, with what the report shows of it, and the
// solution's grade.
#pragma once

#include <string>
#include <vector>

namespace rulare {
struct Limits;
}

namespace notare {

using rulare::Limits;
struct Settings;
struct Exercise;
struct Expected;
struct Ran;

// The kinds of verdict, as the summary, the CSV and the pages count them. `internal` is the
// judge's alone: a grading that could not be made, which the evaluator reports and stops at.
enum class VerdictKind { ok, wrong, time, memory, runtime, missing, compile, internal };

// A kind of verdict as every front end shows it: a row of verdict_kinds(), so that a new kind
// is one row there.
struct KindInfo {
    VerdictKind kind;
    const char* abbrev;      // its two letters: a cell of a class page, the judge's stored kind
    const char* word;        // in the console's summary, e.g. "gresit"
    const char* name;        // the verdict's text; a runtime error's says how the run ended
    const char* words;       // on the judge's pages, e.g. "răspuns greșit"
    const char* colour;      // its cells' background
    const char* text_colour; // its cells' text, "" for the page's own
};

// Every kind, in the summary's column order (compile and internal last: no test of theirs ran).
const std::vector<KindInfo>& verdict_kinds();

// The row of a kind.
const KindInfo& kind_info(VerdictKind kind);

// The row whose two letters are `abbrev`, as the judge stores them; null when none is.
const KindInfo* kind_named(const std::string& abbrev);

// What groups a solution's failing tests alike on a page, from a test's verdict text, kind (its
// two letters) and reason: the verdict and, but for a wrong answer, whose difference is its own
// on each test, the reason.
std::string failure_group(const std::string& verdict, const std::string& kind,
                          const std::string& reason);

// A legend of the kinds: each one's two letters, then but for OK (whose letters say it all) the
// text `what` gives it, e.g. "RG Raspuns gresit".
std::string legend_entry(const KindInfo& k, const char* what);

// How a run with a runtime verdict ended.
enum class RunEnd { not_started, output_cap, signal, exit_code };

// A test's verdict: its kind, and for a runtime error what its text says of how the run ended.
struct Verdict {
    VerdictKind kind = VerdictKind::ok;
    RunEnd end = RunEnd::exit_code;
    std::string start_error; // not_started: why, in words
    long long cap_mb = 0;    // output_cap: the cap it wrote past
    int signal = 0;          // signal: the one that ended it
    int exit_code = 0;       // exit_code: its status
};

// The verdict as the report, the CSV and the page write it, e.g. "Eroare la executie (SIGSEGV)".
std::string verdict_text(const Verdict& verdict);

// The word of a kind in the summary, e.g. "gresit".
const char* kind_word(VerdictKind kind);

// Its two letters in a cell of the class page, e.g. "RG".
const char* kind_abbreviation(VerdictKind kind);

// A file the solution wrote, kept cut (at KEPT_CAP, in primit/): its name there, its size before.
struct CutFile {
    std::string name;
    size_t size = 0;
};

struct TestResult {
    size_t number = 0; // the test's place in the whole set, from 1
    Verdict verdict;
    std::string detail; // the first difference, for a wrong answer, as the report's line
    double seconds = 0;
    long long peak_kb = 0;
    double limit_seconds = 0;
    long long limit_kb = 0;
    std::string error_line;        // a runtime error: the first line the solution wrote on stderr
    std::vector<std::string> left; // a missing output file: the names the solution left instead
    bool input_shown = false;      // a failing test whose input is small enough to show whole
    // The report's lines on why it failed, under its verdict: the difference, the first line of
    // stderr or the files left in place of the output, as the console shows them.
    std::string reason;
    // The same lines under its verdict, for a front end that lays them out itself: each without
    // the report's indent and line end. `why`: the lines of `reason`; `input`: a failing test's
    // input when small, as "intrarea NAME:" then its lines, each after two spaces.
    std::vector<std::string> why, input;
    std::vector<CutFile> cut; // what the solution wrote that is kept, but cut
    std::string lines;        // the test's lines in the report
};

struct Grade {
    std::string path; // as given on the command line
    std::string name; // its row in the summary
    int points = 0;
    int first_failed = 0;        // 0: none, every test was OK
    int blank_unscored = 0;      // tests with a blank answer passed, not scored: no other passed
    bool compiled = true;        // false: a compile error, or it cannot run, and no test ran
    std::string compiler_output; // what the compiler said, when it failed
    std::string refused;         // why it cannot run at all (an empty file...), or ""
    std::string habits;          // the report's lines on the Windows habits of its source, or ""
    std::string kept;            // where its report, program and failing tests are kept
    std::vector<TestResult> results;
    std::string report; // the solution's whole report, as the console shows it
};

// The verdict of a run; for a wrong answer, `detail` gets the first difference.
Verdict judge(const Settings& s, const Exercise& exercise, const Expected& e, const Ran& ran,
              const Limits& limits, long long limit_kb, std::string& detail);

} // namespace notare
