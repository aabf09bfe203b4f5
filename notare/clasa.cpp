#include "clasa.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

struct KindInfo {
    VerdictKind kind;
    const char* word;   // in the summary
    const char* name;   // the verdict's text; a runtime error's says how the run ended
    const char* abbrev; // in a cell of the page
    const char* colour; // of that cell
};

// In the summary's column order. A solution that does not start counts as a runtime error.
const KindInfo KINDS[] = {
    {VerdictKind::ok, "OK", "OK", "OK", "#b9e7b9"},
    {VerdictKind::wrong, "gresit", "Raspuns gresit", "RG", "#f2a7a7"},
    {VerdictKind::time, "timp", "Limita de timp depasita", "LT", "#f6cf8d"},
    {VerdictKind::memory, "memorie", "Limita de memorie depasita", "LM", "#cdb6ef"},
    {VerdictKind::runtime, "executie", "Eroare la executie", "EE", "#f19fd0"},
    {VerdictKind::missing, "lipsa", "Fisier de iesire lipsa", "FL", "#eeea98"},
    {VerdictKind::compile, "compilare", "Eroare de compilare", "EC", "#c9c9c9"},
};

const KindInfo& info(VerdictKind kind) {
    for (const KindInfo& k : KINDS)
        if (k.kind == kind)
            return k;
    return KINDS[4];
}

std::string number(double x, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// What the summary and the CSV say of a compile error, for every test.
const char* const COMPILE_ERROR = info(VerdictKind::compile).name;

// ---- text that is safe to show ----

// Text for the page: shown as the report shows it (bytes that are not UTF-8 as \xHH, control
// characters as ^X), then HTML's special characters escaped, so that any output a solution
// wrote keeps the page readable.
std::string html(const std::string& text) {
    std::string s;
    for (char c : shown(text, true)) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else if (c == '"')
            s += "&quot;";
        else
            s += c;
    }
    return s;
}

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string s = "\"";
    for (char c : text)
        s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

// "test3 gresit", "compilare", or "-" when every test passed.
std::string first_failure(const Grade& g) {
    if (!g.compiled)
        return kind_word(VerdictKind::compile);
    if (g.first_failed == 0)
        return "-";
    return "test" + std::to_string(g.first_failed) + " " +
           kind_word(g.results[g.first_failed - 1].verdict.kind);
}

} // namespace

std::string verdict_text(const Verdict& verdict) {
    if (verdict.kind != VerdictKind::runtime)
        return info(verdict.kind).name;
    switch (verdict.end) {
    case RunEnd::not_started:
        return "Eroare la pornire (" + verdict.start_error + ")";
    case RunEnd::output_cap:
        return "Eroare la executie (iesire peste " + std::to_string(verdict.cap_mb) + " MB)";
    case RunEnd::signal:
        return "Eroare la executie (" + signal_name(verdict.signal) + ")";
    case RunEnd::exit_code:
        break;
    }
    return "Eroare la executie (cod " + std::to_string(verdict.exit_code) + ")";
}

const char* kind_word(VerdictKind kind) {
    return info(kind).word;
}

void print_summary(const std::vector<Grade>& grades, const std::string& interruption) {
    std::printf("\n%-30s %8s", "solutia", "punctaj");
    for (const KindInfo& k : KINDS)
        if (k.kind != VerdictKind::compile)
            std::printf(" %*s", static_cast<int>(std::string(k.word).size()), k.word);
    std::printf("  %s\n", "primul test gresit");
    for (const Grade& g : grades) {
        std::printf("%-30s %8d", g.name.c_str(), g.points);
        for (const KindInfo& k : KINDS) {
            if (k.kind == VerdictKind::compile)
                continue;
            int count = 0;
            for (const TestResult& r : g.results)
                count += r.verdict.kind == k.kind;
            const int width = static_cast<int>(std::string(k.word).size());
            if (g.compiled)
                std::printf(" %*d", width, count);
            else
                std::printf(" %*s", width, "-");
        }
        std::printf("  %s\n", first_failure(g).c_str());
    }
    if (!interruption.empty())
        std::printf("%s\n", interruption.c_str());
}

