/*
 * Turns the stored results of a submission's failing tests into HTML, and stores and returns the
 * files that belong to them. failed_tests_html reads the failures in groups, shows the first test
 * of each in full through detail_html and file_links, and leaves the others to same_as_first as
 * numbers with downloads. Text written without diacritics gets them on the way out, by phrases in
 * verdicts and details and by whole words in test descriptions. store_test_files writes the rows
 * that file_links lists and test_file reads back.
 */
#include "rapoarte.h"

#include "baza.h"
#include "html.h"
#include "verdict.h"

#include <vector>

namespace judecator {

namespace {

// The report's phrases, as the command line writes them and as the web does.
const struct {
    // Matched anywhere in the text, blanks included: the blanks around " si inca " keep it from
    // matching inside longer words.
    const char* ascii;
    const char* written;
} PHRASES[] = {
    {"Raspuns gresit", "Răspuns greșit"},
    {"Limita de timp depasita", "Limită de timp depășită"},
    {"Limita de memorie depasita", "Limită de memorie depășită"},
    {"Eroare la executie", "Eroare la execuție"},
    {"iesire peste", "ieșire peste"},
    {"Fisier de iesire lipsa", "Fișier de ieșire lipsă"},
    {"asteptat ", "așteptat "},
    {"intrarea tastata", "intrarea tastată"},
    {"se astepta ", "se aștepta "},
    {"solutia nu a lasat niciun fisier", "soluția nu a lăsat niciun fișier"},
    {"solutia a lasat:", "soluția a lăsat:"},
    {" si inca ", " și încă "},
    {"a scris si pe ecran", "a scris și pe ecran"},
    {"a asteptat: ", "a așteptat: "},
    {" procesor in ", " procesor în "},
};

// The words of the tests' descriptions, as the generators write them and with diacritics.
const struct {
    // Compared with a whole run of letters, case included, so a capitalised word stays as it is.
    const char* ascii;
    const char* written;
} WORDS[] = {
    {"cuvant", "cuvânt"},
    {"doua", "două"},
    {"dupa", "după"},
    {"fara", "fără"},
    {"goala", "goală"},
    {"in", "în"},
    {"incheie", "încheie"},
    {"inceput", "început"},
    {"intrarii", "intrării"},
    {"litera", "literă"},
    {"neterminata", "neterminată"},
    {"octeti", "octeți"},
    {"pana", "până"},
    {"rand", "rând"},
    {"randuri", "rânduri"},
    {"secventa", "secvență"},
    {"sfarsit", "sfârșit"},
    {"sfarsitul", "sfârșitul"},
    {"si", "și"},
    {"spatii", "spații"},
    {"sters", "șters"},
    {"stearsa", "ștearsă"},
};

// The most bytes kept of each file of a failing test.
const size_t FILE_CAP = 1 << 20;

// Pairs the `what` stored with a file and the label of its link; a value not listed here is shown
// as stored.
const char* const WHAT_LABEL[][2] = {
    {"intrare", "intrarea"},
    {"asteptat", "răspunsul așteptat"},
    {"primit", "ce a scris soluția"},
};

std::string plain_words(const std::string& text) {
    std::string out = text;
    for (const auto& p : PHRASES) {
        const std::string a = p.ascii, w = p.written;
        // The search goes on after the inserted text, whose length in bytes differs from the
        // phrase it replaces, so a replacement is not scanned again for the same phrase.
        for (size_t at = out.find(a); at != std::string::npos; at = out.find(a, at + w.size()))
            out.replace(at, a.size(), w);
    }
    return out;
}

// A tab of the shown input (the report writes it ^I) as blanks up to the next column of 4.
std::string tabs_as_blanks(const std::string& line) {
    std::string out;
    size_t column = 0;
    for (size_t k = 0; k < line.size(); k++) {
        if (line.compare(k, 2, "^I") == 0) {
            // A tab gives at least one blank, even at a stop: from column 1 it adds 3 and reaches
            // 4, from column 4 it adds 4 and reaches 8.
            do
                out += ' ';
            while (++column % 4 != 0);
            // Together with the loop's own step this passes both characters of ^I.
            k++;
            continue;
        }
        out += line[k];
        // UTF-8 continuation bytes (10xxxxxx) take no column, so "ă", two bytes long, counts as
        // one.
        if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80)
            column++;
    }
    return out;
}

} // namespace

