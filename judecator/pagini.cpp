#include "pagini.h"

#include "aparare.h"
#include "baza.h"
#include "coada.h"
#include "concurs.h"
#include "diacritice.h"
#include "exercitii.h"
#include "fisiere.h"
#include "html.h"
#include "intrare.h"
#include "notare_web.h"
#include "obiceiuri.h"
#include "probleme.h"
#include "progres.h"
#include "rapoarte.h"
#include "sursa.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace judecator {

using notare::counted;
using notare::folded_name;
using notare::Habit;
using notare::key_of;
using notare::Kind;
using notare::kind_of;
using notare::kind_of_key;
using notare::language_extension;
using notare::language_name;
using notare::other_language;
using notare::trim;
using notare::windows_habits;
using rulare::read_file;

namespace fs = std::filesystem;

const Limit LIMITS[] = {
    {"per_minute", 5, 1, 1000, "Trimiteri pe minut ale unui elev"},
    {"queue_max", 500, 1, 100000, "Trimiteri care pot aștepta în coadă"},
    {"upload_kb", 64, 1, 1024, "Mărimea cea mai mare a unei surse (KB)"},
    {"login_per_name", 10, 1, 10000,
     "Încercări greșite de intrare cu același nume de la aceeași adresă"},
    {"login_per_address", 50, 1, 100000, "Încercări greșite de intrare de la aceeași adresă"},
    {"login_window", 10, 1, 1440, "Fereastra încercărilor greșite (minute)"},
    {"logins_per_minute", 100, 1, 100000, "Intrări pe minut de la aceeași adresă (și cele bune)"},
    {"compile_seconds", 10, 1, 600, "Timpul de procesor al unei compilări (secunde)"},
    {"compile_mb", 512, 64, 8192, "Memoria unei compilări (MB)"},
};
const size_t LIMIT_COUNT = sizeof LIMITS / sizeof LIMITS[0];

namespace {

const char* const COOKIE = "sesiune";
const char* const HINT_COOKIE = "a_intrat";

// Who may open a route's page: anyone, anyone from the judge's own machine (the teacher's login
// and first link), anyone logged in, or a student or the teacher alone.
enum class Role { anyone, teachers_door, logged_in, student, teacher };

// A route: the method it takes ("" any of GET, HEAD and POST; GET takes HEAD too), its path's
// pattern, who may open it and its page. In a pattern, "{}" takes one part of the path that is
// not empty ("{}.json" one that ends so), and a last "*" the rest of the path, even empty.
struct Route {
    const char* method;
    const char* pattern;
    Role role;
    Response (*page)(Visit& v, const Args& args);
};

bool starts_with(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as different, so no length check is needed first.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The policy admits scripts and styles only from the site's own addresses, so an inline script or
// style added to a page would be refused by the browser. Cache-Control must stay the last header
// pushed, because handle overwrites the back of the list for static files.
void secure(Response& out) {
    out.headers.push_back({"Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; "
                           "img-src 'self'; connect-src 'self'; form-action 'self'; "
                           "base-uri 'none'; frame-ancestors 'none'"});
    out.headers.push_back({"X-Content-Type-Options", "nosniff"});
    out.headers.push_back({"X-Frame-Options", "DENY"});
    out.headers.push_back({"Referrer-Policy", "no-referrer"});
    out.headers.push_back({"Cache-Control", "no-store"});
}

// HttpOnly keeps the id away from page scripts, and SameSite=Strict keeps it off requests that
// start on other sites. Without Max-Age the cookie lasts as long as the browser's own session.
std::string cookie_for(const std::string& id) {
    return std::string(COOKIE) + "=" + id + "; HttpOnly; SameSite=Strict; Path=/";
}

// A session for the visitor, so that the forms of the login pages have a token too.
void ensure_session(Visit& v) {
    // Has to run before the page builds its form, since csrf_field copies the token out of
    // v.session. A session that exists is kept, so forms already open in another tab still carry
    // the right token.
    if (!v.session.id.empty())
        return;
    v.session = new_session(0);
    v.set_cookie = cookie_for(v.session.id);
}

// A logged-in session for `user`, replacing the visitor's. A second cookie, without a secret,
// says that this browser was logged in: the login page then says why a session it had is gone.
void log_in(Visit& v, int64_t user) {
    if (!v.session.id.empty())
        end_session(v.session.id);
    v.session = new_session(user);
    v.set_cookie = cookie_for(v.session.id);
    if (v.session.role == "student")
        v.set_hint = std::string(HINT_COOKIE) + "=1; HttpOnly; SameSite=Strict; Path=/";
}

void forget_hint(Visit& v) {
    v.set_hint = std::string(HINT_COOKIE) + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0";
}

// The pages shared by every exercise, such as the common rules: the .md files beside the
// exercises' folders.
std::vector<std::string> shared_pages() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty list instead of an exception.
    // Directory entries come in no fixed order, hence the sort below.
    for (const auto& entry : fs::directory_iterator(examples_root(), error))
        if (entry.path().extension() == ".md" && entry.is_regular_file(error))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string navigation(const Visit& v) {
    std::string nav;
    const std::string& role = v.session.role;
    if (role == "student")
        nav += "<a href=\"/elev\">Exerciții și trimiteri</a><a href=\"/concurs\">Concursuri</a>";
    else if (role == "teacher")
        nav += "<a href=\"/profesor\">Clasa</a><a href=\"/profesor/elevi\">Elevi</a>"
               "<a href=\"/profesor/exercitii\">Exerciții</a>"
               "<a href=\"/profesor/probleme\">Probleme</a>"
               "<a href=\"/profesor/trimiteri\">Trimiteri</a>"
               "<a href=\"/profesor/setari\">Setări</a>"
               "<a href=\"/profesor/concursuri\">Concursuri</a>"
               "<a href=\"/profesor/asemanari\">Asemănări</a>";
    if (!role.empty())
        for (const std::string& p : shared_pages()) {
            std::string label = p;
            label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
            nav += "<a href=\"/pagina/" + esc(p) + "\">" + esc(label) + "</a>";
        }
    std::string out = "<nav>" + nav + "</nav>";
    if (!role.empty())
        out += "<span>" + esc(v.session.name) + "</span><form method=\"post\" action=\"/iesire\">" +
               csrf_field(v) + "<button type=\"submit\">Ieșire</button></form>";
    return out;
}

// title is escaped here, but body goes in as it stands, so whoever builds the body must already
// have passed its text through esc.
std::string layout(const Visit& v, const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           esc(title) +
           " · Judecătorul cercului</title>\n<link rel=\"stylesheet\" href=\"/static/stil.css\">\n"
           "<script src=\"/static/x.js\" defer></script>\n</head>\n<body>\n<header><a "
           "class=\"titlu\" href=\"/\">Judecătorul cercului</a>" +
           navigation(v) + "</header>\n<main>\n" + body + "\n</main>\n</body>\n</html>\n";
}

// ---- exercises ----

struct ExerciseRow {
    std::string name;
    bool open = false;
    int64_t deadline = 0; // 0: none
};

ExerciseRow exercise_row(const std::string& name) {
    ExerciseRow e;
    e.name = name;
    Query q("SELECT open, COALESCE(deadline, 0) FROM exercises WHERE name = ?");
    q.bind(name);
    // An exercise without a row keeps the defaults of ExerciseRow: closed, with no deadline.
    if (q.step()) {
        e.open = q.integer(0) != 0;
        e.deadline = q.integer(1);
    }
    return e;
}

// The example folders of an exercise (or of the teacher's problem of that name).
std::vector<fs::path> example_folders(const std::string& name) {
    return notare::example_folders(exercise_folder_of(name));
}

std::vector<std::string> example_files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().filename() != "enunt.md")
            names.push_back(entry.path().filename().string());
    // The input before the output, as a statement reads: task files and the typed input, then
    // the output file and the console.
    const auto output = [](const std::string& name) {
        return name == "consola.txt" || fs::path(name).extension() == ".out";
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return output(a) != output(b) ? output(b) : a < b;
    });
    return names;
}

// ---- the visitor's pages ----