bool write_csv(const std::string& path, const Session& session, const std::vector<Grade>& grades) {
    std::ofstream out(path, std::ios::binary);
    out << "solutia,punctaj";
    for (size_t k = 0; k < session.tests.size(); k++)
        out << ",test" << k + 1;
    out << "\n";
    for (const Grade& g : grades) {
        out << csv_field(g.path) << "," << g.points;
        for (size_t k = 0; k < session.tests.size(); k++)
            out << ","
                << csv_field(g.compiled && k < g.results.size() ? verdict_text(g.results[k].verdict)
                                                                : COMPILE_ERROR);
        out << "\n";
    }
    if (!session.interruption.empty())
        out << csv_field(session.interruption) << "\n";
    out.flush();
    return static_cast<bool>(out);
}

namespace {

// A note of the report, as the page shows it: without its indent and its last line break.
std::string trimmed(const std::string& note) {
    const size_t start = note.find_first_not_of(' ');
    if (start == std::string::npos)
        return "";
    const size_t end = note.find_last_not_of('\n');
    return note.substr(start, end + 1 - start);
}

// The input when it is small enough to show whole (up to 10 lines and 400 bytes), else "".
std::string page_input(const Test& test) {
    std::string text = test.typed;
    for (const auto& file : test.files)
        text += file.second;
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    if (text.size() > 400 || lines > 10 || (lines == 10 && text.back() != '\n'))
        return "";
    return text;
}

const char* const STYLE = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table.antet td { padding: 0.1em 1em 0.1em 0; }
table.clasa { border-collapse: collapse; margin: 1em 0; }
table.clasa th, table.clasa td { border: 1px solid #999; padding: 0.2em 0.4em; }
table.clasa td.nume { text-align: left; white-space: nowrap; }
table.clasa td { text-align: center; font-size: 90%; }
table.clasa td.punctaj { font-weight: bold; text-align: right; }
table.clasa a { color: inherit; text-decoration: none; display: block; }
.legenda span { display: inline-block; padding: 0.1em 0.5em; margin-right: 0.5em; }
pre { background: #f4f4f4; padding: 0.5em; max-width: 60em; overflow-x: auto; }
div.test { margin: 0 0 1em 1em; }
)";

std::string cell_style(VerdictKind kind) {
    return " style=\"background: " + std::string(info(kind).colour) + "\"";
}

std::string anchor(size_t solution, size_t test) {
    return "s" + std::to_string(solution + 1) + "t" + std::to_string(test + 1);
}

void header(std::ostream& out, const Session& session) {
    out << "<h1>Evaluarea exercitiului " << html(session.exercise) << "</h1>\n"
        << "<table class=\"antet\">\n"
        << "<tr><td>Exercitiul</td><td>" << html(session.exercise) << "</td></tr>\n"
        << "<tr><td>Testele</td><td>" << session.tests.size() << ", " << html(session.source)
        << "</td></tr>\n"
        << "<tr><td>Samanta</td><td>" << session.seed << "</td></tr>\n"
        << "<tr><td>Limita de timp</td><td>" << html(session.time_rule) << "</td></tr>\n"
        << "<tr><td>Limita de memorie</td><td>" << html(session.memory_rule) << "</td></tr>\n"
        << "<tr><td>Izolare</td><td>"
        << (session.isolated ? "da, fiecare rulare intr-un sandbox bwrap"
                             : "nu, solutiile au rulat cu drepturile utilizatorului")
        << "</td></tr>\n";
    if (!session.interruption.empty())
        out << "<tr><td>Intrerupta</td><td>" << html(session.interruption) << "</td></tr>\n";
    out << "</table>\n";
    out << "<p class=\"legenda\">";
    for (const KindInfo& k : KINDS)
        out << "<span" << cell_style(k.kind) << ">"
            << (k.kind == VerdictKind::ok ? "" : std::string(k.abbrev) + " ") << k.name
            << "</span>";
    out << "</p>\n<p>Timpul si memoria fiecarui test apar cand mouse-ul sta pe celula lui; un "
           "clic pe un test gresit duce la diferenta si la intrarea lui.</p>\n";
}

void table(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    out << "<table class=\"clasa\">\n<tr><th>solutia</th><th>punctaj</th>";
    for (size_t k = 0; k < session.tests.size(); k++)
        out << "<th title=\"" << html(session.tests[k].what) << "\">" << k + 1 << "</th>";
    out << "</tr>\n";
    for (size_t s = 0; s < grades.size(); s++) {
        const Grade& g = grades[s];
        out << "<tr><td class=\"nume\">" << html(g.path) << "</td><td class=\"punctaj\">"
            << g.points << "</td>";
        if (!g.compiled) {
            out << "<td colspan=\"" << std::max<size_t>(1, session.tests.size()) << "\""
                << cell_style(VerdictKind::compile) << "><a href=\"#" << anchor(s, 0) << "\">"
                << COMPILE_ERROR << "</a></td></tr>\n";
            continue;
        }
        for (size_t k = 0; k < g.results.size(); k++) {
            const TestResult& r = g.results[k];
            const VerdictKind kind = r.verdict.kind;
            const std::string title =
                "test " + std::to_string(k + 1) + ": " + verdict_text(r.verdict) + "\ntimp " +
                number(r.seconds, "%.2f s") + " (limita " + number(r.limit_seconds, "%.2f s") +
                ")\nmemorie " + megabytes(r.peak_kb) + " (limita " + megabytes(r.limit_kb) + ")";
            out << "<td" << cell_style(kind) << " title=\"" << html(title) << "\">";
            if (kind == VerdictKind::ok)
                out << info(kind).abbrev;
            else
                out << "<a href=\"#" << anchor(s, k) << "\">" << info(kind).abbrev << "</a>";
            out << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n";
}

// Test k of solution s, which failed: its verdict, the difference and the input when small.
void failed_test(std::ostream& out, const Session& session, const TestResult& r, size_t s,
                 size_t k) {
    out << "<div class=\"test\" id=\"" << anchor(s, k) << "\"><p><b>test " << k + 1 << "</b> ("
        << html(k < session.tests.size() ? session.tests[k].what : "")
        << "): " << html(verdict_text(r.verdict)) << "</p>\n";
    if (!r.detail.empty())
        out << "<p>" << html(trimmed(r.detail)) << "</p>\n";
    if (k < session.tests.size()) {
        const Test& t = session.tests[k];
        const std::string input = page_input(t);
        const std::string from = t.files.empty() ? "tastatura" : t.files.begin()->first;
        if (!input.empty())
            out << "<p>Intrarea (" << html(from) << "):</p>\n<pre>" << html(input) << "</pre>\n";
    }
    out << "</div>\n";
}

void failures(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    bool any = false;
    for (const Grade& g : grades)
        any = any || g.first_failed != 0 || !g.compiled;
    if (!any)
        return;
    out << "<h2>Testele gresite</h2>\n";
    for (size_t s = 0; s < grades.size(); s++) {
        const Grade& g = grades[s];
        if (g.compiled && g.first_failed == 0)
            continue;
        out << "<h3>" << html(g.path) << ": " << g.points << " din 100</h3>\n";
        if (!g.compiled) {
            out << "<div class=\"test\" id=\"" << anchor(s, 0) << "\"><p>" << COMPILE_ERROR
                << "</p>\n<pre>" << html(g.compiler_output.substr(0, 2000)) << "</pre></div>\n";
            continue;
        }
        if (!g.kept.empty())
            out << "<p>Testele gresite sunt pastrate in " << html(g.kept) << "/.</p>\n";
        for (size_t k = 0; k < g.results.size(); k++)
            if (g.results[k].verdict.kind != VerdictKind::ok)
                failed_test(out, session, g.results[k], s, k);
    }
}

} // namespace

bool write_page(const std::string& path, const Session& session, const std::vector<Grade>& grades) {
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n<title>Evaluare "
        << html(session.exercise) << "</title>\n<style>" << STYLE << "</style>\n</head>\n<body>\n";
    header(out, session);
    table(out, session, grades);
    failures(out, session, grades);
    out << "</body>\n</html>\n";
    out.flush();
    return static_cast<bool>(out);
}
