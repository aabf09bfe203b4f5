// The teacher's pages: the class table, the accounts, the exercises, the submissions, the
// settings.
#include "baza.h"
#include "coada.h"
#include "csv.h"
#include "diacritice.h"
#include "generatoare.h"
#include "html.h"
#include "notare_web.h"
#include "pagini.h"
#include "probleme.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <vector>

namespace judecator {

using notare::counted;
using notare::csv_file;
using notare::folded_name;
using notare::trim;

namespace {

// ---- the class table ----

struct Cell {
    // Submissions of this student to this exercise, graded or not: class_cells() adds one for each
    // row it reads, before it looks at the points.
    int64_t count = 0;
    // Starting below zero lets a submission graded with 0 points still replace it, so that a
    // graded 0 and "waiting" stay apart in the table and in the CSV.
    int64_t best = -1; // -1: none graded yet
    // The first_kind of the submission that gave `best`, empty while nothing is graded;
    // class_table() takes the cell's colour and its title from it.
    std::string kind;
    int64_t best_id = 0;
};

// A row of the class table. The id finds the student's cells and builds the links, the name is
// what is shown, so two students are told apart by id.
struct Student {
    int64_t id;
    std::string name;
};

// The teacher's own account is left out by the role. The order of the names set here is the order
// of the rows both on the page and in the CSV.
std::vector<Student> students() {
    std::vector<Student> list;
    Query q("SELECT id, name FROM users WHERE role = 'student' ORDER BY name");
    while (q.step())
        list.push_back({q.integer(0), q.text(1)});
    return list;
}

// The exercises the table shows: the open ones and those with submissions, in the list's order.
std::vector<std::string>
table_exercises(const std::map<std::pair<int64_t, std::string>, Cell>& cells) {
    // A set, because an exercise that is open and also has submissions from several students comes
    // up many times and must give one column.
    std::set<std::string> shown;
    Query q("SELECT name FROM exercises WHERE open = 1");
    while (q.step())
        shown.insert(q.text(0));
    for (const auto& [key, cell] : cells)
        shown.insert(key.second);
    std::vector<std::string> list;
    // Walking exercise_list() and asking the set gives the columns the list's order, not the
    // alphabetical order of the set. It also drops a name that has submissions but is no longer in
    // the list: its cells stay in `cells` without a column.
    for (const std::string& name : exercise_list())
        if (shown.count(name))
            list.push_back(name);
    return list;
}

// One cell for each student and exercise with at least one submission; a pair without any has no
// key, so callers use find() and handle the missing case. The map is built from a single query
// rather than one per cell.
std::map<std::pair<int64_t, std::string>, Cell> class_cells() {
    std::map<std::pair<int64_t, std::string>, Cell> cells;
    // The join asks for the result of the submission's current round. After a regrading raises the
    // round, the old result no longer matches, and the left join still returns the submission,
    // with null points: it is counted but gives no score until its new result is stored.
    Query q("SELECT s.user_id, s.exercise, s.id, r.points, r.first_kind FROM submissions s "
            "LEFT JOIN results r ON r.submission_id = s.id AND r.round = s.round ORDER BY s.id");
    while (q.step()) {
        Cell& c = cells[{q.integer(0), q.text(1)}];
        c.count++;
        // The rows come in the order of their ids, so with >= the later submission wins a tie.
        // Submissions 3, 5 and 8 with 40, 70 and 70 points leave best = 70 and the kind of
        // submission 8. The null test comes first, since a waiting submission has no points to
        // compare.
        if (!q.null(3) && q.integer(3) >= c.best) {
            c.best = q.integer(3);
            c.kind = q.text(4);
            c.best_id = q.integer(2);
        }
    }
    return cells;
}

// The table has three kinds of cell: empty when the student sent nothing, "…" when there are
// submissions but none has a result for its round, and otherwise the best points in the verdict's
// colour. The last two link to the submissions page filtered by this student and exercise.
std::string class_table() {
    const auto cells = class_cells();
    const std::vector<std::string> exercises = table_exercises(cells);
    const std::vector<Student> list = students();
    // Checked before the table is started, so a class without students gets the advice on how to
    // add some instead of a lone header row.
    if (list.empty())
        return "<p>Nu există încă elevi: adăugați-i pe pagina <a "
               "href=\"/profesor/elevi\">Elevi</a>.</p>";
    std::string out = "<table id=\"clasa\"><tr><th>elevul</th>";
    for (const std::string& e : exercises)
        out += "<th><a href=\"/exercitiu/" + esc(e) + "\">" + esc(e) + "</a></th>";
    out += "</tr>";
    for (const Student& s : list) {
        out += "<tr><td>" + esc(s.name) + "</td>";
        for (const std::string& e : exercises) {
            const auto found = cells.find({s.id, e});
            if (found == cells.end()) {
                out += "<td></td>";
                continue;
            }
            const Cell& c = found->second;
            // The link goes inside an HTML attribute, hence &amp; between its parameters; the
            // browser turns it back into a plain & when it follows the link.
            const std::string link =
                "/profesor/trimiteri?elev=" + std::to_string(s.id) + "&amp;exercitiu=" + esc(e);
            const std::string count =
                " <span class=\"mic\">(" + std::to_string(c.count) + ")</span>";
            if (c.best < 0)
                out += "<td class=\"k-asteapta\" title=\"în coadă sau în evaluare\"><a href=\"" +
                       link + "\">…</a>" + count + "</td>";
            else
                out += "<td class=\"k-" + esc(c.kind) + "\" title=\"" + kind_words(c.kind) +
                       "\"><a href=\"" + link + "\">" + std::to_string(c.best) + "</a>" + count +
                       "</td>";
        }
        out += "</tr>";
    }
    return out + "</table>";
}

// The table and the queue's counters, the live part of the class page: both change as the
// submissions are graded.
std::string class_live() {
    // Rows being graded stay in the queue with `taken` set, so the sum of `taken` is their number
    // and the rest are waiting: 5 rows with 2 taken show 3 in the queue and 2 in grading. SUM over
    // an empty queue is NULL, which COALESCE turns into 0.
    Query waiting("SELECT COUNT(*), COALESCE(SUM(taken), 0) FROM queue");
    waiting.step();
    const int64_t queued = waiting.integer(0) - waiting.integer(1), taken = waiting.integer(1);
    // The counters are copied out above, so the query is ended here, before class_table() runs its
    // own.
    waiting.done();
    return class_table() + "<p id=\"coada\">În coadă: " + std::to_string(queued) +
           ", în evaluare: " + std::to_string(taken) + "</p>";
}

// Answers two requests. With parte=1 it returns only the fragment of class_live(), without the
// page around it; otherwise it returns the whole page, with the same fragment already inside the
// element whose data-viu holds the parte=1 address. Both come from class_live(), so what is first
// shown and what is fetched later have the same form.
Response class_page(const Visit& v) {
    if (query_value(v.request, "parte") == "1") {
        Response r;
        r.body = class_live();
        return r;
    }
    std::string body =
        "<h1>Clasa</h1><p class=\"legenda\">Cel mai bun punctaj al fiecărui elev la fiecare "
        "exercițiu, între paranteze câte trimiteri are; culoarea spune verdictul primului test "
        "greșit al celei mai bune trimiteri: " +
        kind_legend() + "</p><div data-viu=\"/profesor?parte=1\">" + class_live() +
        "</div><p><a href=\"/profesor/tabel.csv\">Tabelul ca CSV</a> · " +
        std::to_string(v.judge.at_once) + " evaluări deodată · sămânța " +
        std::to_string(setting_number("seed", DEFAULT_SEED)) + ", " +
        std::to_string(setting_number("tests", DEFAULT_TESTS)) + " teste generate" +
        (v.judge.options.isolated ? "" : " · <b>fără izolare</b>") + "</p>";
    return page(v, "Clasa", body);
}

// The same cells and columns as class_table(), but each exercise takes two columns, points and
// number of submissions. The header and the rows must add them in the same order, or the figures
// would fall under the wrong exercise.
Response class_csv() {
    const auto cells = class_cells();
    const std::vector<std::string> exercises = table_exercises(cells);
    std::vector<std::vector<std::string>> rows{{"elev"}};
    for (const std::string& e : exercises) {
        rows[0].push_back(e);
        rows[0].push_back(e + " trimiteri");
    }
    for (const Student& s : students()) {
        rows.push_back({s.name});
        for (const std::string& e : exercises) {
            const auto found = cells.find({s.id, e});
            // A missing pair becomes a default Cell, so it gives empty points and the count 0.
            // Empty points with a count above 0 mean submissions still waiting, and "0" means a
            // graded zero.
            const Cell c = found == cells.end() ? Cell() : found->second;
            rows.back().push_back(c.best < 0 ? std::string() : std::to_string(c.best));
            rows.back().push_back(std::to_string(c.count));
        }
    }
    return download("text/csv; charset=utf-8", "clasa.csv", csv_file(rows));
}

// ---- accounts ----

// Why a name cannot be a student's, or "".
std::string bad_name(const std::string& name) {
    // size() counts bytes, not letters: a letter with a diacritic takes two bytes in UTF-8, so
    // such a name reaches the limit with fewer than 100 letters.
    if (name.size() > 100)
        return "are mai mult de 100 de octeți";
    // esc() serves as the test for text here: a \x in its output that the name itself does not
    // hold was put there by esc() for a byte it would not write as it is. The second half keeps a
    // name in which someone typed those two characters from being refused for them.
    if (esc(name).find("\\x") != std::string::npos && name.find("\\x") == std::string::npos)
        return "nu este text UTF-8";
    // Read as unsigned char, because with a signed char the bytes of UTF-8 letters would be
    // negative, thus below 0x20, and every name with diacritics would be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return "conține caractere de control";
    return "";
}

// A CSV file without its byte order mark and with LF line ends, as a form's hidden field holds
// it (esc() would show a CR); coduri_csv() makes it whole again.
std::string lf_only(const std::string& text) {
    std::string out;
    // The mark is three bytes long, so copying starts at 3 when the text opens with it and at 0
    // otherwise. A text shorter than the mark compares as different and is copied from its start.
    for (size_t k = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; k < text.size(); k++)
        if (text[k] != '\r')
            out += text[k];
    return out;
}

// The file is made from the text that the codes page posts back, since the database holds only the
// hash of each code and cannot give the codes again.
Response codes_csv(const Visit& v) {
    // Browsers send the line ends of a form field as CR LF. Taking the CRs out first means that
    // the loop below, which writes CR LF for each LF, does not end up with two CRs on a line.
    const std::string text = lf_only(form_value(v.request, "csv"));
    std::string out = "\xEF\xBB\xBF";
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return download("text/csv; charset=utf-8", "coduri.csv", out);
}

// The judge's addresses as a card writes them, without the "http://" a browser does not need.
std::string typed_urls(Judge& judge) {
    // The lock is held for the whole walk, because `urls` belongs to the judge that all requests
    // share.
    const std::lock_guard<std::mutex> held(judge.urls_lock);
    std::string text;
    for (const std::string& url : judge.urls)
        text += (text.empty() ? "" : " sau ") + url.substr(url.find("//") + 2);
    return text;
}

// A student's card, to cut out of the printed page: their name, their code, the address and how
// to log in.
std::string student_card(const std::string& name, const std::string& code,
                         const std::string& address) {
    // The name, the code and the address are escaped here, so callers pass them raw; codes_page()
    // joins the cards as finished HTML.
    return "<div class=\"cartonas\"><p class=\"nume\">" + esc(name) +
           "</p><p>Codul: <b class=\"cod\">" + esc(code) +
           "</b></p><p>Adresa: <b class=\"adresa\">" + esc(address) +
           "</b></p><ol><li>Deschide browserul și scrie adresa în bara de sus, apoi "
           "Enter.</li><li>Scrie-ți numele (literele mari și diacriticele nu contează) și "
           "codul.</li><li>Apasă „Intră”: vezi exercițiile și trimiți soluțiile.</li></ol>"
           "</div>";
}

// What the teacher reads above new codes: they are shown once, and where the students go.
std::string codes_advice(const std::string& address) {
    return "<p class=\"mesaj nu-tipari\">Codurile se arată o singură dată: "
           "tipăriți pagina (Ctrl+P; fiecare elev are un cartonaș de decupat, "
           "cu numele, codul, adresa judecătorului și cum se intră) sau "
           "descărcați-le ca CSV acum. Un cod pierdut se înlocuiește cu „Cod "
           "nou” pe pagina Elevi.</p><p class=\"nu-tipari\">Elevii intră la "
           "adresa <b>" +
           esc(address) + "</b> cu numele și codul lor.</p>" +
           (address.compare(0, 4, "127.") == 0
                ? "<p class=\"eroare\">Judecătorul ascultă doar "
                  "pe acest calculator: de pe alt calculator adresa nu se "
                  "deschide. Ca elevii să intre, porniți-l cu --adresa "
                  "0.0.0.0; cartonașele au atunci adresa lui în rețeaua "
                  "laboratorului.</p>"
                : "");
}

// The codes, once: a table on the screen, one card per student on paper, and a CSV.
std::string codes_page(const Visit& v,
                       const std::vector<std::pair<std::string, std::string>>& codes,
                       const std::string& note = "") {
    // One pass over the codes builds all three forms: the screen table, the printed cards and the
    // CSV's rows. They therefore hold the same students in the same order. With no codes, as when
    // the whole pasted list was already in the class, the page shows only the note and the link
    // back.
    std::string rows, cards;
    std::vector<std::vector<std::string>> table{{"nume", "cod", "adresa"}};
    const std::string address = typed_urls(v.judge);
    for (const auto& [name, code] : codes) {
        rows += "<tr><td>" + esc(name) + "</td><td class=\"cod\">" + esc(code) + "</td></tr>";
        cards += student_card(name, code, address);
        table.push_back({name, code, address});
    }
    return "<h1>Codurile elevilor</h1>" +
           (note.empty() ? "" : "<p class=\"mesaj nu-tipari\">" + esc(note) + "</p>") +
           (codes.empty() ? std::string()
                          : codes_advice(address) +
                                "<table class=\"coduri "
                                "nu-tipari\"><tr><th>numele</th><th>codul</th></tr>" +
                                rows + "</table><div class=\"cartonase\">" + cards +
                                "</div><form method=\"post\" action=\"/profesor/coduri.csv\">" +
                                csrf_field(v) + "<input type=\"hidden\" name=\"csv\" value=\"" +
                                esc(lf_only(csv_file(table))) +
                                "\"><button type=\"submit\">Descarcă CSV</button></form>") +
           "<p class=\"nu-tipari\"><a href=\"/profesor/elevi\">Înapoi la elevi</a></p>";
}

// Declared ahead of its definition because add_students() returns to this page when it refuses a
// list. The default arguments stand here alone, as C++ does not let the definition repeat them.
Response accounts(const Visit& v, const std::string& error = "", const std::string& pasted = "",
                  int status = 200);

// The class's students by their folded name, as a student logs in with it.
std::map<std::string, std::string> class_by_folded_name() {
    // The key is the folded name and the value the name as stored, so that read_names() can find a
    // student written differently and still report the class's own spelling.
    std::map<std::string, std::string> existing;
    Query q("SELECT name FROM users WHERE role = 'student'");
    while (q.step())
        existing[folded_name(q.text(0))] = q.text(0);
    return existing;
}

// Why two names of a list cannot both be in the class: the same name twice, or two that a
// student's login would not tell apart.
std::string same_name(const std::string& first, const std::string& name) {
    // Called only for names whose folded forms are equal, so when the two are not identical they
    // must differ just by what folding removes, and the longer message is the right one.
    if (first == name)
        return "Numele „" + name + "” apare de două ori.";
    return "Numele „" + first + "” și „" + name +
           "” se scriu la fel fără diacritice și fără litere mari, iar la intrare elevii nu ar "
           "putea fi deosebiți: scrieți-le diferit (de exemplu cu inițiala tatălui).";
}

// The pasted list's names, one a line: the new ones into `names`, those already in the class
// into `kept` (as the class writes them); "" or why the list is refused.
std::string read_names(const std::string& text, std::vector<std::string>& names,
                       std::vector<std::string>& kept) {
    // Read once, before the list: the names being added are not in it, so repeats inside the list
    // are caught by `seen` instead.
    const std::map<std::string, std::string> existing = class_by_folded_name();
    std::map<std::string, std::string> seen; // folded name -> as written in the list
    size_t start = 0, line = 0;
    // Without a further LF, find() gives npos and min() makes the end the text's size; start then
    // passes the size and the loop stops. For "Ana\nIon", 7 bytes, the ends are 3 and 7 and the
    // starts 0, 4 and 8. An empty text takes one turn with a blank line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string name = trim(text.substr(start, end - start));
        // Counted before blank lines are skipped, so that the number in an error is the line's
        // place in the box as the teacher sees it.
        line++;
        start = end + 1;
        if (name.empty())
            continue;
        const std::string why = bad_name(name);
        if (!why.empty())
            return "Rândul " + std::to_string(line) + " " + why + ".";
        const std::string key = folded_name(name);
        const auto twice = seen.find(key);
        // This return, like the one above, can leave `names` and `kept` partly filled; the caller
        // must look at the returned text before using them.
        if (twice != seen.end())
            return same_name(twice->second, name);
        seen[key] = name;
        const auto found = existing.find(key);
        // A name in another spelling is kept as the class has it, with the pasted form beside it,
        // so the teacher can notice if the two were meant to be different people.
        if (found != existing.end())
            kept.push_back(found->second == name ? name
                                                 : found->second + " (scris „" + name + "”)");
        else
            names.push_back(name);
    }
    return "";
}

// The new students stored with a new code each, all or none; their codes, to show once.
std::vector<std::pair<std::string, std::string>>
store_students(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> codes;
    std::vector<std::string> hashes;
    // The codes are made and hashed before the transaction opens, so that it covers only the
    // inserts. `codes` and `hashes` have the same order as `names`, which lets the loop below pair
    // them by index.
    for (const std::string& name : names) {
        codes.push_back({name, random_code(8)});
        hashes.push_back(hash_secret(codes.back().second));
    }
    Transaction t;
    for (size_t k = 0; k < names.size(); k++) {
        // Only the hash goes into the database. The plain code lives in the returned list, and
        // once the page made from it is gone, a lost code can only be replaced through new_code().
        Query q("INSERT INTO users(role, name, secret, created) VALUES('student', ?, ?, ?)");
        q.bind(names[k]).bind(hashes[k]).bind(now_seconds()).run();
    }
    t.commit();
    return codes;
}

// Adds the names of the list that are new, keeps those already in the class (by their folded
// name, as a student logs in with it), and hashes a new code for each new one, storing all or
// none. On an error the list comes back in its box, as it was pasted.
Response add_students(const Visit& v) {
    std::vector<std::string> names, kept;
    const std::string text = form_value(v.request, "nume");
    // The checks run from the list's own errors to its size, each only if the one before found
    // nothing. Nothing is stored until all have passed, which is what lets the message say that no
    // student was added.
    std::string why = read_names(text, names, kept);
    if (why.empty() && names.empty() && kept.empty())
        why = "Lista e goală: scrieți un nume pe fiecare rând.";
    // Only new names count towards the limit: a list of 600 lines with 200 students already in the
    // class has 400 new ones and is accepted.
    if (why.empty() && names.size() > 500)
        why = "Lista e prea lungă: cel mult 500 de elevi deodată.";
    if (!why.empty())
        return accounts(v, why + " Niciun elev nu a fost adăugat; lista e mai jos, neschimbată.",
                        text, 400);
    std::string note;
    if (!kept.empty()) {
        note = "Erau deja în clasă și își păstrează codul: ";
        for (size_t k = 0; k < kept.size(); k++)
            note += (k > 0 ? ", " : "") + kept[k];
        note += names.empty() ? ". Niciun elev nou." : ".";
    }
    // store_students() also runs when `names` is empty; it then returns no codes, and codes_page()
    // shows just the note about those already in the class.
    return page(v, "Codurile elevilor", codes_page(v, store_students(names), note));
}

// A new code, once the teacher has confirmed it on the page that says what it does.
Response new_code(const Visit& v, int64_t id) {
    // The role in the condition keeps this page from replacing the teacher's own secret: an id
    // that is not a student's ends in "not found".
    Query who("SELECT name FROM users WHERE id = ? AND role = 'student'");
    who.bind(id);
    if (!who.step())
        return not_found(v);
    const std::string name = who.text(0);
    who.done();
    // The button on the students' page posts without `confirmat`, so the first press changes
    // nothing and brings this question. Its form posts to the same address with confirmat=da, and
    // only that second request reaches the code below.
    if (form_value(v.request, "confirmat") != "da")
        return page(v, "Cod nou",
                    "<h1>Cod nou pentru " + esc(name) + "?</h1><p class=\"mesaj\">" + esc(name) +
                        " primește un cod nou; codul de acum nu mai merge, iar dacă este intrat "
                        "acum, iese și intră din nou cu codul nou. Trimiterile rămân.</p>"
                        "<form method=\"post\" action=\"/profesor/elevi/" +
                        std::to_string(id) + "/cod\">" + csrf_field(v) +
                        "<input type=\"hidden\" name=\"confirmat\" value=\"da\"><button "
                        "type=\"submit\">Da, dă-i lui " +
                        esc(name) +
                        " un cod nou</button></form><p><a href=\"/profesor/elevi\">Nu, "
                        "înapoi la elevi</a></p>");
    const std::string code = random_code(8), stored = hash_secret(code);
    // The new secret and the removal of the sessions go together. If the sessions stayed, someone
    // logged in with the old code would remain so after it was replaced.
    Transaction t;
    Query q("UPDATE users SET secret = ? WHERE id = ?");
    q.bind(stored).bind(id).run();
    Query out("DELETE FROM sessions WHERE user_id = ?");
    out.bind(id).run();
    t.commit();
    return page(v, "Cod nou", codes_page(v, {{name, code}}));
}

// The students' list with the form that adds to it. It also serves as the error page of
// add_students(), which passes the reason, the list as pasted and status 400.
Response accounts(const Visit& v, const std::string& error, const std::string& pasted, int status) {
    std::string rows;
    Query q("SELECT u.id, u.name, u.created, (SELECT COUNT(*) FROM submissions s WHERE s.user_id "
            "= u.id) FROM users u WHERE u.role = 'student' ORDER BY u.name");
    while (q.step()) {
        const std::string id = std::to_string(q.integer(0));
        rows += "<tr><td>" + esc(q.text(1)) + "</td><td>" + esc(when(q.integer(2))) +
                "</td><td class=\"numar\"><a href=\"/profesor/trimiteri?elev=" + id + "\">" +
                std::to_string(q.integer(3)) +
                "</a></td><td><form class=\"rand\" method=\"post\" "
                "action=\"/profesor/elevi/" +
                id + "/cod\">" + csrf_field(v) +
                "<button type=\"submit\">Cod nou</button></form></td></tr>";
    }
    std::string body = "<h1>Elevii</h1>";
    if (!error.empty())
        body += "<p class=\"eroare\" id=\"eroare\">" + esc(error) + "</p>";
    body += rows.empty() ? "<p>Nu există încă elevi.</p>"
                         : "<table><tr><th>numele</th><th>adăugat la</th><th>trimiteri</th><th>"
                           "</th></tr>" +
                               rows + "</table>";
    body += "<h2>Adaugă elevi</h2><form method=\"post\" action=\"/profesor/elevi\">" +
            csrf_field(v) +
            "<label for=\"nume\">Lista clasei: un nume pe rând. Fiecare elev nou primește un "
            "cod, arătat o singură dată; cei care sunt deja în clasă își păstrează codul.</label>"
            "<textarea id=\"nume\" name=\"nume\" rows=\"12\">" +
            esc(lf_only(pasted)) +
            "</textarea><br><button type=\"submit\">Adaugă și arată codurile</button></form>";
    return page(v, "Elevii", body, status);
}

// ---- exercises ----

// An exercise's row of the exercises' page, with its forms; the message of a press on them
// under it.
std::string exercise_row(const Visit& v, const std::string& name, bool changed,
                         const std::string& message) {
    Query q("SELECT open, COALESCE(deadline, 0) FROM exercises WHERE name = ?");
    q.bind(name);
    // An exercise may have no row yet, as change_exercise() adds it at the first press on its
    // form. It then counts as closed and without a deadline; a stored NULL deadline is read as 0
    // too.
    const bool known = q.step();
    const bool open = known && q.integer(0);
    const int64_t deadline = known ? q.integer(1) : 0;
    Query count("SELECT COUNT(*) FROM submissions WHERE exercise = ?");
    count.bind(name);
    count.step();
    // All the buttons belong to one form and share the name `actiune`, so the value of the pressed
    // one tells change_exercise() what to do. The deadline field is sent along with each of them.
    std::string row =
        "<tr id=\"ex-" + esc(name) + "\"" + (changed ? " class=\"schimbat\"" : "") +
        "><td><a href=\"/exercitiu/" + esc(name) + "\">" + esc(name) + "</a></td><td>" +
        esc(statement_title(name)) + "</td><td>" + (open ? "<b>deschis</b>" : "închis") +
        "</td><td class=\"numar\">" + std::to_string(count.integer(0)) +
        "</td><td><form class=\"rand\" "
        "method=\"post\" action=\"/profesor/exercitii/" +
        esc(name) + "\">" + csrf_field(v) +
        (open ? "<button type=\"submit\" name=\"actiune\" value=\"inchide\">Închide</button>"
              : "<button type=\"submit\" name=\"actiune\" "
                "value=\"deschide\">Deschide</button>") +
        " termen <input type=\"datetime-local\" name=\"termen\" value=\"" +
        esc(time_field(deadline)) +
        "\"> <button type=\"submit\" name=\"actiune\" value=\"termen\">Salvează "
        "termenul</button> <button type=\"submit\" name=\"actiune\" "
        "value=\"reevalueaza\">Evaluează din nou</button></form></td></tr>";
    if (changed && !message.empty())
        row += "<tr class=\"schimbat\"><td colspan=\"5\" class=\"mesaj\">" + esc(message) +
               "</td></tr>";
    return row;
}

// The exercises, each row the target of #ex-NAME, where the script sends the page that a row's
// form brings back, so that it comes back where the teacher pressed; the message of that press
// is also in its row.
Response exercises_page(const Visit& v, const std::string& message,
                        const std::string& changed = "") {
    std::string rows;
    for (const std::string& name : exercise_list())
        rows += exercise_row(v, name, name == changed, message);
    std::string body = "<h1>Exercițiile</h1>";
    if (!message.empty())
        body += "<p class=\"bun\">" + esc(message) + "</p>";
    body += "<p>Elevii văd doar exercițiile deschise și pot trimite până la termen (gol: fără "
            "termen). „Evaluează din nou” pune toate trimiterile exercițiului în coadă, pe "
            "testele sămânței de acum.</p><table><tr><th>exercițiul</th><th>pe scurt</th><th>"
            "starea</th><th>trimiteri</th><th></th></tr>" +
            rows + "</table>";
    return page(v, "Exercițiile", body);
}

// Updates an existing row only. change_exercise() makes sure that the row is there first; without
// it the UPDATE would change nothing and the message would still announce success.
std::string open_or_close(const std::string& name, bool open) {
    Query q("UPDATE exercises SET open = ? WHERE name = ?");
    q.bind(open ? 1 : 0).bind(name).run();
    return "Exercițiul " + name + (open ? " e deschis." : " e închis.");
}

// The exercise's deadline (0: none); the message says when one set has already passed.
std::string set_deadline(const std::string& name, int64_t deadline) {
    Query q("UPDATE exercises SET deadline = ? WHERE name = ?");
    // No deadline is stored as NULL, not as 0. Either branch fills the first placeholder, so the
    // name bound after it goes to the second.
    if (deadline)
        q.bind(deadline);
    else
        q.bind_null();
    q.bind(name).run();
    std::string message = deadline ? "Termenul exercițiului " + name + ": " + when(deadline) + "."
                                   : "Exercițiul " + name + " nu mai are termen.";
    // A past deadline is saved all the same and only warned about; one equal to the present second
    // already counts as passed.
    if (deadline && deadline <= now_seconds())
        message += " Atenție: termenul a trecut deja, deci elevii nu mai pot trimite "
                   "soluții la acest exercițiu. Dacă ați vrut altă zi, schimbați-l.";
    return message;
}

// Before a regrading, the page that says what it does and asks to confirm it.
Response regrade_question(const Visit& v, const std::string& name) {
    Query count("SELECT COUNT(*) FROM submissions WHERE exercise = ?");
    count.bind(name);
    count.step();
    const int64_t n = count.integer(0);
    // With nothing to regrade there is nothing to confirm, so the teacher gets the exercises back
    // with the message in this exercise's row.
    if (n == 0)
        return exercises_page(
            v, "Exercițiul " + name + " nu are încă trimiteri: nu e nimic de evaluat din nou.",
            name);
    return page(v, "Evaluează din nou",
                "<h1>Evaluezi din nou " + esc(name) + "?</h1><p class=\"mesaj\">" +
                    (n == 1 ? std::string("Singura trimitere a exercițiului ")
                            : "Toate cele " + counted(n, "", "trimiteri") + " ale exercițiului ") +
                    esc(name) +
                    " intră din nou în coadă și se evaluează pe testele sămânței de acum (" +
                    std::to_string(setting_number("seed", DEFAULT_SEED)) +
                    "); punctajele lor se pot schimba. Elevii așteaptă în coadă după ele.</p>"
                    "<form method=\"post\" action=\"/profesor/exercitii/" +
                    esc(name) + "\">" + csrf_field(v) +
                    "<input type=\"hidden\" name=\"confirmat\" value=\"da\"><input "
                    "type=\"hidden\" name=\"actiune\" value=\"reevalueaza\"><button "
                    "type=\"submit\">Da, evaluează din nou " +
                    esc(name) + "</button></form><p><a href=\"/profesor/exercitii#ex-" + esc(name) +
                    "\">Nu, înapoi la exerciții</a></p>");
}

// Every submission of the exercise in the queue again, in a new round.
std::string regrade(const std::string& name) {
    // Raising the round is what sets the old results aside: the pages join results on the current
    // round, so a submission going from round 1 to 2 shows as waiting until a result for round 2
    // exists. The rounds are read again after this update, so the queue receives the new ones.
    Query bump("UPDATE submissions SET round = round + 1 WHERE exercise = ?");
    bump.bind(name).run();
    Query all("SELECT id, round FROM submissions WHERE exercise = ? ORDER BY id");
    all.bind(name);
    // The list is gathered in full before the first enqueue(), so the queue is not being filled
    // while this query is still stepping through the submissions. The order of the ids puts the
    // oldest first.
    std::vector<std::pair<int64_t, int64_t>> list;
    while (all.step())
        list.push_back({all.integer(0), all.integer(1)});
    for (const auto& [id, round] : list)
        enqueue(id, round);
    return std::to_string(list.size()) + " trimiteri ale exercițiului " + name +
           " sunt în coadă, pentru o nouă evaluare.";
}

// The one handler behind all the buttons of an exercise's row and behind the regrading's
// confirmation. The name comes from the address, so it is checked first; otherwise the INSERT
// below would create rows for names that are not exercises.
Response change_exercise(const Visit& v, const std::string& name) {
    if (!exercise_known(name))
        return not_found(v);
    const std::string action = form_value(v.request, "actiune");
    const std::string deadline_text = trim(form_value(v.request, "termen"));
    // An empty field means no deadline, 0, while a negative result of parse_time() marks text that
    // is not a date. The check applies to whichever button was pressed, since the field comes with
    // each, but the value is used only when the action is `termen`.
    const int64_t deadline = deadline_text.empty() ? 0 : parse_time(deadline_text);
    if (deadline < 0)
        return fail(v, 400, "Termen greșit",
                    "Termenul „" + deadline_text + "” nu este o dată și o oră (AAAA-LL-ZZTHH:MM).");
    Transaction t;
    // Gives the exercise its row, closed, if it has none; one that exists keeps its state and
    // deadline. The UPDATEs of open_or_close() and set_deadline() count on this.
    Query ensure("INSERT INTO exercises(name, open) VALUES(?, 0) ON CONFLICT DO NOTHING");
    ensure.bind(name).run();
    std::string message;
    if (action == "deschide" || action == "inchide")
        message = open_or_close(name, action == "deschide");
    else if (action == "termen")
        message = set_deadline(name, deadline);
    else if (action == "reevalueaza" && form_value(v.request, "confirmat") != "da")
        return regrade_question(v, name);
    else if (action == "reevalueaza")
        message = regrade(name);
    else
        return fail(v, 400, "Acțiune necunoscută", "Formularul nu spune ce să se facă.");
    t.commit();
    // After the commit, because workers woken earlier could look at the queue before the new rows
    // are visible to them and go back to waiting.
    wake_workers(v.judge.workers);
    return exercises_page(v, message, name);
}

// ---- submissions ----

Response submissions_page(const Visit& v) {
    // A missing `elev` gives 0 and a missing `exercitiu` an empty text, and the query takes both
    // as "no filter". The cells of the class table link here with both set, the counts on the
    // students' page with the student alone.
    const int64_t student = number(query_value(v.request, "elev"));
    const std::string exercise = query_value(v.request, "exercitiu");
    Query q("SELECT s.id, u.name, s.exercise, s.created FROM submissions s JOIN users u ON u.id "
            "= s.user_id WHERE (? = 0 OR s.user_id = ?) AND (? = '' OR s.exercise = ?) "
            "ORDER BY s.id DESC LIMIT 300");
    // Each value is bound twice: once for the test that switches its filter off, once for the
    // comparison itself. The four calls must follow the order of the placeholders.
    q.bind(student).bind(student).bind(exercise).bind(exercise);
    std::string rows;
    while (q.step()) {
        const std::string id = std::to_string(q.integer(0));
        // Looks for the result of the submission's current round only, so one sent for regrading
        // shows as waiting and not with its old points, as in the class table.
        Query r("SELECT r.points, r.first_kind FROM results r JOIN submissions s ON s.id = "
                "r.submission_id AND s.round = r.round WHERE r.submission_id = ?");
        r.bind(q.integer(0));
        // The verdict in words too, for who does not tell the colours apart.
        const std::string state = r.step() ? "<td class=\"k-" + esc(r.text(1)) + "\">" +
                                                 std::to_string(r.integer(0)) + " · " +
                                                 kind_words(r.text(1)) + "</td>"
                                           : "<td class=\"k-asteapta\">în așteptare</td>";
        rows += "<tr><td><a href=\"/trimitere/" + id + "\">#" + id + "</a></td><td>" +
                esc(q.text(1)) + "</td><td>" + esc(q.text(2)) + "</td><td>" +
                esc(when(q.integer(3))) + "</td>" + state + "</tr>";
    }
    std::string body = "<h1>Trimiterile</h1>";
    // When a filter is on, the page says so and links to the full list, so that a short list is
    // not mistaken for all the submissions. An id without a user leaves the student's name out of
    // the sentence.
    if (student || !exercise.empty()) {
        std::string who;
        Query name("SELECT name FROM users WHERE id = ?");
        name.bind(student);
        if (student && name.step())
            who = " ale elevului " + esc(name.text(0));
        body += "<p class=\"mesaj\">Doar trimiterile" + who +
                (exercise.empty() ? std::string() : " la exercițiul " + esc(exercise)) +
                ". <a href=\"/profesor/trimiteri\">Toate trimiterile</a></p>";
    }
    body += rows.empty() ? "<p>Nicio trimitere.</p>"
                         : "<table><tr><th>trimiterea</th><th>elevul</th><th>exercițiul</th><th>"
                           "trimisă la</th><th>punctaj</th></tr>" +
                               rows + "</table>";
    return page(v, "Trimiterile", body);
}

// ---- settings ----

Response settings_page(const Visit& v, const std::string& message) {
    // The form and save_settings() must agree on the field names: the seed and the tests are sent
    // as `samanta` and `teste`, while each limit uses its own key as the field's name. The fields
    // are filled with the values now in force.
    std::string body = "<h1>Setări</h1>";
    if (!message.empty())
        body += "<p class=\"bun\">" + esc(message) + "</p>";
    body += "<form method=\"post\" action=\"/profesor/setari\">" + csrf_field(v) +
            "<h2>Testele</h2><label for=\"samanta\">Sămânța clasei (aceeași sămânță, aceleași "
            "teste ca <code>evaluator EXERCITIU solutie.cpp -s SAMANTA</code>)</label><input "
            "type=\"number\" id=\"samanta\" name=\"samanta\" min=\"0\" max=\"4294967295\" "
            "value=\"" +
            std::to_string(setting_number("seed", DEFAULT_SEED)) +
            "\"><label for=\"teste\">Teste generate la întâmplare, după exemplele din enunț și "
            "testele la limite</label><input "
            "type=\"number\" id=\"teste\" name=\"teste\" min=\"1\" max=\"100\" value=\"" +
            std::to_string(setting_number("tests", DEFAULT_TESTS)) +
            "\"><h2>Limitele judecătorului</h2><p class=\"mic\">Limita de timp și cea de memorie "
            "ale soluțiilor sunt cele scrise în enunțul fiecărui exercițiu. Aici sunt limitele "
            "trimiterilor, ale intrărilor și ale compilării.</p>";
    // The limits' fields come from the same LIMITS table that save_settings() checks against, so a
    // limit added to the table appears in the form and is validated without changes in either
    // function.
    for (size_t k = 0; k < LIMIT_COUNT; k++) {
        const Limit& l = LIMITS[k];
        body += "<label for=\"" + std::string(l.key) + "\">" + l.label +
                "</label><input "
                "type=\"number\" id=\"" +
                l.key + "\" name=\"" + l.key + "\" min=\"" + std::to_string(l.low) + "\" max=\"" +
                std::to_string(l.high) + "\" value=\"" + std::to_string(limit(l.key)) + "\">";
    }
    body += "<br><button type=\"submit\">Salvează</button></form>";
    return page(v, "Setări", body);
}

// Reads and checks all the fields first, gathering the changes in memory, and writes only if none
// is at fault. One wrong number therefore leaves the other settings as they were, as the error
// message promises.
Response save_settings(const Visit& v) {
    struct Change {
        std::string key;
        int64_t value;
    };
    std::vector<Change> changes;
    // Checks one field and, if it is good, adds it to `changes`; returns "" or the message for the
    // teacher. An empty field is no error and leaves its setting as it is. The ranges are checked
    // again here because the min and max in the form bind only the browser.
    const auto read = [&](const std::string& name, const std::string& key, int64_t low,
                          int64_t high, const std::string& label) -> std::string {
        const std::string text = trim(form_value(v.request, name));
        if (text.empty())
            return "";
        const int64_t x = number(text);
        // A 0 is accepted only when the text is exactly "0". Otherwise text that number() reads as
        // 0 would pass for a real zero where the range allows it, as for the seed.
        if ((x == 0 && text != "0") || x < low || x > high)
            return label + ": „" + text + "” nu este un număr între " + std::to_string(low) +
                   " și " + std::to_string(high) + ".";
        changes.push_back({key, x});
        return "";
    };
    // The upper bound is the largest 32-bit unsigned number, the same as the max of the form's
    // field.
    std::string error = read("samanta", "seed", 0, 4294967295ll, "Sămânța");
    if (error.empty())
        error = read("teste", "tests", 1, 100, "Testele");
    // The loop stops at the first error, so the message names one field, the first at fault in the
    // form's order.
    for (size_t k = 0; k < LIMIT_COUNT && error.empty(); k++)
        error = read(LIMITS[k].key, LIMITS[k].key, LIMITS[k].low, LIMITS[k].high, LIMITS[k].label);
    if (!error.empty())
        return fail(v, 400, "Setări greșite", error + " Nimic nu a fost schimbat.");
    // Remembered before the write, so that the end of the function can tell whether the tests
    // really changed. Saving the form with the same seed and count gives the plain message,
    // although both were written again.
    const int64_t seed = setting_number("seed", DEFAULT_SEED),
                  tests = setting_number("tests", DEFAULT_TESTS);
    Transaction t;
    for (const Change& c : changes)
        set_setting(c.key, std::to_string(c.value));
    t.commit();
    // After the commit, so that the judge's upload limit is worked out from the limits just saved.
    refresh_upload_limit(v.judge);
    const bool tests_changed = setting_number("seed", DEFAULT_SEED) != seed ||
                               setting_number("tests", DEFAULT_TESTS) != tests;
    return settings_page(v, tests_changed
                                ? "Salvat. Testele s-au schimbat: trimiterile noi se evaluează pe "
                                  "ele; cele vechi, după „Evaluează din nou” (pagina Exerciții)."
                                : "Salvat.");
}

} // namespace