std::string login_form(const Visit& v, const std::string& message, const std::string& name) {
    std::string body = "<h1>Intrare</h1>";
    if (!message.empty())
        body += "<p class=\"eroare\">" + esc(message) + "</p>";
    body += "<form method=\"post\" action=\"/intrare\">" + csrf_field(v) +
            "<label for=\"nume\">Numele tău (de pe cartonaș; diacriticele și literele mari nu "
            "contează)</label>"
            "<input type=\"text\" id=\"nume\" name=\"nume\" autocomplete=\"username\" value=\"" +
            esc(name) +
            "\" required><label for=\"cod\">Codul de pe cartonaș (8 caractere)</label>"
            "<input type=\"text\" id=\"cod\" name=\"cod\" autocomplete=\"off\" "
            "autocapitalize=\"none\" spellcheck=\"false\" class=\"cod\" required><br><button "
            "type=\"submit\">Intră</button></form>"
            "<p class=\"mic\">Profesorul intră <a href=\"/profesor/intrare\">aici</a>.</p>";
    return body;
}

std::string teacher_login_form(const Visit& v, const std::string& message) {
    std::string body = "<h1>Intrarea profesorului</h1>";
    if (!message.empty())
        body += "<p class=\"eroare\">" + esc(message) + "</p>";
    return body + "<form method=\"post\" action=\"/profesor/intrare\">" + csrf_field(v) +
           "<label for=\"parola\">Parola</label><input type=\"password\" id=\"parola\" "
           "name=\"parola\" autocomplete=\"current-password\" required><br><button "
           "type=\"submit\">Intră</button></form>";
}

// Refuses a login when a name from an address, or an address, has failed too often within the
// window, or the address has logged in too often this minute; the seconds to wait, or 0. A name
// is never refused from an address that has not failed with it: a classmate's wrong codes do
// not lock a student out.
int64_t login_wait(const Visit& v, const std::string& name, std::string& which) {
    const std::string& address = v.request.address;
    const int64_t window = limit("login_window") * 60, now = now_seconds();
    if (const int64_t wait = login_rate_wait(v.judge.logins, address, limit("logins_per_minute"))) {
        which = "prea multe intrări de la această adresă în ultimul minut (limita: " +
                std::to_string(limit("logins_per_minute")) + ")";
        return wait;
    }
    const struct {
        const char* sql;
        const std::string& value;
        const char* key;
        const char* label;
    } checks[] = {
        {"SELECT COUNT(*), MIN(at) FROM login_failures WHERE name = ? AND address = ? AND at > ?",
         name, "login_per_name", "cu acest nume de la această adresă"},
        {"SELECT COUNT(*), MIN(at) FROM login_failures WHERE address = ? AND at > ?", address,
         "login_per_address", "de la această adresă"},
    };
    for (const auto& c : checks) {
        Query q(c.sql);
        q.bind(c.value);
        if (&c == &checks[0])
            q.bind(address);
        q.bind(now - window);
        if (q.step() && q.integer(0) >= limit(c.key)) {
            which = counted(q.integer(0), "o încercare greșită", "încercări greșite") + " " +
                    c.label + " în ultimele " + std::to_string(window / 60) +
                    " minute (limita: " + std::to_string(limit(c.key)) + ")";
            return std::max<int64_t>(1, q.integer(1) + window - now);
        }
    }
    return 0;
}

void login_failed(const std::string& name, const std::string& address) {
    // The rows written here are what login_wait counts, so a path that refuses a secret has to
    // call this to be limited.
    Query q("INSERT INTO login_failures(at, name, address) VALUES(?, ?, ?)");
    q.bind(now_seconds()).bind(name.substr(0, 200)).bind(address).run();
}

// A stored hash to check against when the name is unknown, so that both take the same time.
const std::string& decoy() {
    // Initialised once, even when several threads arrive together. The hashed secret is random and
    // is not kept, so nobody has a code that matches it.
    static const std::string stored = hash_secret(random_hex(16));
    return stored;
}

// A login whose check found no free checker in time: the pages go on, the login waits a little.
Response checks_busy(const Visit& v) {
    return fail(v, 503, "Judecătorul e ocupat",
                "Prea multe intrări deodată. Încearcă din nou peste câteva secunde.", 5);
}

Response too_many_logins(const Visit& v, const std::string& which, int64_t wait) {
    // The text rounds the wait up to whole minutes, so 61 seconds read as 2, while Retry-After
    // gets the exact seconds.
    return fail(v, 429, "Prea multe încercări",
                "Intrarea e oprită deocamdată: " + which + ". Încearcă din nou peste " +
                    std::to_string((wait + 59) / 60) + " minute.",
                wait);
}

// The code as a child types it from the card: in any case, blanks and dashes left out (the
// codes are lower case, of letters and digits that cannot be mistaken for one another).
std::string typed_code(const std::string& text) {
    std::string code;
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '-' && c != '\r' && c != '\n')
            code += static_cast<char>(std::tolower(c));
    return code;
}

// The students whose name folds as `key`, with their stored codes: the name as typed, with or
// without diacritics, in any case, any blanks. The list refuses two names that fold alike; of an
// older class that has them, the one spelled as `name` comes first.
std::vector<std::pair<int64_t, std::string>> students_named(const std::string& name,
                                                            const std::string& key) {
    std::vector<std::pair<int64_t, std::string>> matches;
    Query q("SELECT id, COALESCE(secret, ''), name FROM users WHERE role = 'student'");
    while (q.step())
        if (folded_name(q.text(2)) == key) {
            if (q.text(2) == name)
                matches.insert(matches.begin(), {q.integer(0), q.text(1)});
            else
                matches.push_back({q.integer(0), q.text(1)});
        }
    return matches;
}

Response wrong_name_or_code(const Visit& v, const std::string& name) {
    return page(v, "Intrare",
                login_form(v,
                           "Numele sau codul nu sunt bune. Verifică numele: cel de pe "
                           "cartonașul tău, cum l-a scris profesorul (literele mari sau mici, "
                           "diacriticele și spațiile nu contează). Verifică și codul: cele 8 "
                           "caractere de pe cartonaș (litere și cifre, fără 0, O, 1, l sau I).",
                           name),
                403);
}

Response student_login(Visit& v, const Args&) {
    const std::string name = trim(form_value(v.request, "nume")), key = folded_name(name),
                      code = typed_code(form_value(v.request, "cod"));
    std::string which;
    if (const int64_t wait = login_wait(v, key, which))
        return too_many_logins(v, which, wait);
    const std::vector<std::pair<int64_t, std::string>> matches = students_named(name, key);
    int64_t id = 0;
    if (matches.empty() && check_secret(v.judge.logins, code, decoy()) == Check::busy)
        return checks_busy(v);
    for (const auto& [candidate, stored] : matches) {
        const Check check = check_secret(v.judge.logins, code, stored);
        if (check == Check::busy)
            return checks_busy(v);
        if (check == Check::matches) {
            id = candidate;
            break;
        }
    }
    if (!id) {
        login_failed(key, v.request.address);
        return wrong_name_or_code(v, name);
    }
    log_in(v, id);
    return redirect(v, "/elev");
}

Response teacher_login(Visit& v, const Args&) {
    const std::string password = form_value(v.request, "parola");
    std::string which;
    if (const int64_t wait = login_wait(v, "profesor", which))
        return too_many_logins(v, which, wait);
    Query q("SELECT id, COALESCE(secret, '') FROM users WHERE role = 'teacher'");
    const bool known = q.step();
    const int64_t id = known ? q.integer(0) : 0;
    const std::string stored = known ? q.text(1) : "";
    q.done();
    const Check check = check_secret(v.judge.logins, password, stored.empty() ? decoy() : stored);
    if (check == Check::busy)
        return checks_busy(v);
    if (check != Check::matches || stored.empty()) {
        login_failed("profesor", v.request.address);
        return page(v, "Intrare", teacher_login_form(v, "Parola nu e bună."), 403);
    }
    log_in(v, id);
    return redirect(v, "/profesor");
}

