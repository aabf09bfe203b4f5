/*
 * Turns the grades of a class into a terminal summary, a CSV file and a single HTML page. The
 * three writers take the same Grade list and share small helpers for wording, numbering and
 * escaping, so a verdict reads the same in the CSV and on the page. A solution is in one of three
 * states, told apart by `refused`, then `compiled`, then `first_failed`, and the order of these
 * tests matters. On the page, the table's cells link to ids that the section of failures writes
 * further down, so both must build them with anchor() from the same positions in the lists.
 */
#include "clasa.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace notare {

using rulare::signal_name;

namespace {

// The kinds the evaluator shows: all but the judge's internal error, which it reports and stops
// at instead.
std::vector<KindInfo> shown_kinds() {
    // Keeps the order of verdict_kinds(), which is what lines up the summary's header with its
    // rows.
    std::vector<KindInfo> kinds;
    for (const KindInfo& k : verdict_kinds())
        if (k.kind != VerdictKind::internal)
            kinds.push_back(k);
    return kinds;
}

std::string number(double x, const char* format) {
    // snprintf cuts a longer text at 63 characters rather than writing past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// What the summary and the CSV say of a compile error, for every test.
const char* const COMPILE_ERROR = kind_info(VerdictKind::compile).name;

// ---- text that is safe to show ----

// Text for the page: shown as the report shows it (bytes that are not UTF-8 as \xHH, control
// characters as ^X), then HTML's special characters escaped, so that any output a solution
// wrote keeps the page readable.
std::string html(const std::string& text) {
    std::string s;
    // Escaping comes last, so what shown() puts in the text is escaped too. Double quotes are
    // escaped but single ones are not, so an attribute that holds this text must be written
    // between double quotes.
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
    // A plain field goes out as it is. One with a comma, a quote or a line break is quoted and its
    // inner quotes doubled: a,"b" becomes "a,""b""".
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string s = "\"";
    for (char c : text)
        s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

// What the summary, the CSV and the page say of a solution that cannot run.
std::string refusal(const Grade& g) {
    return "Nu se poate rula: " + g.refused;
}

// "test3 gresit", "compilare", or "-" when every test passed.
std::string first_failure(const Grade& g) {
    // Tested before `compiled`, so that a refused solution is shown with its own reason and not as
    // a compile error.
    if (!g.refused.empty())
        return refusal(g);
    if (!g.compiled)
        return kind_word(VerdictKind::compile);
    if (g.first_failed == 0)
        return "-";
    // `first_failed` counts from 1, with 0 kept for "none", hence the step back to an index.
    const TestResult& r = g.results[g.first_failed - 1];
    return "test" + std::to_string(r.number) + " " + kind_word(r.verdict.kind);
}

// Test k's number in the whole set, as the report names it.
size_t number_of(const Session& session, size_t k) {
    // Falls back to the position when `numbers` is shorter than the tests: with numbers {7}, k = 0
    // gives 7 and k = 1 gives 2.
    return k < session.numbers.size() ? session.numbers[k] : k + 1;
}

} // namespace

std::string verdict_text(const Verdict& verdict) {
    // Only a runtime error has details to add; the other kinds are told by their name alone.
    if (verdict.kind != VerdictKind::runtime)
        return kind_info(verdict.kind).name;
    switch (verdict.end) {
    case RunEnd::not_started:
        return "Eroare la pornire (" + verdict.start_error + ")";
    case RunEnd::output_cap:
        return "Eroare la executie (iesire peste " + std::to_string(verdict.cap_mb) + " MB)";
    case RunEnd::signal:
        return "Eroare la executie (" + signal_name(verdict.signal) + ")";
    case RunEnd::exit_code:
        // Leaves the switch for the return below it, which also gives the function a value after
        // the last case.
        break;
    }
    return "Eroare la executie (cod " + std::to_string(verdict.exit_code) + ")";
}

namespace {

// The number of characters of a UTF-8 text, as a terminal shows them: a byte that is not a
// continuation byte starts one.
size_t characters(const std::string& text) {
    // "Ană" has 4 bytes but counts 3, as the second byte of "ă" has the form 10xxxxxx.
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A text padded with spaces to `width` characters, not bytes, so that a name with diacritics
// keeps the columns after it in place.
std::string padded(const std::string& text, size_t width) {
    const size_t length = characters(text);
    // A text already at the width or over it is returned whole, never cut; the test also keeps the
    // unsigned subtraction from wrapping round.
    return length >= width ? text : text + std::string(width - length, ' ');
}

// The letters with diacritics that names of students hold, after the letter they sort with.
const char* const FOLDED[][2] = {
    {"a", "àáâãäåăąÀÁÂÃÄÅ"
          "ĂĄ"},
    {"c", "çćčÇĆČ"},
    {"d", "đďĐĎ"},
    {"e", "èéêëęěÈÉÊËĘĚ"},
    {"i", "ìíîïÌÍÎÏ"},
    {"l", "łŁ"},
    {"n", "ñńňÑŃŇ"},
    {"o", "òóôõöøőÒÓÔÕÖØŐ"},
    {"r", "řŘ"},
    {"s", "șşśšȘŞŚŠß"},
    {"t", "țţťȚŢŤ"},
    {"u", "ùúûüűůÙÚÛÜŰŮ"},
    {"y", "ýÿÝ"},
    {"z", "źżžŹŻŽ"},
};

// A name as it sorts: lower case, each letter with diacritics as the letter without them.
std::string sort_key(const std::string& name) {
    // Takes one UTF-8 character per turn: the byte at i and the continuation bytes after it.
    // "Școala.cpp" becomes "scoala.cpp". A character of several bytes that FOLDED does not hold
    // goes into the key unchanged, so its case still counts.
    std::string key;
    for (size_t i = 0; i < name.size();) {
        size_t j = i + 1;
        while (j < name.size() && (static_cast<unsigned char>(name[j]) & 0xC0) == 0x80)
            j++;
        const std::string c = name.substr(i, j - i);
        std::string letter = c;
        if (c.size() == 1)
            letter =
                std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c[0]))));
        // The size test keeps a stray single byte from matching half of a letter in the list. A
        // whole character starts with a lead byte, so it can be found only where a letter begins.
        for (const auto& fold : FOLDED)
            if (c.size() > 1 && std::string(fold[1]).find(c) != std::string::npos)
                letter = fold[0];
        key += letter;
        i = j;
    }
    return key;
}

} // namespace