std::string detail_html(const std::string& detail) {
    std::string out;
    // True from a line starting with "intrarea " through the lines indented by two blanks after
    // it; the first line of another form ends the block.
    bool input = false;
    size_t start = 0;
    while (start < detail.size()) {
        const size_t end = std::min(detail.find('\n', start), detail.size());
        std::string line = detail.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 9, "intrarea ") == 0)
            input = true;
        else if (input && line.compare(0, 2, "  ") == 0)
            line = "  " + tabs_as_blanks(line.substr(2)); // the input's columns, past the indent
        else
            input = false;
        // The heading of the input block gets diacritics but its indented lines do not, since they
        // are the test's own data. Quotes are paired within one line, as with_diacritics is called
        // for each separately.
        out +=
            (input && line.compare(0, 9, "intrarea ") != 0 ? line : with_diacritics(line)) + "\n";
    }
    return out.empty() ? "" : "<pre>" + esc(out) + "</pre>";
}

namespace {

struct Failed {
    // failed_groups fills this by position, so the order of the fields has to follow the columns
    // of its SELECT.
    int64_t k;
    std::string what, kind, verdict, detail, reason;
};

// The links to a failing test's files.
std::string file_links(int64_t id, int64_t round, int64_t k) {
    Query q("SELECT what, name, size, LENGTH(bytes) FROM result_files WHERE submission_id = ? AND "
            "round = ? AND k = ? ORDER BY CASE what WHEN 'intrare' THEN 0 WHEN 'asteptat' THEN 1 "
            "ELSE 2 END, name");
    q.bind(id).bind(round).bind(k);
    std::string links;
    while (q.step()) {
        const std::string what = q.text(0), name = q.text(1);
        std::string label = what;
        for (const auto& w : WHAT_LABEL)
            if (what == w[0])
                label = w[1];
        // `size` is the file's full size and `bytes` at most FILE_CAP of it, so a larger size
        // means a shortened file. The "1 MB" in the note below is fixed text and has to change
        // along with FILE_CAP.
        const bool cut = q.integer(2) > q.integer(3);
        links += std::string(links.empty() ? "" : " · ") + "<a href=\"/trimitere/" +
                 std::to_string(id) + "/test/" + std::to_string(k) + "/" + esc(what) + "/" +
                 esc(name) + "\" download>" + esc(label) + " (" + esc(name) + ")</a>" +
                 (cut ? " <span class=\"mic\">(tăiat la 1 MB)</span>" : "");
    }
    // same_as_first cuts this text just past its first colon and blank, so no other colon may come
    // before the one in "Descarcă: ".
    return links.empty() ? "" : "<p class=\"fisiere\">Descarcă: " + links + "</p>";
}

} // namespace

std::string description_with_diacritics(const std::string& text) {
    // The command line names the example's folder; a child on the web knows the statement.
    if (text.compare(0, 22, "exemplul din examples/") == 0)
        return "exemplul din enunț";
    // Whole words only, between blanks and punctuation: "in" of "fraza.in" stays.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Tells whether the character at a position lets a word end there. Dots, slashes, hyphens and
    // digits do not, as they occur in file names. Nor does a byte from 0x80 up: it belongs to a
    // letter outside a-z, so the run beside it is only a piece of a longer word. Thus "in rand"
    // becomes "în rând".
    const auto apart = [&](size_t at) {
        return at >= text.size() ||
               (!letter(text[at]) &&
                std::string("._/-0123456789").find(text[at]) == std::string::npos &&
                !(static_cast<unsigned char>(text[at]) & 0x80));
    };
    std::string out;
    for (size_t k = 0; k < text.size();) {
        if (!letter(text[k])) {
            out += text[k++];
            continue;
        }
        size_t end = k;
        while (end < text.size() && letter(text[end]))
            end++;
        std::string word = text.substr(k, end - k);
        if ((k == 0 || apart(k - 1)) && apart(end))
            for (const auto& w : WORDS)
                if (word == w.ascii)
                    word = w.written;
        out += word;
        k = end;
    }
    return out;
}

std::string with_diacritics(const std::string& text) {
    // Only outside quotes: what is quoted is the solution's or the test's own text.
    std::string out;
    // Each quote flips the state, and after an unpaired one the rest stays unchanged. For example,
    // asteptat "asteptat 5" becomes așteptat "asteptat 5".
    size_t start = 0;
    bool quoted = false;
    while (start <= text.size()) {
        const size_t quote = std::min(text.find('"', start), text.size());
        const std::string part = text.substr(start, quote - start);
        out += quoted ? part : plain_words(part);
        if (quote == text.size())
            break;
        out += '"';
        quoted = !quoted;
        start = quote + 1;
    }
    return out;
}