bool setup_token_valid(const std::string& token) {
    // The setting holds a hash, so the token given is hashed before the two are compared. An empty
    // value on either side refuses at once, so a request without a token cannot pass.
    const std::string stored = setting("setup_token");
    return !token.empty() && !stored.empty() && same_token(token_hash(token), stored);
}

// The teacher's password set, once: the link's token used up in the same transaction.
Response save_password(Visit& v, const std::string& token, const std::string& password) {
    const std::string stored = hash_secret(password);
    Transaction t;
    if (!setup_token_valid(token))
        return fail(v, 403, "Link folosit", "Acest link a fost folosit deja.");
    Query q("UPDATE users SET secret = ? WHERE role = 'teacher'");
    q.bind(stored).run();
    Query used("DELETE FROM settings WHERE key = 'setup_token'");
    used.run();
    t.commit();
    Query who("SELECT id FROM users WHERE role = 'teacher'");
    who.step();
    const int64_t id = who.integer(0);
    who.done();
    log_in(v, id);
    return redirect(v, "/profesor");
}

Response password_form(Visit& v, const std::string& token, const std::string& message) {
    ensure_session(v);
    std::string body = "<h1>Parola profesorului</h1>";
    if (!message.empty())
        body += "<p class=\"eroare\">" + esc(message) + "</p>";
    body += "<p>Alegeți parola cu care veți intra de acum înainte. Linkul se poate folosi o "
            "singură dată.</p><form method=\"post\" action=\"/initializare\">" +
            csrf_field(v) + "<input type=\"hidden\" name=\"cod\" value=\"" + esc(token) +
            "\"><label for=\"parola\">Parola (cel puțin 8 caractere)</label><input "
            "type=\"password\" id=\"parola\" name=\"parola\" autocomplete=\"new-password\" "
            "required><label for=\"parola2\">Aceeași parolă, încă o dată</label><input "
            "type=\"password\" id=\"parola2\" name=\"parola2\" autocomplete=\"new-password\" "
            "required><br><button type=\"submit\">Salvează parola</button></form>";
    return page(v, "Parola profesorului", body);
}

// The teacher's first link: the form to choose the password, and its answer.
Response setup(Visit& v, const Args&) {
    const bool post = v.request.method == "POST";
    const std::string token = post ? form_value(v.request, "cod") : query_value(v.request, "cod");
    if (!setup_token_valid(token))
        return fail(v, 403, "Link folosit",
                    "Acest link nu (mai) e bun: a fost folosit deja, sau judecătorul a fost "
                    "repornit și a scris un link nou.");
    if (!post)
        return password_form(v, token, "");
    const std::string a = form_value(v.request, "parola"), b = form_value(v.request, "parola2");
    if (a.size() < 8)
        return password_form(v, token, "Parola trebuie să aibă cel puțin 8 caractere.");
    if (a != b)
        return password_form(v, token, "Cele două parole diferă.");
    return save_password(v, token, a);
}

// ---- the student's pages ----

struct State {
    std::string word; // "coada", "evaluare", "evaluat"
    int64_t position = 0;
    int64_t points = 0;
    std::string kind;
    Progress progress; // while "evaluare": how far it got (total 0 until its tests are known)
};

// "se evaluează: 12 din 33 de teste"
std::string progress_words(const Progress& p) {
    return "se evaluează: " + std::to_string(p.done) + " din " +
           counted(p.total, "1 test", "teste");
}

State state_of(const Visit& v, int64_t id) {
    State s;
    Query q("SELECT q.taken, q.placed, r.points, r.first_kind FROM submissions s "
            "LEFT JOIN queue q ON q.submission_id = s.id LEFT JOIN results r ON "
            "r.submission_id = s.id AND r.round = s.round WHERE s.id = ?");
    q.bind(id);
    if (!q.step())
        return s;
    if (!q.null(0)) {
        s.word = q.integer(0) ? "evaluare" : "coada";
        if (q.integer(0) && !progress_of(v.judge.workers.progress, id, s.progress))
            s.progress = Progress();
        if (!q.integer(0)) {
            Query ahead("SELECT COUNT(*) FROM queue WHERE taken = 0 AND placed <= ?");
            ahead.bind(q.integer(1));
            ahead.step();
            s.position = ahead.integer(0);
        }
    } else if (!q.null(2)) {
        s.word = "evaluat";
        s.points = q.integer(2);
        s.kind = q.text(3);
    } else {
        s.word = "coada";
    }
    return s;
}

std::string state_cell(const State& s) {
    if (s.word == "coada")
        return "<td class=\"k-asteapta\">în coadă, locul " + std::to_string(s.position) + "</td>";
    if (s.word == "evaluare")
        return "<td class=\"k-asteapta\">" +
               (s.progress.total ? progress_words(s.progress) : std::string("se evaluează…")) +
               "</td>";
    return "<td class=\"k-" + esc(s.kind) + "\">" + std::to_string(s.points) + " puncte · " +
           kind_words(s.kind) + "</td>";
}

std::string my_submissions(const Visit& v) {
    Query q("SELECT id, exercise, created FROM submissions WHERE user_id = ? ORDER BY id DESC "
            "LIMIT 100");
    q.bind(v.session.user_id);
    std::string rows;
    bool pending = false;
    while (q.step()) {
        const State s = state_of(v, q.integer(0));
        pending = pending || s.word != "evaluat";
        const std::string id = std::to_string(q.integer(0));
        rows += "<tr><td><a href=\"/trimitere/" + id + "\">#" + id + "</a></td><td>" +
                esc(q.text(1)) + "</td><td>" + esc(when(q.integer(2))) + "</td>" + state_cell(s) +
                "</tr>";
    }
    if (rows.empty())
        return "<p>Nu ai trimis încă nicio soluție.</p>";
    return "<table id=\"trimiteri\"><tr><th>trimiterea</th><th>exercițiul</th><th>trimisă "
           "la</th><th>starea</th></tr>" +
           rows + "</table>" + (pending ? "" : "<span data-gata></span>");
}

Response student_home(const Visit& v) {
    std::string body = contests_box(v) + "<h1>Exercițiile deschise</h1>";
    std::string rows;
    for (const std::string& name : exercise_list()) {
        const ExerciseRow e = exercise_row(name);
        if (!e.open)
            continue;
        rows += "<tr><td><a href=\"/exercitiu/" + esc(name) + "\">" + esc(name) + "</a></td><td>" +
                esc(statement_title(name)) + "</td><td>" +
                (e.deadline ? esc(when(e.deadline)) : std::string("fără termen")) + "</td></tr>";
    }
    body += rows.empty() ? "<p>Profesorul nu a deschis încă niciun exercițiu.</p>"
                         : "<table><tr><th>exercițiul</th><th>pe scurt</th><th>termen</th></tr>" +
                               rows + "</table>";
    body +=
        "<h2>Trimiterile mele</h2><div data-viu=\"/elev?parte=1\">" + my_submissions(v) + "</div>";
    return page(v, "Exerciții", body);
}

// /elev: the student's home, or the contest running for them; ?parte=1 its live list alone.
Response student_start(Visit& v, const Args&) {
    if (query_value(v.request, "parte") == "1") {
        Response out;
        out.body = my_submissions(v);
        return out;
    }
    if (const int64_t contest = running_contest(v))
        return redirect(v, "/concurs/" + std::to_string(contest));
    return student_home(v);
}

bool may_see_exercise(const Visit& v, const std::string& name) {
    if (!exercise_known(name))
        return false;
    if (v.session.role == "teacher")
        return true;
    // A contest running for the student shows its problems only.
    const ContestAccess access = contest_access(v, name);
    return access == ContestAccess::allowed ||
           (access == ContestAccess::as_usual && exercise_row(name).open);
}

// The statement as a page, the rules common to every statement below it.
std::string statement_html(const std::string& name) {
    std::string body =
        "<div class=\"enunt\">" +
        markdown(read_file((fs::path(exercise_folder_of(name)) / "enunt.md").string())) + "</div>";
    const std::string rules = read_file(common_rules());
    if (rules.empty())
        return body;
    // The statements link the rules as the file beside their folder; here they are below.
    const std::string link = "href=\"../reguli.md\"";
    for (size_t at = body.find(link); at != std::string::npos; at = body.find(link, at))
        body.replace(at, link.size(), "href=\"#reguli\"");
    return body +
           "<details id=\"reguli\" class=\"enunt\"><summary>Regulile comune tuturor "
           "enunțurilor</summary>" +
           markdown(rules) + "</details>";
}