std::vector<std::string> in_class_order(std::vector<std::string> paths) {
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        // The keys are made from the whole path, folders included. "Ana.cpp" and "ana.cpp" have
        // the same key, so the bytes decide and the capital comes first; without this the order of
        // such names would depend on the order they came in.
        const std::string x = sort_key(a), y = sort_key(b);
        return x != y ? x < y : a < b;
    });
    return paths;
}

void print_summary(const std::vector<Grade>& grades, const std::string& interruption) {
    // printf may count bytes here, as the heading is plain ASCII; the names in the rows go through
    // padded() instead. Each verdict's column is as wide as its word, and the rows below must use
    // the same width. Compile errors get no column, since they concern the whole solution and
    // appear in the last one.
    std::printf("\n%-30s %8s", "solutia", "punctaj");
    for (const KindInfo& k : shown_kinds())
        if (k.kind != VerdictKind::compile)
            std::printf(" %*s", static_cast<int>(std::string(k.word).size()), k.word);
    std::printf("  %s\n", "primul test gresit");
    for (const Grade& g : grades) {
        std::printf("%s %8d", padded(g.name, 30).c_str(), g.points);
        for (const KindInfo& k : shown_kinds()) {
            if (k.kind == VerdictKind::compile)
                continue;
            int count = 0;
            for (const TestResult& r : g.results)
                count += r.verdict.kind == k.kind;
            const int width = static_cast<int>(std::string(k.word).size());
            // A dash tells a solution that never ran from one that ran and had no verdict of this
            // kind.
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
    // Binary, so that line ends are written as "\n" on any platform.
    std::ofstream out(path, std::ios::binary);
    out << "solutia,punctaj";
    for (size_t k = 0; k < session.tests.size(); k++)
        out << ",test" << number_of(session, k);
    out << "\n";
    for (const Grade& g : grades) {
        out << csv_field(g.path) << "," << g.points;
        // Goes over the session's tests rather than the solution's results, so that each row has
        // as many columns as the header. A refused solution repeats its reason in each of them.
        for (size_t k = 0; k < session.tests.size(); k++)
            out << ","
                << csv_field(!g.refused.empty() ? refusal(g)
                             : g.compiled && k < g.results.size()
                                 ? verdict_text(g.results[k].verdict)
                                 : COMPILE_ERROR);
        out << "\n";
    }
    if (!session.interruption.empty())
        out << csv_field(session.interruption) << "\n";
    // Flushing first brings out errors that buffered data would otherwise meet only when the
    // stream closes, after the result was returned. A file that could not be opened also ends up
    // as false here.
    out.flush();
    return static_cast<bool>(out);
}

namespace {

// A test's input as the page shows it: its typed input, then its files, joined.
std::string page_input(const Test& test) {
    std::string text = test.typed;
    for (const auto& file : test.files)
        text += file.second;
    return text;
}

// The class names are those that the functions below write. The name column stays in place while
// the table scrolls sideways, which is why borders are separate: collapsed ones would not move
// with a sticky cell. To avoid double lines, each cell draws only its right and bottom borders,
// while the table draws the top one and the name column the left one.
const char* const STYLE = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
p, h3 { overflow-wrap: anywhere; }
table.antet td { padding: 0.1em 1em 0.1em 0; }
div.clasa { overflow-x: auto; margin: 1em 0; }
table.clasa { border-collapse: separate; border-spacing: 0; border-top: 1px solid #999; }
table.clasa th, table.clasa td { border: 1px solid #999; border-width: 0 1px 1px 0;
  padding: 0.2em 0.4em; }
table.clasa .nume { position: sticky; left: 0; z-index: 1; background: #fff; text-align: left;
  white-space: nowrap; border-left: 1px solid #999; border-right: 2px solid #555; }
table.clasa td { text-align: center; font-size: 90%; }
table.clasa td.punctaj { font-weight: bold; text-align: right; }
table.clasa td.compilare { text-align: left; }
table.clasa tr.gresite th { font-weight: normal; font-size: 85%; background: #eee; }
table.clasa tr.gresite th.nume { background: #eee; }
table.clasa a { color: inherit; text-decoration: none; display: block; }
.legenda span, .numere span { display: inline-block; padding: 0.1em 0.5em; margin: 0 0.5em 0.3em 0; }
pre { background: #f4f4f4; padding: 0.5em; max-width: 60em; box-sizing: border-box;
  overflow-x: auto; }
div.test { margin: 0 0 1em 1em; }
)";

std::string cell_style(VerdictKind kind) {
    // Starts with a space, so callers can put it right after a tag's name or another attribute.
    return " style=\"background: " + std::string(kind_info(kind).colour) + "\"";
}

std::string anchor(size_t solution, size_t test) {
    // Takes indexes from 0 and writes them from 1: anchor(0, 2) is "s1t3". The test's part is its
    // position in this session, not the number that number_of() shows.
    return "s" + std::to_string(solution + 1) + "t" + std::to_string(test + 1);
}

// The folder that every solution's path starts with, with its final '/', or "".
std::string common_folder(const std::vector<Grade>& grades) {
    if (grades.empty())
        return "";
    // Without a '/', rfind gives npos and adding 1 wraps to 0, so the prefix is empty.
    std::string prefix = grades[0].path.substr(0, grades[0].path.rfind('/') + 1);
    // Drops one folder at a time until the path fits: with "a/b/x.cpp" and "a/c/y.cpp", "a/b/"
    // becomes "a/". The search starts before the final '/', or it would find that one again. A
    // prefix of one character is emptied directly, since size() - 2 would wrap round and "/" would
    // be kept forever.
    for (const Grade& g : grades)
        while (!prefix.empty() && g.path.compare(0, prefix.size(), prefix) != 0)
            prefix.erase(prefix.size() < 2 ? 0 : prefix.rfind('/', prefix.size() - 2) + 1);
    return prefix;
}

// A solution's name on the page: its path without the common folder, the whole path on hover.
std::string name_cell(const Grade& g, const std::string& folder) {
    // Begins inside an open tag and closes it, so the caller writes the tag without its ">".
    // `folder` must come from common_folder() over the same grades, which makes it a prefix of
    // this path.
    return " title=\"" + html(g.path) + "\">" + html(g.path.substr(folder.size()));
}

// How many of the solutions that ran failed each test.
std::vector<size_t> failures_per_test(const Session& session, const std::vector<Grade>& grades) {
    // Indexed by position in session.tests. Solutions that did not compile are skipped by the
    // inner loop's condition, so these numbers are to be read against ran(), not against all the
    // grades.
    std::vector<size_t> failed(session.tests.size(), 0);
    for (const Grade& g : grades)
        for (size_t k = 0; g.compiled && k < g.results.size() && k < failed.size(); k++)
            failed[k] += g.results[k].verdict.kind != VerdictKind::ok;
    return failed;
}

size_t ran(const std::vector<Grade>& grades) {
    return static_cast<size_t>(
        std::count_if(grades.begin(), grades.end(), [](const Grade& g) { return g.compiled; }));
}

void header(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    const std::string folder = common_folder(grades);
    out << "<h1>Evaluarea exercitiului " << html(session.exercise) << "</h1>\n"
        << "<table class=\"antet\">\n"
        << "<tr><td>Exercitiul</td><td>" << html(session.exercise) << "</td></tr>\n"
        << "<tr><td>Solutiile</td><td>" << grades.size()
        << (folder.empty() ? "" : ", din " + html(folder)) << "</td></tr>\n"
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
    for (const KindInfo& k : shown_kinds())
        out << "<span" << cell_style(k.kind) << ">" << legend_entry(k, k.name) << "</span>";
    // A refusal is not a verdict kind, so its entry is added by hand, in the colour of compile
    // errors.
    out << "<span" << cell_style(VerdictKind::compile) << ">NR Nu se poate rula</span>";
    out << "</p>\n<p>Timpul si memoria fiecarui test apar cand mouse-ul sta pe celula lui; un "
           "clic pe un test gresit duce la diferenta si la intrarea lui.</p>\n";
}

// A line of counts per verdict over every test of every solution, then the tests that at least
// half of the solutions that ran failed, most failed first.
void counts(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    out << "<p class=\"numere\">Verdictele: ";
    for (const KindInfo& k : shown_kinds()) {
        // Compile errors are counted once per solution, the other kinds once per test. Refused
        // solutions are left out of the compile errors because they have their own count below.
        // Kinds that never occurred are not shown.
        size_t count = 0;
        for (const Grade& g : grades)
            if (k.kind == VerdictKind::compile)
                count += !g.compiled && g.refused.empty();
            else
                for (const TestResult& r : g.results)
                    count += g.compiled && r.verdict.kind == k.kind;
        if (count > 0)
            out << "<span" << cell_style(k.kind) << " title=\"" << k.name << "\">" << k.abbrev
                << " "
                << (k.kind == VerdictKind::compile ? counted(count, "o solutie", "solutii")
                                                   : std::to_string(count))
                << "</span>";
    }
    const size_t refused = static_cast<size_t>(std::count_if(
        grades.begin(), grades.end(), [](const Grade& g) { return !g.refused.empty(); }));
    if (refused > 0)
        out << "<span" << cell_style(VerdictKind::compile) << " title=\"Nu se poate rula\">NR "
            << counted(refused, "o solutie", "solutii") << "</span>";
    out << "</p>\n";
    const size_t solutions = ran(grades);
    // With a single solution, every test it failed would count as failed by half the class.
    if (solutions < 2 || session.tests.empty())
        return;
    const std::vector<size_t> failed = failures_per_test(session, grades);
    std::vector<size_t> most;
    // Doubling avoids the rounding of a division: of 5 solutions, 3 failures are enough (6 >= 5)
    // and 2 are not (4 < 5), while 5 / 2 would let 2 pass.
    for (size_t k = 0; k < failed.size(); k++)
        if (2 * failed[k] >= solutions && failed[k] > 0)
            most.push_back(k);
    // Stable, so tests failed equally often stay in the order of the set.
    std::stable_sort(most.begin(), most.end(),
                     [&](size_t a, size_t b) { return failed[a] > failed[b]; });
    if (most.empty()) {
        out << "<p>Niciun test nu a fost gresit de jumatate din solutii sau mai mult.</p>\n";
        return;
    }
    out << "<p>Testele gresite de cel putin jumatate din cele " << solutions
        << " solutii care au rulat:";
    // At most ten tests are named and the rest only counted: of 13, the line ends with "si inca
    // 3".
    const size_t shown = std::min<size_t>(most.size(), 10);
    for (size_t i = 0; i < shown; i++)
        out << (i > 0 ? "," : "") << " <span title=\"" << html(session.tests[most[i]].what)
            << "\">test " << number_of(session, most[i]) << "</span> (" << failed[most[i]] << ")";
    if (most.size() > shown)
        out << " si inca " << most.size() - shown;
    out << "</p>\n";
}

void table(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    const std::string folder = common_folder(grades);
    const std::vector<size_t> failed = failures_per_test(session, grades);
    const size_t solutions = ran(grades);
    out << "<div class=\"clasa\"><table class=\"clasa\">\n<tr><th class=\"nume\">solutia</th>"
           "<th>punctaj</th>";
    for (size_t k = 0; k < session.tests.size(); k++)
        out << "<th title=\"" << html(session.tests[k].what) << "\">" << number_of(session, k)
            << "</th>";
    out << "</tr>\n<tr class=\"gresite\"><th class=\"nume\">gresit de</th><th></th>";
    for (size_t k = 0; k < session.tests.size(); k++)
        out << "<th title=\"gresit de " << failed[k] << " din " << solutions
            << " solutii care au rulat\">" << failed[k] << "</th>";
    out << "</tr>\n";
    for (size_t s = 0; s < grades.size(); s++) {
        const Grade& g = grades[s];
        out << "<tr><td class=\"nume\"" << name_cell(g, folder) << "</td><td class=\"punctaj\">"
            << g.points << "</td>";
        if (!g.compiled) {
            // One cell stands for all the tests. It spans at least one column, as HTML does not
            // allow a colspan of 0. Its link uses test 0, the same id that failures() gives to a
            // solution that did not run.
            out << "<td class=\"compilare\" colspan=\"" << std::max<size_t>(1, session.tests.size())
                << "\"" << cell_style(VerdictKind::compile) << "><a href=\"#" << anchor(s, 0)
                << "\">" << (g.refused.empty() ? COMPILE_ERROR : html(refusal(g)))
                << "</a></td></tr>\n";
            continue;
        }
        for (size_t k = 0; k < g.results.size(); k++) {
            const TestResult& r = g.results[k];
            const VerdictKind kind = r.verdict.kind;
            const std::string title =
                "test " + std::to_string(number_of(session, k)) + ": " + verdict_text(r.verdict) +
                "\ntimp " + number(r.seconds, "%.2f s") + " (limita " +
                number(r.limit_seconds, "%.2f s") + ")\nmemorie " + megabytes(r.peak_kb) +
                " (limita " + megabytes(r.limit_kb) + ")";
            out << "<td" << cell_style(kind) << " title=\"" << html(title) << "\">";
            // A passed test gets no link, since failures() writes no target for it.
            if (kind == VerdictKind::ok)
                out << kind_info(kind).abbrev;
            else
                out << "<a href=\"#" << anchor(s, k) << "\">" << kind_info(kind).abbrev << "</a>";
            out << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table></div>\n";
}

// What groups a solution's failures on the page, as on the judge's.
std::string group_of(const TestResult& r) {
    return failure_group(verdict_text(r.verdict), kind_abbreviation(r.verdict.kind), r.reason);
}

// "încă 3 teste la fel", in Romanian's plural: "un test", "20 de teste".
std::string more_alike(size_t count) {
    return "încă " + counted(count, "un test", "teste") + " la fel";
}

// Test k of solution s, which failed: its verdict, why, the input when small; then the other
// tests that failed the same way, each the target of its cell's link.
void failed_test(std::ostream& out, const Session& session, const TestResult& r, size_t s, size_t k,
                 const std::vector<size_t>& alike) {
    out << "<div class=\"test\" id=\"" << anchor(s, k) << "\"><p><b>test " << number_of(session, k)
        << "</b> (" << html(k < session.tests.size() ? session.tests[k].what : "")
        << "): " << html(verdict_text(r.verdict)) << "</p>\n";
    for (const std::string& line : r.why)
        out << "<p>" << html(line) << "</p>\n";
    // Whole when it is small, as the report shows it.
    if (k < session.tests.size() && r.input_shown) {
        // The index is checked before this access, and `input_shown`, set with the result, decides
        // whether the input appears at all.
        const Test& t = session.tests[k];
        const std::string input = page_input(t);
        const std::string from = t.files.empty() ? "tastatura" : t.files.begin()->first;
        if (!input.empty())
            out << "<p>Intrarea (" << html(from) << "):</p>\n<pre>" << html(input) << "</pre>\n";
    }
    if (!alike.empty()) {
        // `alike` does not include test k itself. Each number carries the id of its own test, so a
        // cell of the table still leads here although its failure is not described separately.
        out << "<p class=\"la-fel\">" << more_alike(alike.size()) << ":";
        for (size_t i = 0; i < alike.size(); i++)
            out << (i > 0 ? "," : "") << " <span id=\"" << anchor(s, alike[i]) << "\" title=\""
                << html(alike[i] < session.tests.size() ? session.tests[alike[i]].what : "")
                << "\">" << number_of(session, alike[i]) << "</span>";
        out << "</p>\n";
    }
    out << "</div>\n";
}

void failures(std::ostream& out, const Session& session, const std::vector<Grade>& grades) {
    // Looks through the grades first, so that the heading is left out when there is nothing to put
    // under it.
    bool any = false;
    for (const Grade& g : grades)
        any = any || g.first_failed != 0 || !g.compiled;
    if (!any)
        return;
    const std::string folder = common_folder(grades);
    out << "<h2>Testele gresite</h2>\n";
    for (size_t s = 0; s < grades.size(); s++) {
        const Grade& g = grades[s];
        if (g.compiled && g.first_failed == 0)
            continue;
        out << "<h3" << name_cell(g, folder) << ": " << g.points << " din 100</h3>\n";
        // Has to come before the test of `compiled`, which would otherwise show a refused solution
        // as a compile error.
        if (!g.refused.empty()) {
            out << "<div class=\"test\" id=\"" << anchor(s, 0) << "\"><p>" << html(refusal(g))
                << "</p></div>\n";
            continue;
        }
        if (!g.compiled) {
            // At most 2000 bytes of messages are kept, cut before html() so that an escape such as
            // "&lt;" is never split.
            out << "<div class=\"test\" id=\"" << anchor(s, 0) << "\"><p>" << COMPILE_ERROR
                << "</p>\n<pre>" << html(g.compiler_output.substr(0, 2000)) << "</pre></div>\n";
            continue;
        }
        if (!g.kept.empty())
            out << "<p>Testele gresite sunt pastrate in " << html(g.kept) << "/.</p>\n";
        // The failures in groups of the same verdict and reason, each at its first test.
        std::vector<std::string> keys;
        // groups[i] holds the tests whose key is keys[i], so the two lists must grow together.
        // Failures of tests 0, 3 and 4 with keys A, B, A give the groups {0, 4} and {3}.
        std::vector<std::vector<size_t>> groups;
        for (size_t k = 0; k < g.results.size(); k++) {
            if (g.results[k].verdict.kind == VerdictKind::ok)
                continue;
            const std::string key = group_of(g.results[k]);
            const size_t at =
                static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
            if (at == keys.size()) {
                keys.push_back(key);
                groups.emplace_back();
            }
            groups[at].push_back(k);
        }
        // group[0] always exists, because a new group receives its test right after it is made. It
        // is the earliest failure, described in full, and the rest are passed as the ones alike.
        for (const std::vector<size_t>& group : groups)
            failed_test(out, session, g.results[group[0]], s, group[0],
                        std::vector<size_t>(group.begin() + 1, group.end()));
    }
}

} // namespace

bool write_page(const std::string& path, const Session& session, const std::vector<Grade>& grades) {
    // Replaces a file already at this path.
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n<title>Evaluare "
        << html(session.exercise) << "</title>\n<style>" << STYLE << "</style>\n</head>\n<body>\n";
    // The four parts write to the same stream in the order they are read on the page.
    header(out, session, grades);
    counts(out, session, grades);
    table(out, session, grades);
    failures(out, session, grades);
    out << "</body>\n</html>\n";
    out.flush();
    return static_cast<bool>(out);
}

} // namespace notare