// From here on are the handlers that other files can call. They share one signature, the visit and
// the parts taken from the address, and pass on to the functions above, which the unnamed
// namespace hides from the rest of the program.
Response teacher_class(Visit& v, const Args&) {
    return class_page(v);
}

Response teacher_class_csv(Visit&, const Args&) {
    return class_csv();
}

Response teacher_students(Visit& v, const Args&) {
    return accounts(v);
}

Response teacher_add_students(Visit& v, const Args&) {
    return add_students(v);
}

Response teacher_codes_csv(Visit& v, const Args&) {
    return codes_csv(v);
}

// Needs the student's id as the first part of the address; new_code() itself checks that it
// belongs to a student.
Response teacher_new_code(Visit& v, const Args& args) {
    return new_code(v, number(args[0]));
}

Response teacher_exercises(Visit& v, const Args&) {
    return exercises_page(v, "");
}

Response teacher_change_exercise(Visit& v, const Args& args) {
    return change_exercise(v, args[0]);
}

// Serves an address with a problem's name and one without: with no parts the name is passed as
// empty, and args[0] is not touched.
Response teacher_problems(Visit& v, const Args& args) {
    return problems_page(v, args.empty() ? "" : args[0]);
}

Response teacher_submissions(Visit& v, const Args&) {
    return submissions_page(v);
}

Response teacher_settings(Visit& v, const Args&) {
    return settings_page(v, "");
}

Response teacher_save_settings(Visit& v, const Args&) {
    return save_settings(v);
}

} // namespace judecator