std::string examples_html(const std::string& name) {
    std::string body = "<h2>Exemplele, ca fișiere</h2><ul>";
    const std::vector<fs::path> folders = example_folders(name);
    for (size_t k = 0; k < folders.size(); k++) {
        body += "<li>Exemplul " + std::to_string(k + 1) + ":";
        for (const std::string& f : example_files(folders[k]))
            body += " <a href=\"/exercitiu/" + esc(name) + "/exemplu/" + std::to_string(k + 1) +
                    "/" + esc(f) + "\">" + esc(f) + "</a>";
        body += "</li>";
    }
    return body + "</ul>";
}

// The form to send a solution; `source` and `language` fill it again after a refusal.
std::string submit_form(const Visit& v, const ExerciseRow& e, const std::string& source = "",
                        const std::string& language = "cpp") {
    static const char* const MENU[][2] = {{"cpp", "C++ (g++ -std=c++17 -O2)"},
                                          {"c", "C (gcc -std=c11 -O2 -lm)"},
                                          {"pas", "Pascal (fpc -O2)"},
                                          {"py", "Python 3 (python3 -S -B)"}};
    std::string body = "<h2>Trimite o soluție</h2>", options;
    if (e.deadline)
        body += "<p>Termen: " + esc(when(e.deadline)) + "</p>";
    for (const auto& item : MENU)
        options += std::string("<option value=\"") + item[0] + "\"" +
                   (language == item[0] ? " selected" : "") + ">" + item[1] + "</option>";
    return body + "<form method=\"post\" action=\"/exercitiu/" + esc(e.name) +
           "/trimite\" enctype=\"multipart/form-data\">" + csrf_field(v) +
           "<label for=\"limbaj\">Limbajul</label><select id=\"limbaj\" name=\"limbaj\">" +
           options +
           "</select><label for=\"fisier\">Fișierul sursă (.cpp, .c, .pas sau .py, cel mult " +
           std::to_string(limit("upload_kb")) +
           " KB)</label><input type=\"file\" id=\"fisier\" name=\"fisier\" "
           "accept=\".cpp,.c,.cc,.h,.pas,.py\"><label for=\"sursa\">sau lipește sursa aici</label>"
           "<textarea id=\"sursa\" name=\"sursa\" rows=\"14\">" +
           esc(source) + "</textarea><br><button type=\"submit\">Trimite</button></form>";
}

// /exercitiu/NAME: the statement, its examples as files and, for a student, the form.
Response statement(Visit& v, const Args& args) {
    const std::string& name = args[0];
    if (!may_see_exercise(v, name))
        return not_found(v);
    std::string body = statement_html(name) + examples_html(name);
    if (v.session.role == "student")
        body += submit_form(v, exercise_row(name));
    return page(v, name, body);
}

// /exercitiu/NAME/exemplu/K/FILE: a file of the statement's example K.
Response example_file(Visit& v, const Args& args) {
    const std::string &name = args[0], &file_name = args[2];
    if (!may_see_exercise(v, name))
        return not_found(v);
    const int64_t k = number(args[1]);
    const std::vector<fs::path> folders = example_folders(name);
    if (k < 1 || k > static_cast<int64_t>(folders.size()))
        return not_found(v);
    const std::vector<std::string> files = example_files(folders[k - 1]);
    if (std::find(files.begin(), files.end(), file_name) == files.end())
        return not_found(v);
    return download("text/plain; charset=utf-8", file_name,
                    read_file((folders[k - 1] / file_name).string()));
}

// A submission refused: the page says why and leads back to the exercise, where the student
// sends it again.
Response refused(const Visit& v, const std::string& exercise, int status, const std::string& title,
                 const std::string& message, int64_t retry_after = 0,
                 const std::string& after = "") {
    Response out = page(v, title,
                        "<h1>" + esc(title) + "</h1><p class=\"eroare\">" + esc(message) + "</p>" +
                            after + "<p><a href=\"/exercitiu/" + esc(exercise) +
                            "\">Înapoi la exercițiul " + esc(exercise) + "</a></p>",
                        status);
    if (retry_after > 0)
        out.headers.push_back({"Retry-After", std::to_string(retry_after)});
    return out;
}

// A solution as the form sent it: its source, its language and the file's name.
struct Upload {
    std::string source, language, filename;
};

Upload upload_of(const Request& r) {
    Upload u;
    const auto sent = r.files.find("fisier");
    u.source = sent != r.files.end() ? sent->second : "";
    u.language = key_of(kind_of_key(form_value(r, "limbaj")));
    if (!u.source.empty()) {
        // The file's extension decides, as at the command line, whatever its case.
        const std::string given = r.filenames.count("fisier") ? r.filenames.at("fisier") : "";
        // The name as the student's machine has it, without a folder (an old browser sends
        // C:\Users\...), so that the compiler's messages name their own file.
        const size_t slash = given.find_last_of("/\\");
        u.filename = given.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 100);
        if (kind_of(given) != Kind::program)
            u.language = key_of(kind_of(given));
        return u;
    }
    // A browser sends a text area's line breaks as CR LF, whatever the student typed.
    const std::string pasted = form_value(r, "sursa");
    for (size_t k = 0; k < pasted.size(); k++)
        if (pasted[k] != '\r' || k + 1 == pasted.size() || pasted[k + 1] != '\n')
            u.source += pasted[k];
    return u;
}

// Why the exercise takes no solution from this visitor now, if it does not.
std::optional<Response> exercise_refusal(const Visit& v, const std::string& name, int64_t now) {
    if (v.session.role != "student")
        return fail(v, 403, "Doar elevii trimit", "Doar un elev intrat în cont poate trimite.");
    if (!may_see_exercise(v, name)) {
        // Closed while the student was writing: say so, rather than that it does not exist.
        if (exercise_known(name))
            return fail(v, 403, "Exercițiu închis",
                        "Profesorul a închis exercițiul " + name +
                            ", așa că nu mai primește soluții. Soluția nu a fost primită; "
                            "păstreaz-o și întreabă-l pe profesor.");
        return not_found(v);
    }
    const ExerciseRow e = exercise_row(name);
    if (e.deadline && now > e.deadline)
        return refused(v, name, 403, "Termen trecut",
                       "Termenul exercițiului " + name + " a trecut (" + when(e.deadline) +
                           "). Soluția nu a fost primită.");
    return std::nullopt;
}

// Why the source cannot be taken, if it cannot: too large, empty, or not a text.
std::optional<Response> source_refusal(const Visit& v, const std::string& name,
                                       const std::string& source) {
    const int64_t kb = limit("upload_kb");
    if (static_cast<int64_t>(source.size()) > kb * 1024)
        return refused(v, name, 413, "Sursa e prea mare",
                       "Sursa are " + std::to_string((source.size() + 1023) / 1024) +
                           " KB; limita este " + std::to_string(kb) +
                           " KB. Soluția nu a fost primită.");
    if (trim(source).empty())
        return refused(v, name, 400, "Sursa lipsește",
                       "Alege un fișier sau lipește sursa în căsuță, apoi trimite din nou.");
    if (!is_source_text(source))
        return refused(v, name, 400, "Nu este un fișier sursă",
                       "Fișierul trimis nu este un fișier sursă: are octeți care nu apar într-un "
                       "text, ca un program compilat sau o imagine. Trimite fișierul cu sursa "
                       "programului. Soluția nu a fost primită.");
    return std::nullopt;
}

// The refused source in the form again, so that waiting does not lose it.
std::string form_again(const Visit& v, const std::string& name, const Upload& u) {
    std::string text = readable_text(u.source, nullptr);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); // a browser sends CR LF
    return "<p>Sursa ta este păstrată aici: trimite-o din nou după ce trece timpul.</p>" +
           submit_form(v, exercise_row(name), text, u.language);
}