void store_test_files(int64_t id, int64_t round, int64_t k, const WebTest& test) {
    for (const WebFile& f : test.files) {
        Query q("INSERT INTO result_files(submission_id, round, k, what, name, bytes, size) "
                "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
        // The bytes are cut to FILE_CAP while f.size goes in as given, which is how file_links and
        // test_file recognise a shortened file. If the row conflicts with one already stored, the
        // earlier one stays.
        q.bind(id)
            .bind(round)
            .bind(k)
            .bind(f.what)
            .bind(f.name)
            .bind_blob(f.bytes.substr(0, FILE_CAP))
            .bind(static_cast<int64_t>(f.size))
            .run();
    }
}

namespace {

// A submission's failing tests in groups, as the class page groups them: by verdict, and but for
// a wrong answer, whose difference is its own on each test, by the reason; in the order of each
// group's first test.
std::vector<std::vector<Failed>> failed_groups(int64_t id, int64_t round) {
    Query t("SELECT k, what, kind, verdict, detail, reason FROM result_tests WHERE submission_id "
            "= ? AND round = ? AND kind != 'OK' ORDER BY k");
    t.bind(id).bind(round);
    std::vector<std::string> keys;
    std::vector<std::vector<Failed>> groups;
    while (t.step()) {
        const Failed f{t.integer(0), t.text(1), t.text(2), t.text(3), t.text(4), t.text(5)};
        const std::string key = notare::failure_group(f.verdict, f.kind, f.reason);
        // keys[i] belongs to groups[i]. If tests 2 and 5 share a key and 3 has another, the result
        // is {2, 5}, {3}. A group is created just before its first test is added, so none is
        // empty, and the callers rely on that.
        size_t at = 0;
        while (at < keys.size() && keys[at] != key)
            at++;
        if (at == keys.size()) {
            keys.push_back(key);
            groups.emplace_back();
        }
        groups[at].push_back(f);
    }
    return groups;
}

// The tests of a group after its first: their numbers, and their files to download.
std::string same_as_first(int64_t id, int64_t round, const std::vector<Failed>& group) {
    // The group must not be empty, or this subtraction would wrap around.
    const size_t more = group.size() - 1;
    // The wording follows the count: "un test" for 1, "19 teste" for 19, "20 de teste" for 20.
    std::string out = "<p class=\"la-fel\">încă " +
                      (more == 1 ? std::string("un test")
                                 : std::to_string(more) + (more >= 20 ? " de teste" : " teste")) +
                      " la fel:";
    std::string files;
    for (size_t g = 1; g < group.size(); g++) {
        // The number gets the same "test" id as a full heading in failed_tests_html, so a link to
        // that anchor also works for a test folded into a group.
        const std::string n = std::to_string(group[g].k);
        out += std::string(g > 1 ? "," : "") + " <span id=\"test" + n + "\" title=\"" +
               esc(description_with_diacritics(group[g].what)) + "\">" + n + "</span>";
        const std::string links = file_links(id, round, group[g].k);
        if (!links.empty())
            files += "<li>Testul " + n + " (" + esc(description_with_diacritics(group[g].what)) +
                     "): " + links.substr(links.find(':') + 2);
    }
    out += "</p>";
    if (!files.empty())
        out += "<details><summary>Fișierele lor</summary><ul>" + files + "</ul></details>";
    return out;
}

} // namespace

std::string failed_tests_html(int64_t id, int64_t round) {
    std::string out;
    for (const std::vector<Failed>& group : failed_groups(id, round)) {
        // Only this first test's verdict and detail are shown for the whole group. The diacritics
        // are put in before escaping, so the tables are matched against the plain text.
        const Failed& f = group[0];
        const std::string k = std::to_string(f.k);
        out += "<div class=\"test\"><h3 id=\"test" + k + "\">Testul " + k + " (" +
               esc(description_with_diacritics(f.what)) + "): " + esc(with_diacritics(f.verdict)) +
               "</h3>" + detail_html(f.detail) + file_links(id, round, f.k);
        if (group.size() > 1)
            out += same_as_first(id, round, group);
        out += "</div>";
    }
    return out;
}

bool test_file(int64_t id, int64_t k, const std::string& what, const std::string& name,
               std::string& bytes) {
    // The join keeps to the submission's current round, so files of earlier rounds are not found.
    // This is why the links from file_links carry no round.
    Query q("SELECT f.bytes, f.size FROM result_files f JOIN submissions s ON s.id = "
            "f.submission_id AND s.round = f.round WHERE f.submission_id = ? AND f.k = ? AND "
            "f.what = ? AND f.name = ?");
    q.bind(id).bind(k).bind(what).bind(name);
    if (!q.step())
        return false;
    bytes = q.text(0);
    // The kept length is taken before the note is appended, so the note does not count itself. It
    // starts on a line of its own: a line break is added first unless the bytes are empty or
    // already end in one.
    const int64_t size = q.integer(1), kept = static_cast<int64_t>(bytes.size());
    if (size > kept)
        bytes += std::string(bytes.empty() || bytes.back() == '\n' ? "" : "\n") +
                 "--- taiat aici: fisierul are " + std::to_string(size) +
                 " de octeti, aici sunt primii " + std::to_string(kept) + " ---\n";
    return true;
}

} // namespace judecator
