#include "raport.h"

#include "exercitii.h"
#include "generatoare.h"
#include "pastrare.h"

#include <algorithm>
#include <cstdio>

namespace notare {

namespace fs = std::filesystem;

namespace {

const char* const INDENT = "       "; // under the verdict, past the test number

// A differing line shows this many characters of each side, this many of them before the first
// character that differs.
const size_t WIDTH = 30;
const size_t BEFORE = 10;

// An input is shown whole up to this size.
const size_t MAX_LINES = 10;
const size_t MAX_BYTES = 400;

std::string visible(const std::string& text) {
    return shown(text);
}

// A line cut into characters as a student counts them: a UTF-8 sequence is one; any other byte
// is one on its own.
std::vector<std::string> characters(const std::string& line) {
    std::vector<std::string> result;
    for (size_t i = 0; i < line.size();) {
        size_t j = i + 1;
        if (static_cast<unsigned char>(line[i]) >= 0xC0)
            while (j < line.size() && j - i < 4 &&
                   (static_cast<unsigned char>(line[j]) & 0xC0) == 0x80)
                j++;
        result.push_back(line.substr(i, j - i));
        i = j;
    }
    return result;
}

size_t count_lines(const std::string& text) {
    const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

} // namespace

std::string cut(const std::string& line, size_t width) {
    std::string s = visible(line);
    if (s.size() > width) {
        size_t cut = width;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            cut--;
        s = s.substr(0, cut) + "...";
    }
    return s;
}

std::string line_difference(size_t k, const std::string* expected, const std::string* received) {
    const std::vector<std::string> a =
        expected ? characters(*expected) : std::vector<std::string>{};
    const std::vector<std::string> b =
        received ? characters(*received) : std::vector<std::string>{};
    std::string where = "linia " + std::to_string(k + 1);
    // Lines that fit are shown whole; a longer one from a little before the first character that
    // differs, since the common start would hide the fault.
    size_t from = 0;
    if (a.size() > WIDTH || b.size() > WIDTH) {
        size_t column = 0;
        while (column < a.size() && column < b.size() && a[column] == b[column])
            column++;
        // As much context as the longer line leaves room for. It is longer than WIDTH.
        from =
            std::min(column > BEFORE ? column - BEFORE : 0, std::max(a.size(), b.size()) - WIDTH);
        if (expected && received)
            where += ", coloana " + std::to_string(column + 1);
    }
    // `from` is at most the shorter side's length: it never passes the first difference.
    auto shown = [from](const std::string* line, const std::vector<std::string>& c) {
        if (!line)
            return std::string("(nimic)");
        std::string text;
        for (size_t i = from; i < c.size() && i < from + WIDTH; i++)
            text += c[i];
        // The marks of a cut stay outside the quotes, which hold the line's own bytes.
        return (from > 0 ? "...\"" : "\"") + visible(text) +
               (c.size() > from + WIDTH ? "\"..." : "\"");
    };
    return INDENT + where + ": asteptat " + shown(expected, a) + ", primit " + shown(received, b) +
           "\n";
}

std::string small_input(const Test& test) {
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& [name, text] : test.files)
        parts.push_back({"intrarea " + name, text});
    if (!test.typed.empty())
        parts.push_back({"intrarea tastata", test.typed});
    size_t lines = 0, bytes = 0;
    for (const auto& part : parts)
        lines += count_lines(part.second), bytes += part.second.size();
    if (lines > MAX_LINES || bytes > MAX_BYTES)
        return "";
    std::string shown;
    for (const auto& [title, text] : parts) {
        shown += INDENT + title + ":\n";
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            shown += INDENT + std::string("  ") + visible(text.substr(start, end - start)) + "\n";
            start = end + 1;
        }
    }
    return shown;
}

std::string first_said(const std::string& err) {
    // A solution may start with an empty line.
    const size_t start = err.find_first_not_of('\n');
    return start == std::string::npos ? "" : err.substr(start, err.find('\n', start) - start);
}

std::string first_error_line(const std::string& err) {
    const std::string line = first_said(err);
    if (line.empty())
        return "";
    std::string text = INDENT + std::string("prima linie din stderr: \"") + cut(line, 70) + "\"\n";
    // Python's traceback ends with what went wrong, the line a student needs.
    if (line == "Traceback (most recent call last):") {
        const size_t end = err.find_last_not_of('\n');
        const size_t start = err.rfind('\n', end);
        const std::string last = err.substr(start == std::string::npos ? 0 : start + 1,
                                            end - (start == std::string::npos ? 0 : start + 1) + 1);
        if (last != line)
            text += INDENT + std::string("ultima linie din stderr: \"") + cut(last, 70) + "\"\n";
    }
    return text;
}

std::string missing_output(const std::string& expected, const std::vector<std::string>& left,
                           size_t console_bytes) {
    std::string text = INDENT + std::string("se astepta ") + expected + "; solutia ";
    if (left.empty()) {
        text += "nu a lasat niciun fisier";
        if (console_bytes > 0)
            text += ", a scris doar pe ecran";
    } else {
        text += "a lasat:";
        const size_t shown = std::min<size_t>(left.size(), 10);
        for (size_t i = 0; i < shown; i++)
            text += (i > 0 ? ", " : " ") + cut(left[i], 40);
        if (left.size() > shown)
            text += " si inca " + std::to_string(left.size() - shown);
        if (console_bytes > 0)
            text += "; a scris si pe ecran";
    }
    return text + "\n";
}