// Inside the submission's transaction: past the student's submissions a minute, or the queue full.
std::optional<Response> rate_refusal(const Visit& v, const std::string& name, const Upload& u,
                                     int64_t now) {
    Query recent("SELECT COUNT(*), MIN(created) FROM submissions WHERE user_id = ? AND "
                 "created > ?");
    recent.bind(v.session.user_id).bind(now - 60);
    recent.step();
    if (recent.integer(0) >= limit("per_minute")) {
        const int64_t wait = std::max<int64_t>(1, recent.integer(1) + 60 - now);
        return refused(v, name, 429, "Prea multe trimiteri",
                       "Ai trimis " + counted(recent.integer(0), "o soluție", "soluții") +
                           " în ultimul minut; limita este " + std::to_string(limit("per_minute")) +
                           " pe minut. Încearcă din nou peste " +
                           counted(wait, "o secundă", "secunde") +
                           ". Soluția aceasta nu a fost primită.",
                       wait, form_again(v, name, u));
    }
    Query waiting("SELECT COUNT(*) FROM queue");
    waiting.step();
    if (waiting.integer(0) >= limit("queue_max"))
        return refused(v, name, 429, "Coada e plină",
                       "Așteaptă deja " + counted(waiting.integer(0), "o trimitere", "trimiteri") +
                           " la evaluare, cât permite limita cozii (" +
                           std::to_string(limit("queue_max")) +
                           "). Încearcă din nou peste un minut. Soluția aceasta nu a fost primită.",
                       60, form_again(v, name, u));
    return std::nullopt;
}

// A student's solution, checked, stored and queued; the page of the submission, or the refusal.
Response accept_solution(const Visit& v, const std::string& name) {
    const int64_t now = now_seconds();
    if (const std::optional<Response> refusal = exercise_refusal(v, name, now))
        return *refusal;
    const Upload u = upload_of(v.request);
    if (const std::optional<Response> refusal = source_refusal(v, name, u.source))
        return *refusal;
    Transaction t;
    if (const std::optional<Response> refusal = rate_refusal(v, name, u, now))
        return *refusal;
    Query insert("INSERT INTO submissions(user_id, exercise, language, source, created, filename) "
                 "VALUES(?, ?, ?, ?, ?, ?)");
    insert.bind(v.session.user_id)
        .bind(name)
        .bind(u.language)
        .bind_blob(u.source)
        .bind(now)
        .bind(valid_utf8(u.filename) ? u.filename : std::string())
        .run();
    const int64_t id = last_id();
    enqueue(id, 1);
    t.commit();
    wake_workers(v.judge.workers);
    return redirect(v, "/trimitere/" + std::to_string(id));
}

// /exercitiu/NAME/trimite: the solution, and the contest it counts in.
Response submit(Visit& v, const Args& args) {
    int64_t contest = 0;
    Response refusal;
    if (!contest_may_submit(v, args[0], contest, refusal))
        return refusal;
    Response stored = accept_solution(v, args[0]);
    contest_submitted(stored, contest);
    return stored;
}

// The Windows habits of a source, each with a link to its line, before the compiler's messages.
std::string habits_html(const std::string& source) {
    const std::vector<Habit> found = windows_habits(readable_text(source, nullptr));
    if (found.empty())
        return "";
    std::string items;
    for (const Habit& h : found) {
        const std::string n = std::to_string(h.line);
        items += "<li><a href=\"#L" + n + "\">linia " + n + "</a>: " + esc(h.text) + "</li>";
    }
    return "<div class=\"obiceiuri\"><h2>Obiceiuri de Windows</h2><p>Sursa folosește ce "
           "există doar pe Windows; aici nu merge. Ce să scrii în loc:</p><ul>" +
           items + "</ul></div>";
}

// A source plainly written in another language than the one it was sent as: which to choose.
std::string language_html(const std::string& source, const std::string& language) {
    const Kind sent = kind_of_key(language);
    const Kind other = other_language(readable_text(source, nullptr), sent);
    if (other == Kind::program)
        return "";
    const std::string name = language_name(other);
    return "<div class=\"obiceiuri\"><h2>Alt limbaj?</h2><p>Sursa pare scrisă în " + name +
           ", dar a fost trimisă ca " + language_name(sent) + ". Trimite-o din nou ca " + name +
           ": alege „" + name + "” din listă (un fișier încărcat are nevoie de extensia " +
           language_extension(other) + ").</p></div>";
}

// The submission of a path's part, when there is one that the visitor may see (their own, or any
// for the teacher); 0 when not.
int64_t visible_submission(const Visit& v, const std::string& part, std::string& exercise) {
    const int64_t id = number(part);
    int64_t owner = 0;
    if (!id || !submission_owner(id, owner, exercise) ||
        (v.session.role != "teacher" && owner != v.session.user_id))
        return 0;
    return id;
}

// /trimitere/ID/test/K/WHAT/NAME: a failing test's file.
Response failed_test_file(Visit& v, const Args& args) {
    std::string exercise, bytes;
    const int64_t id = visible_submission(v, args[0], exercise), k = number(args[1]);
    const std::string &what = args[2], &name = args[3];
    if (!id || !k || !test_file(id, k, what, name, bytes))
        return not_found(v);
    const std::string label = what == "intrare" ? "" : what + "-";
    return download("text/plain; charset=utf-8",
                    "test" + std::to_string(k) + "-" + label + fs::path(name).filename().string(),
                    bytes);
}

// /trimitere/ID/sursa: the source as it was sent.
Response source_file(Visit& v, const Args& args) {
    std::string exercise;
    const int64_t id = visible_submission(v, args[0], exercise);
    if (!id)
        return not_found(v);
    Query q("SELECT source, language FROM submissions WHERE id = ?");
    q.bind(id);
    q.step();
    return download("text/plain; charset=utf-8",
                    "trimiterea-" + std::to_string(id) + "." + q.text(1), q.text(0));
}

// /trimitere/ID.json: the submission's state, for the scripts of the tests and of the lab.
Response submission_json(Visit& v, const Args& args) {
    std::string exercise;
    const int64_t id = visible_submission(v, args[0], exercise);
    if (!id)
        return not_found(v);
    const State s = state_of(v, id);
    std::string out = "{\"id\":" + std::to_string(id) + ",\"exercitiu\":" + json(exercise) +
                      ",\"stare\":" + json(s.word) + ",\"pozitie\":" + std::to_string(s.position);
    if (s.word == "evaluare" && s.progress.total)
        out += ",\"teste\":" + std::to_string(s.progress.total) +
               ",\"gata\":" + std::to_string(s.progress.done) +
               ",\"primul_gresit\":" + std::to_string(s.progress.first_failed);
    if (s.word == "evaluat") {
        out += ",\"punctaj\":" + std::to_string(s.points) + ",\"verdicte\":[";
        Query q("SELECT t.verdict FROM result_tests t JOIN submissions s ON s.id = "
                "t.submission_id AND s.round = t.round WHERE t.submission_id = ? ORDER BY t.k");
        q.bind(id);
        for (bool first = true; q.step(); first = false)
            out += (first ? "" : ",") + json(q.text(0));
        out += "],\"compilata\":" + std::string(s.kind == "EC" ? "false" : "true");
    }
    Response r;
    r.type = "application/json";
    r.body = out + "}\n";
    return r;
}

// /trimitere/ID: the submission's report and its source; ?parte=1 the live part alone.
Response submission(Visit& v, const Args& args) {
    std::string exercise;
    const int64_t id = visible_submission(v, args[0], exercise);
    if (!id)
        return not_found(v);
    Response out;
    if (query_value(v.request, "parte") == "1") {
        out.body = submission_part(v, id);
        return out;
    }
    Query src("SELECT source, language, filename FROM submissions WHERE id = ?");
    src.bind(id);
    src.step();
    const std::string source = src.text(0), language = src.text(1), filename = src.text(2);
    src.done();
    const std::string body =
        "<h1>Trimiterea #" + std::to_string(id) + "</h1>" +
        (language == "c" || language == "cpp" ? habits_html(source) : std::string()) +
        language_html(source, language) + "<div data-viu=\"/trimitere/" + std::to_string(id) +
        "?parte=1\">" + submission_part(v, id) + "</div><h2>Sursa (" +
        language_name(kind_of_key(language)) +
        (filename.empty() ? std::string() : ", " + esc(filename)) + ")</h2>" +
        source_listing(source, "/trimitere/" + std::to_string(id) + "/sursa");
    out = page(v, "Trimiterea #" + std::to_string(id), body);
    // Without scripts, a page still waiting for its verdict reloads itself.
    const size_t head = out.body.find("</head>");
    if (state_of(v, id).word != "evaluat" && head != std::string::npos)
        out.body.insert(head, "<noscript><meta http-equiv=\"refresh\" content=\"2\"></noscript>\n");
    return out;
}

// /pagina/NAME: a page shared by every exercise, such as the common rules.
Response shared_page(Visit& v, const Args& args) {
    const std::string& name = args[0];
    const std::vector<std::string> pages = shared_pages();
    if (std::find(pages.begin(), pages.end(), name) == pages.end())
        return not_found(v);
    return page(v, name,
                "<div class=\"enunt\">" +
                    markdown(read_file((fs::path(examples_root()) / (name + ".md")).string())) +
                    "</div>");
}

// ---- the routes ----

Response front_page(Visit& v, const Args&) {
    if (v.session.role == "student")
        return redirect(v, "/elev");
    if (v.session.role == "teacher")
        return redirect(v, "/profesor");
    ensure_session(v);
    std::string body = login_form(v, "", "");
    if (v.request.cookies.count(HINT_COOKIE)) {
        body.insert(body.find("</h1>") + 5,
                    "<p class=\"mesaj\">Ai fost scos din judecător: profesorul ți-a dat un cod "
                    "nou sau pagina a stat prea mult nefolosită. Intră din nou cu numele tău și "
                    "cu codul (cel nou, dacă ai primit altul).</p>");
        forget_hint(v);
    }
    return page(v, "Intrare", body);
}

Response teacher_login_page(Visit& v, const Args&) {
    ensure_session(v);
    return page(v, "Intrarea profesorului", teacher_login_form(v, ""));
}

Response log_out(Visit& v, const Args&) {
    end_session(v.session.id);
    v.session = Session();
    v.set_cookie = std::string(COOKIE) + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0";
    forget_hint(v);
    return redirect(v, "/");
}

Response missing(Visit& v, const Args&) {
    return not_found(v);
}

Response rules(Visit& v, const Args&) {
    return redirect(v, "/pagina/" + fs::path(common_rules()).stem().string());
}

// Every page, by its method and path: the first route that fits a request is its page.
const Route ROUTES[] = {
    {"", "/", Role::anyone, front_page},
    {"POST", "/intrare", Role::anyone, student_login},
    {"POST", "/profesor/intrare", Role::teachers_door, teacher_login},
    {"GET", "/profesor/intrare", Role::teachers_door, teacher_login_page},
    {"", "/initializare", Role::teachers_door, setup},
    {"POST", "/iesire", Role::anyone, log_out},

    {"", "/elev", Role::student, student_start},
    {"", "/exercitiu/{}", Role::logged_in, statement},
    {"POST", "/exercitiu/{}/trimite", Role::logged_in, submit},
    {"", "/exercitiu/{}/exemplu/{}/{}", Role::logged_in, example_file},
    {"", "/trimitere/{}.json", Role::logged_in, submission_json},
    {"", "/trimitere/{}", Role::logged_in, submission},
    {"", "/trimitere/{}/test/{}/{}/*", Role::logged_in, failed_test_file},
    {"", "/trimitere/{}/sursa", Role::logged_in, source_file},
    {"", "/reguli.md", Role::logged_in, rules},
    {"", "/pagina/{}", Role::logged_in, shared_page},
    {"", "/concurs", Role::logged_in, contests},
    {"", "/concurs/", Role::logged_in, contests},
    {"", "/concurs/{}", Role::logged_in, contest},
    {"", "/concurs/{}/", Role::logged_in, contest},
    {"", "/concurs/{}/clasament", Role::logged_in, contest_ranking},
    {"", "/concurs/{}/clasament.csv", Role::logged_in, contest_ranking_csv},

    {"", "/profesor", Role::teacher, teacher_class},
    {"", "/profesor/", Role::teacher, teacher_class},
    {"", "/profesor/tabel.csv", Role::teacher, teacher_class_csv},
    {"GET", "/profesor/elevi", Role::teacher, teacher_students},
    {"POST", "/profesor/elevi", Role::teacher, teacher_add_students},
    {"POST", "/profesor/coduri.csv", Role::teacher, teacher_codes_csv},
    {"POST", "/profesor/elevi/{}/cod", Role::teacher, teacher_new_code},
    {"", "/profesor/exercitii", Role::teacher, teacher_exercises},
    {"POST", "/profesor/exercitii/{}", Role::teacher, teacher_change_exercise},
    {"", "/profesor/probleme", Role::teacher, teacher_problems},
    {"", "/profesor/probleme/*", Role::teacher, teacher_problems},
    {"", "/profesor/trimiteri", Role::teacher, teacher_submissions},
    {"GET", "/profesor/setari", Role::teacher, teacher_settings},
    {"POST", "/profesor/setari", Role::teacher, teacher_save_settings},
    {"GET", "/profesor/concursuri", Role::teacher, teacher_contests},
    {"POST", "/profesor/concursuri", Role::teacher, teacher_new_contest},
    {"GET", "/profesor/concursuri/{}", Role::teacher, teacher_contest},
    {"POST", "/profesor/concursuri/{}", Role::teacher, teacher_change_contest},
    {"", "/profesor/asemanari", Role::teacher, teacher_alike},
    {"", "/profesor/asemanari/pereche", Role::teacher, teacher_alike_pair},
    // Any other of the teacher's paths: refused from another machine or to a student, as the
    // teacher's pages are, and missing for the teacher.
    {"", "/profesor/*", Role::teacher, missing},
};

// Whether `path` fits `pattern`, the parts it takes appended to `args`.
bool fits(const std::string& pattern, const std::string& path, Args& args) {
    size_t p = 0, at = 0;
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            args.push_back(path.substr(at));
            return true;
        }
        if (pattern.compare(p, 2, "{}") == 0) {
            // The part ends where the path's part does, less the pattern's text after "{}".
            p += 2;
            const size_t tail = std::min(pattern.find('/', p), pattern.size()) - p;
            const size_t end = std::min(path.find('/', at), path.size());
            if (end - at <= tail || path.compare(end - tail, tail, pattern, p, tail) != 0)
                return false;
            args.push_back(path.substr(at, end - tail - at));
            at = end - tail;
        } else if (at < path.size() && path[at] == pattern[p]) {
            p++, at++;
        } else {
            return false;
        }
    }
    return at == path.size();
}

bool method_fits(const char* method, const std::string& asked) {
    return !*method || asked == method || (asked == "HEAD" && std::string(method) == "GET");
}

// The refusals of a request before its route: a method the judge does not take, and a form
// that cannot be read or that does not carry its session's token.
std::optional<Response> request_refusal(const Visit& v) {
    const Request& r = v.request;
    if (r.method != "GET" && r.method != "HEAD" && r.method != "POST")
        return fail(v, 405, "Metodă nepermisă", "Judecătorul primește doar GET și POST.");
    if (r.method == "POST" && r.malformed)
        return fail(v, 400, "Formular stricat",
                    "Formularul trimis nu a putut fi citit. Reîncărcați pagina și încercați "
                    "din nou.");
    if (r.method == "POST" &&
        (v.session.id.empty() || !same_token(form_value(r, "csrf"), v.session.csrf)))
        return fail(v, 403, "Formular expirat",
                    "Formularul nu poartă semnătura sesiunii tale (a expirat, sau vine din "
                    "altă parte). Reîncărcați pagina și încercați din nou.");
    return std::nullopt;
}