std::string under_verdict(const std::string& line) {
    return INDENT + line + "\n";
}

std::vector<std::string> unindented(const std::string& lines) {
    std::vector<std::string> result;
    const size_t indent = std::string(INDENT).size();
    for (size_t start = 0; start < lines.size();) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const bool indented = lines.compare(start, indent, INDENT) == 0 && end - start >= indent;
        const size_t from = indented ? start + indent : start;
        result.push_back(lines.substr(from, end - from));
        start = end + 1;
    }
    return result;
}

std::string megabytes(long long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kb / 1024.0);
    return text;
}

// ---- the report of a solution ----

// Why a run failed, as the report says it under the verdict: the first difference, the first
// line of standard error of a runtime error, the files left in place of a missing output file.
std::string failure_reason(const Exercise& exercise, const Ran& ran, const TestResult& r) {
    const Verdict& v = r.verdict;
    if (v.kind == VerdictKind::runtime && v.end != RunEnd::not_started)
        return r.detail + first_error_line(ran.err);
    if (v.kind == VerdictKind::missing)
        return r.detail + missing_output(exercise.output, ran.left, ran.out.size());
    return r.detail;
}

// The report's line on a test, then under a failing verdict what shows the case.
std::string test_lines(const Expected& e, const TestResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%5zu  %-38s %-34s %7.2f s %10s\n", e.number,
                  cut(e.test.what, 36).c_str(), verdict_text(r.verdict).c_str(), r.seconds,
                  megabytes(r.peak_kb).c_str());
    std::string text = line + r.reason;
    if (r.verdict.kind != VerdictKind::ok)
        text += small_input(e.test);
    return text;
}

std::string report_header(const Grade& g, const Exercise& exercise, size_t tests, bool isolated) {
    std::string text = "\nSolutia " + shown(g.path) + ", exercitiul " + exercise.name + ", " +
                       counted(static_cast<long long>(tests), "un test", "teste") +
                       (isolated ? "" : " (fara izolare: ruleaza cu drepturile utilizatorului)") +
                       "\n";
    const fs::path statement =
        exercise.statement.empty() ? statement_file(exercise.name) : exercise.statement;
    const std::string shown_by = exercise.folder.empty() ? exercise.name : shown(exercise.folder);
    if (fs::is_regular_file(statement))
        text += "Enuntul: " + statement.string() + " (il afiseaza: evaluator " + shown_by +
                " --enunt)\n";
    else
        text += "Enuntul lipseste: " + statement.string() + "\n";
    text += g.habits;
    char columns[160];
    std::snprintf(columns, sizeof columns, "%5s  %-38s %-34s %9s %10s\n", "test", "ce este",
                  "verdict", "timp", "memorie");
    return text + columns;
}

std::string compile_error_report(const Compiled& c) {
    char text[256];
    if (!c.refused.empty()) {
        std::snprintf(text, sizeof text, "%5s  %-38s %s\n", "-", "pornirea", "Nu se poate rula");
        return text + under_verdict(shown(c.refused)) + "Punctaj: 0 din 100\n";
    }
    Verdict failed;
    failed.kind = VerdictKind::compile;
    std::snprintf(text, sizeof text, "%5s  %-38s %-34s\nPunctaj: 0 din 100\n", "-", "compilarea",
                  verdict_text(failed).c_str());
    return shown(c.errors.substr(0, 4000), true) + text;
}

// The score, then where the failing tests are kept and how to run one again, and where the
// report is kept.
std::string report_footer(const Settings& s, const Grade& g) {
    std::vector<size_t> failed;
    for (const TestResult& r : g.results)
        if (r.verdict.kind != VerdictKind::ok)
            failed.push_back(r.number);
    std::string text = "Punctaj: " + std::to_string(g.points) + " din 100\n";
    if (g.blank_unscored > 0)
        text += counted(g.blank_unscored, "Un test trecut are", "teste trecute au") +
                " raspunsul gol, pe care il da si un program care nu scrie nimic: se puncteaza "
                "cand solutia trece si un test cu raspuns.\n";
    if (g.kept.empty())
        return text;
    if (!failed.empty()) {
        text += "Testele gresite sunt pastrate in " + shown(g.kept) + "/:";
        for (size_t k : failed)
            text += " test" + std::to_string(k);
        text += "\n(intrarea, iesirea asteptata in asteptat/ si a solutiei in primit/; pentru a "
                "relua un test: " +
                shown(g.kept) + "/test" + std::to_string(failed[0]) + "/relua.sh)\n";
    } else if (s.keep_all) {
        text += "Testele sunt pastrate in " + shown(g.kept) + "/\n";
    }
    if (s.only_test == 0)
        text += "Raportul e pastrat in " + shown(g.kept) + "/" + REPORT_FILE + "\n";
    return text;
}

} // namespace notare