// A route's refusals: the teacher's pages from another machine, unless the judge was started
// with --profesor-din-retea; a page of the logged in for a visitor; the teacher's for a student.
std::optional<Response> role_refusal(const Visit& v, Role role) {
    const bool teachers = role == Role::teacher || role == Role::teachers_door;
    if (teachers && !v.judge.options.teacher_from_network && !from_this_machine(v.request.address))
        return fail(v, 403, "Doar de pe calculatorul judecătorului",
                    "Paginile profesorului se deschid doar pe calculatorul pe care rulează "
                    "judecătorul, la adresa 127.0.0.1. Ca să se deschidă și din rețea, "
                    "judecătorul se pornește cu --profesor-din-retea.");
    if (role != Role::anyone && role != Role::teachers_door && v.session.role.empty())
        return redirect(v, "/");
    if (role == Role::teacher && v.session.role != "teacher")
        return fail(v, 403, "Doar profesorul", "Pagina aceasta este doar a profesorului.");
    return std::nullopt;
}

// The page of a request: the first route that fits it and whose role is the visitor's (a
// student's page, for another, is as missing); a visitor not logged in goes to the login.
Response route(Visit& v) {
    if (const std::optional<Response> refused = request_refusal(v))
        return *refused;
    Args args;
    for (const Route& route : ROUTES) {
        args.clear();
        if (!method_fits(route.method, v.request.method) ||
            !fits(route.pattern, v.request.path, args))
            continue;
        if (const std::optional<Response> refused = role_refusal(v, route.role))
            return *refused;
        if (route.role == Role::student && v.session.role != "student")
            continue;
        return route.page(v, args);
    }
    return v.session.role.empty() ? redirect(v, "/") : not_found(v);
}

Response static_file(const std::string& path) {
    Response out;
    if (path == "/static/x.js") {
        out.type = "text/javascript; charset=utf-8";
        out.body = SCRIPT;
    } else if (path == "/static/stil.css") {
        out.type = "text/css; charset=utf-8";
        out.body = STYLE;
    } else {
        // Only the status matters to handle, which answers with a page from bare instead of this
        // text.
        out.status = 404;
        out.type = "text/plain; charset=utf-8";
        out.body = "404\n";
    }
    return out;
}

// A page without a session, for what goes wrong before or outside the pages.
Response bare(int status, const std::string& title, const std::string& message,
              int64_t retry_after) {
    // Uses neither a Visit nor a query, so it can still answer when the database is what failed.
    // It calls secure itself, because handle returns its result directly.
    Response out;
    out.status = status;
    out.body = "<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
               esc(title) +
               "</title>\n<link rel=\"stylesheet\" href=\"/static/stil.css\">\n</head>\n<body>\n"
               "<main>\n<h1>" +
               esc(title) + "</h1>\n<p class=\"eroare\">" + esc(message) +
               "</p>\n<p><a href=\"/\">Înapoi la început</a></p>\n</main>\n</body>\n</html>\n";
    if (retry_after > 0)
        out.headers.push_back({"Retry-After", std::to_string(retry_after)});
    secure(out);
    return out;
}

} // namespace

int64_t limit(const char* key) {
    for (const Limit& l : LIMITS)
        if (std::string(l.key) == key)
            return std::min(l.high, std::max(l.low, setting_number(key, l.fallback)));
    return 0;
}

void refresh_upload_limit(Judge& judge) {
    judge.upload_kb = limit("upload_kb");
}

std::string csrf_field(const Visit& v) {
    // Every form sent by POST must contain this field, since route refuses a POST whose token
    // differs from the session's.
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + esc(v.session.csrf) + "\">";
}

Response page(const Visit& v, const std::string& title, const std::string& body, int status) {
    Response out;
    out.status = status;
    out.body = layout(v, title, body);
    return out;
}

Response fail(const Visit& v, int status, const std::string& title, const std::string& message,
              int64_t retry_after) {
    Response out = page(v, title,
                        "<h1>" + esc(title) + "</h1><p class=\"eroare\">" + esc(message) +
                            "</p><p><a href=\"/\">Înapoi la început</a></p>",
                        status);
    // retry_after is in seconds, and 0 or less sends no header. The page does not show it, so
    // callers write the wait into the message as well.
    if (retry_after > 0)
        out.headers.push_back({"Retry-After", std::to_string(retry_after)});
    return out;
}

Response redirect(const Visit&, const std::string& location) {
    Response out;
    // With 303 the browser fetches the new address by GET, so reloading the page that follows a
    // form does not send the form again.
    out.status = 303;
    out.headers.push_back({"Location", location});
    out.body = "<!DOCTYPE html>\n<p><a href=\"" + esc(location) + "\">Mai departe</a></p>\n";
    return out;
}

Response not_found(const Visit& v) {
    return fail(v, 404, "Nu există", "Pagina cerută nu există sau nu este a ta.");
}

Response download(const std::string& type, const std::string& name, const std::string& bytes) {
    Response out;
    out.type = type;
    out.body = bytes;
    out.headers.push_back({"Content-Disposition", "attachment; filename=\"" + name + "\""});
    return out;
}

int64_t number(const std::string& text) {
    // Any number of up to 18 digits fits in int64_t, so stoll cannot overflow. 0 stands for bad
    // input, so a sign, a space or "0" itself all read as no number; callers use it only for
    // values that start at 1.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(text);
}

std::string statement_title(const std::string& name) {
    std::ifstream in(fs::path(exercise_folder_of(name)) / "enunt.md");
    std::string line;
    std::getline(in, line);
    if (starts_with(line, "# "))
        line = line.substr(2);
    const size_t dash = line.find("— ");
    return dash == std::string::npos ? line : line.substr(dash + 4);
}

bool exercise_known(const std::string& name) {
    const std::vector<std::string> names = exercise_list();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool submission_owner(int64_t id, int64_t& user, std::string& exercise) {
    Query q("SELECT user_id, exercise FROM submissions WHERE id = ?");
    q.bind(id);
    // When there is no such submission, user and exercise keep what the caller had in them.
    if (!q.step())
        return false;
    user = q.integer(0);
    exercise = q.text(1);
    return true;
}

namespace {

// A submission waiting while another of its student's is graded: which one it waits for.
std::string waiting_for_own(int64_t id) {
    const int64_t before = graded_before(id);
    if (!before)
        return "";
    const std::string n = std::to_string(before);
    return "<p class=\"mic\">Întâi se termină evaluarea trimiterii <a href=\"/trimitere/" + n +
           "\">#" + n +
           "</a>: trimiterile unui elev se evaluează una câte una, ca să nu aștepte "
           "colegii.</p>";
}

// A grading in flight: how many of its tests have run, and its first failing test once known.
std::string progress_part(const Visit& v, int64_t id) {
    Progress p;
    if (!progress_of(v.judge.workers.progress, id, p) || p.total == 0)
        return "<p class=\"mesaj\">Se evaluează acum. Pagina se actualizează singură.</p>";
    std::string out = "<p class=\"mesaj\" id=\"progres\">Acum " + progress_words(p) +
                      ". Pagina se actualizează singură.</p><progress max=\"" +
                      std::to_string(p.total) + "\" value=\"" + std::to_string(p.done) +
                      "\"></progress>";
    if (p.first_failed)
        out += "<div class=\"primul\"><h2>Primul test greșit</h2><p>Testul " +
               std::to_string(p.first_failed) + " (" + esc(p.first_what) + "): <b>" +
               esc(p.first_verdict) + "</b></p></div>";
    return out;
}

// A test's CPU time and memory, each with its limit when it has one: "0.12 s / 1.00 s".
std::string time_and_memory(double seconds, double limit_seconds, int64_t kb, int64_t limit_kb) {
    char cell[96];
    std::snprintf(cell, sizeof cell, "%.2f s", seconds);
    std::string time = cell, memory;
    if (limit_seconds > 0) {
        std::snprintf(cell, sizeof cell, " / %.2f s", limit_seconds);
        time += cell;
    }
    std::snprintf(cell, sizeof cell, "%.1f MB", static_cast<double>(kb) / 1024);
    memory = cell;
    if (limit_kb > 0) {
        std::snprintf(cell, sizeof cell, " / %.0f MB", static_cast<double>(limit_kb) / 1024);
        memory += cell;
    }
    return "<td class=\"numar\">" + time + "</td><td class=\"numar\">" + memory + "</td>";
}

// The tests of a graded round: the first failing one, then a row of the table each, then the
// failing ones with their files.
// What a child may look for after a verdict of time or memory, which says nothing of its cause.
std::string verdict_hint(const std::string& kind) {
    if (kind == "LT")
        return "<p class=\"mic\">Programul a lucrat mai mult decât limita de timp: poate are o "
               "buclă care nu se mai termină (de pildă una care tot citește după ce datele s-au "
               "terminat), sau e prea încet pentru datele mari ale testului.</p>";
    if (kind == "LM")
        return "<p class=\"mic\">Programul a cerut mai multă memorie decât limita: poate un "
               "tablou prea mare sau o recursie care nu se mai oprește.</p>";
    return "";
}

std::string tests_html(int64_t id, int64_t round) {
    Query t("SELECT k, what, kind, verdict, seconds, peak_kb, limit_seconds, limit_kb, detail "
            "FROM result_tests WHERE submission_id = ? AND round = ? ORDER BY k");
    t.bind(id).bind(round);
    std::string rows, first, out;
    while (t.step()) {
        const std::string k = std::to_string(t.integer(0));
        const bool failed = t.text(2) != "OK";
        const std::string verdict = esc(with_diacritics(t.text(3)));
        rows += "<tr><td class=\"numar\">" + k + "</td><td>" +
                esc(description_with_diacritics(t.text(1))) + "</td><td class=\"k-" +
                esc(t.text(2)) + "\">" +
                (failed ? "<a href=\"#test" + k + "\">" + verdict + "</a>" : verdict) + "</td>" +
                time_and_memory(t.real(4), t.real(6), t.integer(5), t.integer(7)) + "</tr>";
        if (failed && first.empty())
            first = "<p>Testul " + k + " (" + esc(description_with_diacritics(t.text(1))) +
                    "): <b>" + verdict + "</b> (<a href=\"#test" + k +
                    "\">mai jos</a>, cu fișierele lui)</p>" + verdict_hint(t.text(2)) +
                    detail_html(t.text(8));
    }
    if (!first.empty())
        out += "<div class=\"primul\"><h2>Primul test greșit</h2>" + first + "</div>";
    const std::string details = failed_tests_html(id, round);
    return out +
           "<h2>Testele</h2><table class=\"teste\"><tr><th>test</th><th>ce este</th><th>"
           "verdict</th><th>timp de procesor</th><th>memorie</th></tr>" +
           rows + "</table>" + (details.empty() ? "" : "<h2>Testele greșite</h2>" + details);
}

// Why a round that passed tests scored 0: each test it passed had a blank answer. Any other test
// passed scores at least a point among up to 100 tests: only that rule gives 0 there.
std::string blank_answers_html(int64_t id, int64_t round, int64_t points) {
    if (points != 0)
        return "";
    Query c("SELECT COUNT(*), COALESCE(SUM(kind = 'OK'), 0) FROM result_tests "
            "WHERE submission_id = ? AND round = ?");
    c.bind(id).bind(round);
    if (!c.step())
        return "";
    const int64_t tests = c.integer(0), passed = c.integer(1);
    if (passed == 0 || 100 * passed < tests)
        return "";
    return std::string("<p class=\"mesaj\">") +
           (passed == 1 ? "Testul trecut are" : "Testele trecute au") +
           " răspunsul gol, pe care îl dă și un program care nu scrie nimic: se punctează când "
           "soluția trece și un test cu răspuns.</p>";
}

// A graded round: its points, then why it could not be graded, the compiler's messages, or
// its tests.
std::string result_html(int64_t id, int64_t round, const std::string& file_name) {
    Query r("SELECT points, compiled, compiler_output, error, seed, isolated, graded FROM results "
            "WHERE submission_id = ? AND round = ?");
    r.bind(id).bind(round);
    if (!r.step())
        return "";
    const std::string out =
        "<p class=\"" + std::string(r.integer(0) == 100 ? "bun" : "mesaj") +
        "\" data-gata>Punctaj: <b id=\"punctaj\">" + std::to_string(r.integer(0)) +
        "</b> din 100 <span class=\"mic\">(evaluată la " + esc(when(r.integer(6))) + ", sămânța " +
        std::to_string(r.integer(4)) + (r.integer(5) ? "" : ", fără izolare") + ")</span></p>";
    if (!r.text(3).empty())
        return out + "<p class=\"eroare\">Evaluarea nu s-a putut face: " + esc(r.text(3)) + "</p>";
    if (!r.integer(1))
        return out + "<h2>Eroare de compilare</h2><pre class=\"compilator\">" +
               compiler_html(r.text(2), file_name) + "</pre>";
    return out + blank_answers_html(id, round, r.integer(0)) + tests_html(id, round);
}

} // namespace

std::string submission_part(const Visit& v, int64_t id) {
    const bool teacher = v.session.role == "teacher";
    Query q("SELECT s.exercise, s.created, s.round, u.name, s.filename FROM submissions s JOIN "
            "users u ON u.id = s.user_id WHERE s.id = ?");
    q.bind(id);
    if (!q.step())
        return "";
    const std::string exercise = q.text(0), file_name = q.text(4);
    const int64_t round = q.integer(2);
    const std::string out = "<p>Exercițiul <a href=\"/exercitiu/" + esc(exercise) + "\">" +
                            esc(exercise) + "</a>, trimisă la " + esc(when(q.integer(1))) +
                            (teacher ? " de " + esc(q.text(3)) : std::string()) + ".</p>";
    const State s = state_of(v, id);
    if (s.word == "coada")
        return out + "<p class=\"mesaj\">În coadă, pe locul " + std::to_string(s.position) +
               ". Pagina se actualizează singură.</p>" + waiting_for_own(id);
    if (s.word == "evaluare")
        return out + progress_part(v, id);
    return out + result_html(id, round, file_name);
}

Response handle(Judge& judge, const Request& r) {
    if (r.path.compare(0, 8, "/static/") == 0) {
        Response out = static_file(r.path);
        if (out.status == 404)
            return bare(404, "Nu există", "Fișierul cerut nu există.", 0);
        secure(out);
        out.headers.back() = {"Cache-Control", "max-age=300"};
        return out;
    }
    Response out;
    try {
        Visit v{judge, r, {}, "", ""};
        const auto c = r.cookies.find(COOKIE);
        if (c != r.cookies.end())
            find_session(c->second, v.session);
        out = route(v);
        if (!v.set_cookie.empty())
            out.headers.push_back({"Set-Cookie", v.set_cookie});
        if (!v.set_hint.empty())
            out.headers.push_back({"Set-Cookie", v.set_hint});
    } catch (const DbError& e) {
        std::fprintf(stderr, "judecator: %s %s: %s\n", r.method.c_str(), r.path.c_str(), e.what());
        return e.cannot_write()
                   ? bare(503, "Judecătorul nu poate salva acum",
                          "Baza de date nu poate fi scrisă acum (discul e plin sau e "
                          "ocupată). Nimic din această cerere nu a fost salvat; încercați "
                          "din nou peste un minut.",
                          60)
                   : bare(500, "Eroare a judecătorului",
                          "Cererea nu a putut fi făcută. Nimic din ea nu a fost salvat.", 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "judecator: %s %s: %s\n", r.method.c_str(), r.path.c_str(), e.what());
        return bare(500, "Eroare a judecătorului",
                    "Cererea nu a putut fi făcută. Nimic din ea nu a fost salvat.", 0);
    }
    secure(out);
    return out;
}

Response too_large(const Judge& judge) {
    return bare(413, "Cererea e prea mare",
                "Ce ai trimis depășește limita de " + std::to_string(judge.upload_kb.load()) +
                    " KB a unei surse. Nimic nu a fost salvat; trimite un fișier mai mic.",
                0);
}

size_t body_limit(const Judge& judge, const std::string& path) {
    // A teacher's problem, a zip of its tests, is the one larger upload.
    if (path == "/profesor/probleme")
        return PROBLEM_UPLOAD_BYTES;
    return static_cast<size_t>(judge.upload_kb.load()) * 1024 * 2 + 64 * 1024;
}

} // namespace judecator
