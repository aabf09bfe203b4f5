// Contests and their ranking. A contest's problems are named as the judge names its exercises,
// so that any problem the judge knows may be one. A student's submission counts in a contest
// when it was sent while the contest ran for them; the ranking is made from those alone.
#include "concurs.h"

#include "baza.h"
#include "csv.h"
#include "html.h"
#include "notare_web.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

namespace judecator {

using notare::trim;

namespace fs = std::filesystem;

namespace {

// One contest as its row in the contests table holds it, with the names of its problems added from
// contest_problems. `id` stays 0 until store() has inserted the row, which is how store() tells a
// new contest from a changed one. Moments are in seconds on the same clock as now_seconds(), so
// they are compared and subtracted directly.
struct Contest {
    int64_t id = 0;
    std::string name;
    int64_t starts = 0, ends = 0;
    int64_t each = 0;   // seconds each student has from first opening it; 0: one window for all
    int64_t freeze = 0; // the last seconds before the end whose submissions students see after it
    bool hidden = false, practice = false;
    std::vector<std::string> problems;
};

// Where a contest is for a student: "inainte" (not started), "de_inceput" (theirs to open, D
// minutes from then), "in_curs", "incheiat"; and their window.
struct Window {
    // These words are compared as text in the functions below, so a phase renamed in window_of
    // must be renamed in each comparison too.
    std::string phase;
    // `to` is exclusive: at the very second `to` the phase is already "incheiat".
    int64_t from = 0, to = 0;
};

// The order by k is part of the result: a problem's place in this list is its column in the
// ranking and its index in Row::best, Row::kinds and Row::sent.
std::vector<std::string> problems_of(int64_t id) {
    std::vector<std::string> list;
    Query q("SELECT problem FROM contest_problems WHERE contest_id = ? ORDER BY k");
    q.bind(id);
    while (q.step())
        list.push_back(q.text(0));
    return list;
}

// Reads columns by position, so the SELECT lists of all_contests and find_contest must keep the
// same order. The problems are not in this row; both callers add them with problems_of.
Contest read_contest(Query& q) {
    Contest c;
    c.id = q.integer(0);
    c.name = q.text(1);
    c.starts = q.integer(2);
    c.ends = q.integer(3);
    c.each = q.integer(4);
    c.freeze = q.integer(5);
    c.hidden = q.integer(6) != 0;
    c.practice = q.integer(7) != 0;
    return c;
}

std::vector<Contest> all_contests() {
    std::vector<Contest> list;
    {
        // The block ends this query before problems_of starts its own for each contest. Newest
        // start first is also the order in which the functions that stop at the first matching
        // contest look through them.
        Query q("SELECT id, name, starts, ends, each_seconds, freeze_seconds, ranking_hidden, "
                "practice FROM contests ORDER BY starts DESC, id DESC");
        while (q.step())
            list.push_back(read_contest(q));
    }
    for (Contest& c : list)
        c.problems = problems_of(c.id);
    return list;
}

bool find_contest(int64_t id, Contest& c) {
    {
        Query q("SELECT id, name, starts, ends, each_seconds, freeze_seconds, ranking_hidden, "
                "practice FROM contests WHERE id = ?");
        q.bind(id);
        if (!q.step())
            return false;
        c = read_contest(q);
        // The row is read but the statement has not reached its end. Left open it would hold the
        // read snapshot, and a write that follows on this connection, such as
        // teacher_change_contest's store(), would fail.
        q.done();
    }
    c.problems = problems_of(id);
    return true;
}

// When a student first opened a contest of their own minutes; 0 when not yet.
int64_t opened_at(int64_t contest, int64_t user) {
    Query q("SELECT opened FROM contest_openings WHERE contest_id = ? AND user_id = ?");
    q.bind(contest).bind(user);
    return q.step() ? q.integer(0) : 0;
}

// Places `now` in a contest for one user. Nothing about the phase is stored: it is worked out at
// each call from the contest's times and, when each student has their own minutes, from their
// opening. A `user` of 0 asks for the class's shared window, which is how the teacher's view skips
// "de_inceput".
Window window_of(const Contest& c, int64_t user, int64_t now) {
    Window w{"", c.starts, c.ends};
    // The table of openings is read only when it matters: for a contest with one window for all,
    // or for user 0, the times in the contest are enough.
    const int64_t opened = c.each && user ? opened_at(c.id, user) : 0;
    if (opened) {
        w.from = opened;
        // A student's own time never runs past the contest's end. With 60 minutes each and an end
        // at 12:00, opening at 10:30 gives until 11:30, but opening at 11:20 gives only until
        // 12:00.
        w.to = std::min(opened + c.each, c.ends);
        w.phase = now < w.to ? "in_curs" : "incheiat";
        return w;
    }
    // Reached when there is no opening of the student's own. A student who never opened a contest
    // with minutes of their own goes straight from "de_inceput" to "incheiat" at its end.
    if (now < c.starts)
        w.phase = "inainte";
    else if (now >= c.ends)
        w.phase = "incheiat";
    else
        w.phase = c.each && user ? "de_inceput" : "in_curs";
    return w;
}

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A moment as a clock shows it: "12:40" today, else with its date.
std::string clock_of(int64_t at) {
    const time_t t = static_cast<time_t>(at), today = static_cast<time_t>(now_seconds());
    struct tm a {
    }, b{};
    char text[32] = "";
    if (!localtime_r(&t, &a) || !localtime_r(&today, &b))
        return when(at);
    // The day of the year alone would take the same day of another year for today, so the year is
    // compared as well. Both are in the server's local time.
    if (a.tm_year != b.tm_year || a.tm_yday != b.tm_yday)
        return when(at);
    std::strftime(text, sizeof text, "%H:%M", &a);
    return text;
}

// A length of time in words: "45 s", "3 min 05 s", "1 h 02 min".
std::string span(int64_t seconds) {
    char text[48];
    // A moment that has just passed gives "0 s" instead of a negative length.
    seconds = std::max<int64_t>(0, seconds);
    // 59 gives "59 s", 60 gives "1 min 00 s" and 3725 gives "1 h 02 min", its last 5 seconds
    // dropped. Hours are not turned into days: 90000 gives "25 h 00 min".
    if (seconds < 60)
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(seconds));
    else if (seconds < 3600)
        std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld h %02lld min",
                      static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds % 3600 / 60));
    return text;
}

// Elapsed time as the ranking writes it: "0:12:05".
std::string elapsed(int64_t seconds) {
    char text[32];
    // Hours are not padded and may pass 24: 3725 gives "1:02:05" and 90000 gives "25:00:00". The
    // callers ask only for rows with a total above 0, whose `reached` count_submission has set to
    // 0 or more.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// A number of minutes, or of seconds when it is not whole minutes.
std::string minutes_text(int64_t seconds) {
    // 60 gives "1 minut", 2700 gives "45 minute", and 90 gives "90 secunde", so that no part of
    // the length is lost by rounding.
    if (seconds % 60 == 0)
        return std::to_string(seconds / 60) + (seconds == 60 ? " minut" : " minute");
    return std::to_string(seconds) + " secunde";
}

// ---- the ranking ----

struct Row {
    // `best`, `kinds` and `sent` run in step with Contest::problems and have its length;
    // empty_rows sizes them and count_submission indexes them without a check.
    int64_t user = 0;
    std::string name;
    std::vector<int64_t> best; // per problem; -1: nothing graded
    std::vector<std::string> kinds;
    std::vector<int64_t> sent; // per problem, submissions counted
    // The sum of `best` over the problems, with -1 counted as 0; count_submission keeps it up to
    // date.
    int64_t total = 0;
    // Has a meaning only when `total` is above 0: a score of 0 does not set it, and place_rows and
    // the pages look at the total first.
    int64_t reached = -1; // seconds from the student's start to the submission that made it
    int place = 0;
};

// Every student, in the order of their names, with nothing counted yet; `at` gives a student's
// row by their id.
std::vector<Row> empty_rows(const Contest& c, std::map<int64_t, size_t>& at) {
    std::vector<Row> rows;
    // The order by name shows in the final ranking: place_rows sorts stably, so students with
    // equal results stay in this order.
    Query q("SELECT id, name FROM users WHERE role = 'student' ORDER BY name");
    while (q.step()) {
        // The index is taken before the row is added, so it is the place the row is about to get.
        // Indexes stay good only until place_rows moves the rows.
        at[q.integer(0)] = rows.size();
        Row r;
        r.user = q.integer(0);
        r.name = q.text(1);
        // -1 and not 0, so that a graded submission of 0 points still counts as better than
        // nothing and shows as 0 in the table instead of an empty cell.
        r.best.assign(c.problems.size(), -1);
        r.kinds.assign(c.problems.size(), "");
        r.sent.assign(c.problems.size(), 0);
        rows.push_back(r);
    }
    return rows;
}

// When each student opened a contest that gives each of them their own time.
std::map<int64_t, int64_t> openings(const Contest& c) {
    std::map<int64_t, int64_t> from;
    if (!c.each)
        return from;
    Query q("SELECT user_id, opened FROM contest_openings WHERE contest_id = ?");
    q.bind(c.id);
    while (q.step())
        from[q.integer(0)] = q.integer(1);
    return from;
}

// A submission for problem k, sent `at_second` into the student's contest, counted in their row:
// a better score raises the total and moves the time it was reached to it.
void count_submission(Row& r, size_t k, bool graded, int64_t points, const std::string& kind,
                      int64_t at_second) {
    // Counted before the test below, so that a submission still waiting for its grade leaves a
    // trace: ranking_row shows it as "…" while nothing else of that problem is graded.
    r.sent[k]++;
    // Needs the submissions in the order they were sent. An equal score sent later changes
    // nothing, so the student keeps the earlier time.
    if (!graded || points <= r.best[k])
        return;
    // Adds only the gain. With a best of 40, a submission of 70 adds 30; with a best of -1, one of
    // 70 adds 70 and not 71, because the -1 is taken as 0.
    r.total += points - std::max<int64_t>(0, r.best[k]);
    r.best[k] = points;
    r.kinds[k] = kind;
    // A first score of 0 leaves the total as it was, so it must not move the time either. A
    // submission sent before the start counted for the student, as when the start was moved later,
    // gets 0 and not a negative time.
    if (points > 0)
        r.reached = std::max<int64_t>(0, at_second);
}

// The rows by total, then by the time it was reached; equal rows share their place.
void place_rows(std::vector<Row>& rows) {
    // Two rows with a total of 0 compare as equal whatever `reached` holds, so they keep the order
    // by name. The sort must be stable for that.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.total != b.total)
            return a.total > b.total;
        return a.total > 0 && a.reached != b.reached && a.reached < b.reached;
    });
    for (size_t k = 0; k < rows.size(); k++) {
        // Equal rows take the place of the first of them, and the next row takes its own position.
        // Totals and times 200 at 50 s, 150 at 300 s, 150 at 300 s, 100 at 80 s get places 1, 2,
        // 2, 4.
        const bool tied = k > 0 && rows[k].total == rows[k - 1].total &&
                          (rows[k].total == 0 || rows[k].reached == rows[k - 1].reached);
        rows[k].place = tied ? rows[k - 1].place : static_cast<int>(k + 1);
    }
}

// The ranking of the submissions sent before `cutoff` (0: all).
std::vector<Row> ranking(const Contest& c, int64_t cutoff) {
    // The ranking is computed anew at each call: every student starts with an empty row, the
    // submissions are replayed in the order they were sent, and the rows are sorted last, once
    // `at` is no longer needed.
    std::map<int64_t, size_t> at;
    std::vector<Row> rows = empty_rows(c, at);
    std::map<int64_t, int64_t> from = openings(c);
    // The LEFT JOIN keeps submissions with no result, and matches only the result of the current
    // round, so one sent to be graded again counts as ungraded until its new result is stored. The
    // order by time, then id, is what count_submission relies on.
    Query q("SELECT s.user_id, s.exercise, s.created, r.points, r.first_kind FROM submissions s "
            "LEFT JOIN results r ON r.submission_id = s.id AND r.round = s.round "
            "WHERE s.contest_id = ? AND (? = 0 OR s.created < ?) ORDER BY s.created, s.id");
    // The cutoff is bound twice, once for each of its marks: the first lets 0 mean no limit, the
    // second is the limit itself.
    q.bind(c.id).bind(cutoff).bind(cutoff);
    while (q.step()) {
        const auto found = at.find(q.integer(0));
        const auto problem = std::find(c.problems.begin(), c.problems.end(), q.text(1));
        // Skips a submission whose sender has no row, since only users with the role of student
        // do, and one for a problem that was taken out of the contest after it was sent.
        if (found == at.end() || problem == c.problems.end())
            continue;
        Row& r = rows[found->second];
        // Time is measured from the student's own opening when they have one. Two students who
        // each reach their total 20 minutes after opening are equal, though one opened an hour
        // later. Without an opening, the contest's start is used.
        const int64_t start = c.each ? (from.count(r.user) ? from[r.user] : c.starts) : c.starts;
        count_submission(r, static_cast<size_t>(problem - c.problems.begin()), !q.null(3),
                         q.null(3) ? 0 : q.integer(3), q.null(3) ? "" : q.text(4),
                         q.integer(2) - start);
    }
    place_rows(rows);
    return rows;
}

// Whether students see the ranking frozen now, and from when.
bool frozen(const Contest& c, int64_t now) {
    // With the end at 12:00 and a freeze of 1800 seconds, true from 11:30 up to but not including
    // 12:00. At the end it turns false by itself, so the full ranking appears with nothing to
    // switch.
    return c.freeze > 0 && now >= c.ends - c.freeze && now < c.ends;
}

// What a frozen ranking's page says above it: to a student, when they will see the rest; to the
// teacher, that theirs is the true one.
std::string freeze_note(const Contest& c, bool teacher) {
    if (!teacher)
        return "<p class=\"mesaj inghetat\">Clasamentul e înghețat de la " +
               esc(clock_of(c.ends - c.freeze)) +
               ": trimiterile de după se văd aici la sfârșitul concursului, la " +
               esc(clock_of(c.ends)) + ".</p>";
    return "<p class=\"mesaj nu-tipari\">Elevii văd clasamentul înghețat de la " +
           esc(clock_of(c.ends - c.freeze)) + " până la sfârșit (" + esc(clock_of(c.ends)) +
           "); aici e cel adevărat.</p>";
}

std::string ranking_head(const Contest& c) {
    std::string out =
        "<table id=\"clasament\" class=\"clasament\"><tr><th>locul</th><th>elevul</th>";
    for (const std::string& p : c.problems)
        out += "<th>" + esc(p) + "</th>";
    return out + "<th>total</th><th title=\"de la începutul concursului până la trimiterea care a "
                 "adus totalul\">timpul</th></tr>";
}

// A student's row; `mine` on the student's own page.
std::string ranking_row(const Contest& c, const Row& r, bool mine) {
    std::string out = std::string(mine ? "<tr class=\"eu\">" : "<tr>") + "<td class=\"numar\">" +
                      std::to_string(r.place) + "</td><td>" + esc(r.name) +
                      (mine ? " <span class=\"mic\">(tu)</span>" : "") + "</td>";
    for (size_t k = 0; k < c.problems.size(); k++) {
        // Three cases: nothing sent leaves the cell empty, sent but not graded shows "…", and a
        // graded problem shows its best score with that submission's kind as the cell's class.
        if (r.best[k] < 0)
            out += r.sent[k] ? "<td class=\"k-asteapta\">…</td>" : "<td></td>";
        else
            out += "<td class=\"numar k-" + esc(r.kinds[k]) + "\">" + std::to_string(r.best[k]) +
                   "</td>";
    }
    return out + "<td class=\"numar\"><b>" + std::to_string(r.total) +
           "</b></td><td class=\"numar\">" + (r.total > 0 ? elapsed(r.reached) : std::string()) +
           "</td></tr>";
}

// The line under the ranking: final, or as of when (the freeze, for a student who sees it).
std::string ranking_time(const Contest& c, int64_t now, int64_t shown_at) {
    if (now >= c.ends)
        return "<p class=\"mic\" data-gata>Clasamentul final: concursul s-a încheiat la " +
               esc(clock_of(c.ends)) + ".</p>";
    return "<p class=\"mic\">Clasamentul de la " + esc(clock_of(shown_at)) +
           "<span class=\"nu-tipari\">; se actualizează singur</span>.</p>";
}

// Builds the note, the table and the line under it, both for the whole page and for the reply to
// parte=1. The clock is read once, so the freeze and the time shown under the table come from the
// same moment.
std::string ranking_part(const Visit& v, const Contest& c) {
    const bool teacher = v.session.role == "teacher";
    const int64_t now = now_seconds();
    const bool cold = frozen(c, now);
    std::string out = cold ? freeze_note(c, teacher) : "";
    // A student in the freeze gets only what was sent before it began; the teacher gets
    // everything. The choice is by the time of sending: a submission sent before the freeze but
    // graded during it still enters the student's view.
    const std::vector<Row> rows = ranking(c, cold && !teacher ? c.ends - c.freeze : 0);
    out += ranking_head(c);
    for (const Row& r : rows)
        out += ranking_row(c, r, !teacher && r.user == v.session.user_id);
    out += "</table>";
    return out + ranking_time(c, now, cold && !teacher ? c.ends - c.freeze : now);
}

Response ranking_csv(const Contest& c) {
    // The first row is the header; the problem names go between the student and the total, in the
    // order the scores are added below.
    std::vector<std::vector<std::string>> rows = {{"locul", "elevul"}};
    rows[0].insert(rows[0].end(), c.problems.begin(), c.problems.end());
    rows[0].insert(rows[0].end(), {"total", "timpul"});
    // No cutoff, so during a freeze the file already holds the results students cannot see yet.
    // That is why contest_ranking_csv gives it to the teacher alone.
    for (const Row& r : ranking(c, 0)) {
        std::vector<std::string> row = {std::to_string(r.place), r.name};
        for (size_t k = 0; k < c.problems.size(); k++)
            row.push_back(r.best[k] < 0 ? "" : std::to_string(r.best[k]));
        row.push_back(std::to_string(r.total));
        row.push_back(r.total > 0 ? elapsed(r.reached) : "");
        rows.push_back(row);
    }
    return download("text/csv; charset=utf-8", "clasament-" + std::to_string(c.id) + ".csv",
                    notare::csv_file(rows));
}

Response ranking_page(const Visit& v, const Contest& c) {
    const bool teacher = v.session.role == "teacher";
    // Stands before the test of parte=1, so that a hidden ranking is refused to students in its
    // live part as well as in the whole page.
    if (!teacher && c.hidden)
        return page(v, "Clasament",
                    "<h1>Clasamentul: " + esc(c.name) +
                        "</h1><p class=\"mesaj\">Profesorul a ascuns clasamentul acestui "
                        "concurs.</p><p><a href=\"/concurs/" +
                        std::to_string(c.id) + "\">Înapoi la concurs</a></p>");
    const std::string id = std::to_string(c.id);
    // The reply is the bare part, without the page around it: the same text that the page below
    // puts inside the element whose data-viu names this address.
    if (query_value(v.request, "parte") == "1") {
        Response r;
        r.body = ranking_part(v, c);
        return r;
    }
    std::string body = "<h1>Clasamentul: " + esc(c.name) + "</h1><p class=\"mic\">" +
                       esc(when(c.starts)) + " – " + esc(when(c.ends)) +
                       (c.each ? ", câte " + minutes_text(c.each) + " pentru fiecare elev" : "") +
                       ". Pe fiecare problemă contează cea mai bună trimitere; la total egal e "
                       "înainte cine l-a atins mai repede.</p><div data-viu=\"/concurs/" +
                       id + "/clasament?parte=1\">" + ranking_part(v, c) +
                       "</div><p class=\"nu-tipari\">";
    if (teacher)
        body += "<a href=\"/concurs/" + id + "/clasament.csv\">Descarcă CSV</a> · ";
    body += "Tipăriți-l cu Ctrl+P · <a href=\"/concurs/" + id + "\">Concursul</a></p>";
    return page(v, "Clasament " + c.name, body);
}

// ---- the contest's page ----

std::string my_scores(const Contest& c, int64_t user) {
    std::string rows;
    for (const std::string& p : c.problems) {
        // Only submissions tied to this contest count, so practice sent after the end does not
        // change these scores. Each one sent is counted, graded or not, and the highest score is
        // taken over results of the current round. No freeze applies: students see their own
        // scores throughout.
        Query q("SELECT COUNT(*), MAX(r.points) FROM submissions s LEFT JOIN results r ON "
                "r.submission_id = s.id AND r.round = s.round WHERE s.contest_id = ? AND "
                "s.user_id = ? AND s.exercise = ?");
        q.bind(c.id).bind(user).bind(p);
        // A query of COUNT and MAX without GROUP BY gives exactly one row even when nothing
        // matches, so the answer of step() needs no test. The count is then 0 and the maximum
        // NULL, shown as an empty cell.
        q.step();
        rows += "<tr><td>" + esc(p) + "</td><td class=\"numar\">" + std::to_string(q.integer(0)) +
                "</td><td class=\"numar\">" +
                (q.null(1) ? std::string() : std::to_string(q.integer(1))) + "</td></tr>";
    }
    return "<table><tr><th>problema</th><th>trimiteri</th><th>cel mai bun punctaj</th></tr>" +
           rows + "</table>";
}

std::string problem_list(const Contest& c) {
    std::string rows;
    for (const std::string& p : c.problems)
        rows += "<tr><td><a href=\"/exercitiu/" + esc(p) + "\">" + esc(p) + "</a></td><td>" +
                esc(statement_title(p)) + "</td></tr>";
    return "<table class=\"probleme\"><tr><th>problema</th><th>pe scurt</th></tr>" + rows +
           "</table>";
}

// The live part of a contest's page, as it is for the visitor now.
std::string contest_part(const Visit& v, const Contest& c) {
    const bool teacher = v.session.role == "teacher";
    const int64_t now = now_seconds();
    // The teacher passes 0 and so sees the contest by its shared window, problems included, as
    // soon as it starts.
    const Window w = window_of(c, teacher ? 0 : v.session.user_id, now);
    const std::string id = std::to_string(c.id);
    const std::string ranking_link =
        (!teacher && c.hidden) ? ""
                               : "<p><a href=\"/concurs/" + id + "/clasament\">Clasamentul</a></p>";
    // Neither this phase nor the next names a problem: the list first appears in "in_curs", after
    // the start or after the student has opened the contest.
    if (w.phase == "inainte")
        return "<p class=\"mesaj numaratoare\">Concursul începe la " + esc(clock_of(c.starts)) +
               ", peste <b id=\"ramas\">" + esc(span(c.starts - now)) +
               "</b>. Problemele apar aici când începe.</p>";
    if (w.phase == "de_inceput")
        return "<p>Ai la dispoziție " + esc(minutes_text(c.each)) +
               " din clipa în care deschizi concursul (dar nu după " + esc(clock_of(c.ends)) +
               ").</p><p><a href=\"/concurs/" + id +
               "\" id=\"deschide\">Deschide concursul</a></p><span data-gata></span>";
    if (w.phase == "in_curs") {
        std::string out = "<p class=\"bun\">Concursul e în desfășurare: se încheie la " +
                          esc(clock_of(w.to)) + ", peste <b id=\"ramas\">" + esc(span(w.to - now)) +
                          "</b>.</p>" + problem_list(c);
        if (!teacher)
            out += "<h2>Punctajele mele</h2>" + my_scores(c, v.session.user_id);
        return out + ranking_link;
    }
    std::string out =
        "<p class=\"mesaj\" data-gata>Concursul s-a încheiat la " + esc(clock_of(w.to)) + ".</p>";
    if (c.practice)
        out += "<p>Problemele rămân deschise pentru antrenament; ce trimiți acum nu intră în "
               "clasament.</p>" +
               problem_list(c);
    if (!teacher)
        out += "<h2>Punctajele mele în concurs</h2>" + my_scores(c, v.session.user_id);
    return out + ranking_link;
}

// A contest of D minutes for each student starts for them the first time they open its page.
void open_own(const Visit& v, const Contest& c) {
    // Only the phase "de_inceput" leads to an opening, so a visit before the start or after the
    // end uses up nothing of the student's time.
    const int64_t now = now_seconds();
    if (v.session.role != "student" || window_of(c, v.session.user_id, now).phase != "de_inceput")
        return;
    // When two requests of one student both find the contest unopened, the first to store its
    // moment wins and the second is dropped, so reloading cannot move the start.
    Query q("INSERT INTO contest_openings(contest_id, user_id, opened) VALUES(?, ?, ?) "
            "ON CONFLICT DO NOTHING");
    q.bind(c.id).bind(v.session.user_id).bind(now).run();
}

Response one_contest(Visit& v, const Contest& c) {
    // Returns before open_own on purpose: a request for the live part alone must not start a
    // student's clock.
    if (query_value(v.request, "parte") == "1") {
        Response r;
        r.body = contest_part(v, c);
        return r;
    }
    // Must come before contest_part, which reads the opening back: the visit that opens the
    // contest then shows the problems at once, not the invitation to open it.
    open_own(v, c);
    const std::string id = std::to_string(c.id);
    std::string body = "<h1>Concursul: " + esc(c.name) + "</h1><div data-viu=\"/concurs/" + id +
                       "?parte=1\">" + contest_part(v, c) + "</div>";
    if (v.session.role == "teacher")
        body += "<p class=\"nu-tipari\"><a href=\"/profesor/concursuri/" + id +
                "\">Setările concursului</a> · <a href=\"/profesor/asemanari?concurs=" + id +
                "\">Soluții care se aseamănă</a></p>";
    return page(v, c.name, body);
}

std::string contest_line(const Visit& v, const Contest& c, int64_t now) {
    const bool teacher = v.session.role == "teacher";
    const Window w = window_of(c, teacher ? 0 : v.session.user_id, now);
    std::string state;
    if (w.phase == "inainte")
        state = "începe la " + clock_of(c.starts) + ", peste " + span(c.starts - now);
    else if (w.phase == "de_inceput")
        state = "îl poți deschide până la " + clock_of(c.ends) +
                "; din clipa în care îl deschizi ai " + minutes_text(c.each);
    else if (w.phase == "in_curs")
        state = "în desfășurare, până la " + clock_of(w.to);
    else
        state = "s-a încheiat la " + clock_of(w.to);
    return "<li><a href=\"/concurs/" + std::to_string(c.id) + "\">" + esc(c.name) +
           "</a>: " + esc(state) + "</li>";
}

} // namespace

// Says how contests change a student's access to an exercise. A running contest that has it allows
// it at once; a running one without it hides it; otherwise an ended contest with practice allows
// it. Contests not started, or not yet opened by the student, change nothing.
ContestAccess contest_access(const Visit& v, const std::string& exercise) {
    if (v.session.role != "student")
        return ContestAccess::as_usual;
    const int64_t now = now_seconds();
    bool running = false, practice = false;
    for (const Contest& c : all_contests()) {
        const std::string phase = window_of(c, v.session.user_id, now).phase;
        if (phase == "in_curs") {
            running = true;
            if (has(c.problems, exercise))
                return ContestAccess::allowed;
        } else if (phase == "incheiat" && c.practice && has(c.problems, exercise)) {
            practice = true;
        }
    }
    // Decided only after the loop, since another contest running at the same time may have the
    // exercise. A running contest also wins over practice: its students see only its problems
    // until it ends for them.
    if (running)
        return ContestAccess::hidden;
    return practice ? ContestAccess::allowed : ContestAccess::as_usual;
}

// After the last contest with `exercise` ended for the student, the exercise is theirs to submit
// to only when it is open to the class.
bool open_after(const Visit& v, const std::string& exercise, const Contest& ended, int64_t ended_at,
                Response& refusal) {
    // An exercise with no row in the table counts as closed, the same as one whose `open` is 0.
    Query open("SELECT open FROM exercises WHERE name = ?");
    open.bind(exercise);
    if (open.step() && open.integer(0))
        return true;
    refusal = fail(v, 403, "Concursul s-a încheiat",
                   "Concursul „" + ended.name + "” s-a încheiat la " + clock_of(ended_at) +
                       ". Soluția nu a fost primită.");
    return false;
}

// Decides whether a student may send a solution now, and for which contest. On true, `contest` is
// the contest it counts in, or 0 when it is outside any ranking; on false, `refusal` holds the
// page to answer with. The caller passes `contest` on to contest_submitted once the solution is
// stored.
bool contest_may_submit(const Visit& v, const std::string& exercise, int64_t& contest,
                        Response& refusal) {
    contest = 0;
    if (v.session.role != "student")
        return true;
    const int64_t now = now_seconds();
    // Kept in a variable because `running` and `ended` point into it until the end of the
    // function.
    const std::vector<Contest> contests = all_contests();
    const Contest* running = nullptr;
    const Contest* ended = nullptr;
    int64_t ended_at = 0;
    bool practice = false;
    for (const Contest& c : contests) {
        const Window w = window_of(c, v.session.user_id, now);
        if (w.phase == "in_curs") {
            if (has(c.problems, exercise)) {
                contest = c.id;
                return true;
            }
            // Remembered but not yet refused: a later contest in the list may be running too and
            // have this exercise.
            running = &c;
        } else if (w.phase == "incheiat" && has(c.problems, exercise)) {
            // One ended contest with practice is enough to keep the exercise open, even if another
            // that had it allows none.
            practice = practice || c.practice;
            // Keeps the contest that ended last for this student, by their own window, so that the
            // refusal names the latest of them and the hour they saw.
            if (!ended || w.to > ended_at) {
                ended = &c;
                ended_at = w.to;
            }
        }
    }
    if (running) {
        refusal = fail(v, 403, "Concurs în desfășurare",
                       "În timpul concursului „" + running->name +
                           "” poți trimite doar la problemele lui. Soluția nu a fost primită.");
        return false;
    }
    // No contest with this exercise has ended, or one leaves it open for practice: the solution is
    // taken with `contest` at 0, so it never enters a ranking. Whether the exercise is open to the
    // class is not looked at here.
    if (!ended || practice)
        return true;
    return open_after(v, exercise, *ended, ended_at, refusal);
}

void contest_submitted(const Response& stored, int64_t contest) {
    // A redirect, 303, is the answer taken to mean that the submission was stored; any other
    // status is left alone, as is a submission outside a contest.
    if (!contest || stored.status != 303)
        return;
    for (const auto& [name, value] : stored.headers)
        if (name == "Location" && value.compare(0, 11, "/trimitere/") == 0) {
            // The submission's id is read from the address the student is sent to, after the 11
            // characters of "/trimitere/": "/trimitere/57" gives 57.
            const int64_t id = number(value.substr(11));
            if (!id)
                return;
            // The submission is stored already: a failure here leaves it outside the ranking,
            // said on the judge's console, rather than a page saying nothing was saved.
            try {
                // From here on the submission counts in the ranking, which selects by contest_id
                // alone and does not test the time of sending against the contest's window again.
                Query q("UPDATE submissions SET contest_id = ? WHERE id = ?");
                q.bind(contest).bind(id).run();
            } catch (const DbError& e) {
                std::fprintf(stderr,
                             "judecator: trimiterea %lld nu s-a legat de concursul %lld: %s\n",
                             static_cast<long long>(id), static_cast<long long>(contest), e.what());
            }
        }
}

// With several contests running for the student, gives the one that started last, since
// all_contests lists the newest start first. A contest the student has yet to open does not count
// as running.
int64_t running_contest(const Visit& v) {
    if (v.session.role != "student")
        return 0;
    const int64_t now = now_seconds();
    for (const Contest& c : all_contests())
        if (window_of(c, v.session.user_id, now).phase == "in_curs")
            return c.id;
    return 0;
}

std::string contests_box(const Visit& v) {
    const int64_t now = now_seconds();
    std::string items;
    for (const Contest& c : all_contests())
        if (now < c.ends + 7 * 86400)
            items += contest_line(v, c, now);
    if (items.empty())
        return "";
    return "<div class=\"mesaj concursuri\"><b>Concursuri</b><ul>" + items + "</ul></div>";
}

Response contests(Visit& v, const Args&) {
    const int64_t now = now_seconds();
    std::string items;
    for (const Contest& c : all_contests())
        items += contest_line(v, c, now);
    return page(v, "Concursuri",
                "<h1>Concursuri</h1>" + (items.empty()
                                             ? "<p>Niciun concurs deocamdată.</p>"
                                             : "<ul class=\"concursuri\">" + items + "</ul>"));
}

Response contest(Visit& v, const Args& args) {
    Contest c;
    if (!find_contest(number(args[0]), c))
        return not_found(v);
    return one_contest(v, c);
}

Response contest_ranking(Visit& v, const Args& args) {
    Contest c;
    if (!find_contest(number(args[0]), c))
        return not_found(v);
    return ranking_page(v, c);
}

// The ranking as CSV, the teacher's alone: for another, as missing.
Response contest_ranking_csv(Visit& v, const Args& args) {
    Contest c;
    // The role is tested first, so another visitor gets the same answer whether or not the contest
    // exists.
    if (v.session.role != "teacher" || !find_contest(number(args[0]), c))
        return not_found(v);
    return ranking_csv(c);
}

// ---- the teacher's pages ----

namespace {

// A whole number of a form's field, or -1 when it is not one; `fallback` when it is empty.
int64_t whole(const Visit& v, const std::string& name, int64_t fallback) {
    const std::string text = trim(form_value(v.request, name));
    if (text.empty())
        return fallback;
    // The sign is taken off before number() reads the digits and put back at the end: "-5" is read
    // as 5 and returned as -5.
    const bool negative = text[0] == '-';
    const int64_t x = number(negative ? text.substr(1) : text);
    // number() gives 0 both for a zero and for text it cannot read, so only "0" and "-0" pass as
    // zero: "abc" gives -1. A typed "-1" gives -1 too, so a caller cannot tell the two apart.
    if (x == 0 && text != "0" && text != "-0")
        return -1;
    return negative ? -x : x;
}

// The same form serves a new contest and a stored one. `action` and `button` are put into the page
// unescaped, so they must be built from fixed text and numbers, as both callers do. The field
// names must match those that read_form's functions look for.
std::string contest_form(const Visit& v, const Contest& c, const std::string& action,
                         const std::string& button) {
    std::string problems;
    for (const std::string& name : exercise_list())
        problems += "<label class=\"bifa\"><input type=\"checkbox\" name=\"problema_" + esc(name) +
                    "\" value=\"1\"" + (has(c.problems, name) ? " checked" : "") + "> " +
                    esc(name) + " <span class=\"mic\">" + esc(statement_title(name)) +
                    "</span></label>";
    return "<form method=\"post\" action=\"" + action + "\">" + csrf_field(v) +
           "<label for=\"nume\">Numele concursului</label><input type=\"text\" id=\"nume\" "
           "name=\"nume\" maxlength=\"100\" required value=\"" +
           esc(c.name) + "\"><fieldset><legend>Problemele</legend>" + problems +
           "</fieldset><label for=\"incepe\">Începe la</label><input type=\"datetime-local\" "
           "id=\"incepe\" name=\"incepe\" value=\"" +
           esc(time_field(c.starts)) +
           "\"><label for=\"sfarsit\">Se termină la</label><input type=\"datetime-local\" "
           "id=\"sfarsit\" name=\"sfarsit\" value=\"" +
           esc(time_field(c.ends)) +
           "\"><label for=\"minute\">Pentru fiecare elev, atâtea minute din clipa în care îl "
           "deschide (gol: aceeași oră de început și de sfârșit pentru toți)</label><input "
           "type=\"number\" id=\"minute\" name=\"minute\" min=\"1\" max=\"1440\" value=\"" +
           (c.each ? std::to_string((c.each + 59) / 60) : std::string()) +
           "\"><label for=\"inghetare\">Clasamentul înghețat pentru elevi în ultimele minute "
           "(0: niciodată)</label><input type=\"number\" id=\"inghetare\" name=\"inghetare\" "
           "min=\"0\" max=\"1440\" value=\"" +
           std::to_string((c.freeze + 59) / 60) +
           "\"><label class=\"bifa\"><input type=\"checkbox\" name=\"ascuns\" value=\"1\"" +
           (c.hidden ? " checked" : "") +
           "> Clasamentul ascuns elevilor</label><label class=\"bifa\"><input type=\"checkbox\" "
           "name=\"antrenament\" value=\"1\"" +
           (c.practice ? " checked" : "") +
           "> După sfârșit, problemele rămân deschise pentru antrenament (în afara "
           "clasamentului)</label><br><button type=\"submit\">" +
           button + "</button></form>";
}

std::string read_name(const Visit& v, Contest& c) {
    c.name = trim(form_value(v.request, "nume"));
    // size() counts bytes, while the form's maxlength counts characters. A name of 60 letters "ă"
    // takes 120 bytes in UTF-8, so the browser lets it through and it is refused here.
    if (c.name.empty() || c.name.size() > 100)
        return "Numele concursului lipsește sau are peste 100 de octeți.";
    if (esc(c.name).find("\\x") != std::string::npos || c.name.find('\n') != std::string::npos)
        return "Numele concursului nu este un rând de text.";
    return "";
}

std::string read_problems(const Visit& v, Contest& c) {
    // The list is built again from the boxes ticked, in the order of exercise_list(), which
    // becomes the order of the ranking's columns. A problem of the contest that exercise_list()
    // does not give is dropped at the next save.
    c.problems.clear();
    for (const std::string& name : exercise_list())
        if (form_value(v.request, "problema_" + name) == "1")
            c.problems.push_back(name);
    return c.problems.empty() ? "Alegeți cel puțin o problemă." : "";
}

// The start and the end: as seconds from now, or as the form's time, which shows whole minutes
// (a time left as the form showed it keeps its seconds); an empty start is now.
std::string read_times(const Visit& v, Contest& c) {
    // Read once for both fields: incepe_in=10 with sfarsit_in=70 gives a contest of exactly 60
    // seconds.
    const int64_t now = now_seconds();
    // `at` refers to the contest's own field, so assigning to t.at in the loop changes `c`,
    // although the loop's variable is const.
    const struct {
        const char* field;
        const char* seconds;
        int64_t& at;
        const char* label;
    } times[] = {{"incepe", "incepe_in", c.starts, "Începutul"},
                 {"sfarsit", "sfarsit_in", c.ends, "Sfârșitul"}};
    for (const auto& t : times) {
        const std::string text = trim(form_value(v.request, t.field));
        // The fallback, far below any offset in use, marks a field that was not sent, since 0 and
        // small negative numbers are offsets from now that a script may send.
        const int64_t in = whole(v, t.seconds, -1000000000);
        // The order of the cases matters. Seconds from now win over the form's text; an unchanged
        // text must be caught before it is parsed, or a start at 10:00:25 would become 10:00:00 on
        // every save. For a new contest t.at is 0, so that case does not apply.
        if (in != -1000000000)
            t.at = now + in;
        else if (t.at && text == time_field(t.at))
            continue; // unchanged in the form, which shows whole minutes: kept to the second
        else if (!text.empty() && parse_time(text) < 0)
            return std::string(t.label) + " „" + text +
                   "” nu este o dată și o oră (AAAA-LL-ZZTHH:MM).";
        else if (!text.empty())
            t.at = parse_time(text);
        else if (&t.at == &c.starts)
            t.at = now;
        else
            return std::string(t.label) + " lipsește.";
    }
    // Tested on the final values, after both fields were read, so it also catches a change of one
    // time that puts it past the other, kept one.
    return c.ends <= c.starts ? "Sfârșitul trebuie să vină după început." : "";
}

// Each student's minutes and the freeze's, in minutes or (secunde, inghetare_sec) in seconds.
std::string read_durations(const Visit& v, Contest& c) {
    // An empty number of minutes is 0, one window for all; an empty length in seconds is -1, which
    // leaves the minutes in force.
    const int64_t minutes = whole(v, "minute", 0), seconds = whole(v, "secunde", -1),
                  freeze = whole(v, "inghetare", 0), freeze_seconds = whole(v, "inghetare_sec", -1);
    if (minutes < 0 || minutes > 1440)
        return "Minutele fiecărui elev trebuie să fie între 1 și 1440.";
    // Seconds above 0 replace the minutes: minute=45 alone gives 2700, with secunde=90 it gives
    // 90. The minutes must be within their range even when they are replaced.
    c.each = seconds > 0 ? seconds : minutes * 60;
    if (freeze < 0 || freeze > 1440)
        return "Minutele înghețării trebuie să fie între 0 și 1440.";
    // Here 0 seconds is a valid answer, no freeze, and replaces the minutes; only a negative
    // number falls back to them.
    c.freeze = freeze_seconds >= 0 ? freeze_seconds : freeze * 60;
    // A freeze as long as the contest is refused as well, since students would never see a ranking
    // change: for one hour, 60 minutes are refused and 59 accepted.
    if (c.freeze >= c.ends - c.starts)
        return "Înghețarea ține mai mult decât concursul.";
    return "";
}

// The contest a form describes; "" when it is whole, else what is wrong. The start and the end
// may also come as seconds from now (incepe_in, sfarsit_in), and the minutes as seconds
// (secunde, inghetare_sec): what scripts and tests send.
std::string read_form(const Visit& v, Contest& c) {
    // The order matters: read_durations compares the freeze with the start and the end that
    // read_times has just set. The first error ends the reading with `c` partly changed, so a
    // caller that gets one must not store it.
    for (auto part : {read_name, read_problems, read_times, read_durations}) {
        const std::string wrong = part(v, c);
        if (!wrong.empty())
            return wrong;
    }
    c.hidden = form_value(v.request, "ascuns") == "1";
    c.practice = form_value(v.request, "antrenament") == "1";
    return "";
}

// Writes the contest and its problems in one transaction, so no reader finds a contest with its
// problems deleted or half listed. A failure on the way throws, and the transaction is rolled
// back.
void store(Contest& c) {
    Transaction t;
    if (c.id) {
        Query q("UPDATE contests SET name = ?, starts = ?, ends = ?, each_seconds = ?, "
                "freeze_seconds = ?, ranking_hidden = ?, practice = ? WHERE id = ?");
        q.bind(c.name).bind(c.starts).bind(c.ends).bind(c.each).bind(c.freeze);
        q.bind(c.hidden ? 1 : 0).bind(c.practice ? 1 : 0).bind(c.id).run();
        // The old list is removed whole and the new one written below with k from 0 again, so
        // problems taken out, added or moved need no separate handling.
        Query gone("DELETE FROM contest_problems WHERE contest_id = ?");
        gone.bind(c.id).run();
    } else {
        Query q("INSERT INTO contests(name, starts, ends, each_seconds, freeze_seconds, "
                "ranking_hidden, practice, created) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        q.bind(c.name).bind(c.starts).bind(c.ends).bind(c.each).bind(c.freeze);
        q.bind(c.hidden ? 1 : 0).bind(c.practice ? 1 : 0).bind(now_seconds()).run();
        // Must be read before the problems are inserted, as their INSERTs would change what
        // last_id() gives. It also hands the new id to the caller, which teacher_new_contest needs
        // for its redirect.
        c.id = last_id();
    }
    for (size_t k = 0; k < c.problems.size(); k++) {
        Query q("INSERT INTO contest_problems(contest_id, k, problem) VALUES(?, ?, ?)");
        q.bind(c.id).bind(static_cast<int64_t>(k)).bind(c.problems[k]).run();
    }
    t.commit();
}

Response contests_list(const Visit& v, const std::string& message) {
    const int64_t now = now_seconds();
    std::string rows;
    for (const Contest& c : all_contests()) {
        const std::string id = std::to_string(c.id);
        // The state by the shared times. In a contest with minutes for each student, "în curs"
        // here may be already over for one student and not yet opened by another.
        const std::string state = now < c.starts ? "nu a început"
                                  : now < c.ends ? "în curs"
                                                 : "încheiat";
        std::string problems;
        for (const std::string& p : c.problems)
            problems += (problems.empty() ? "" : ", ") + esc(p);
        rows += "<tr><td><a href=\"/concurs/" + id + "\">" + esc(c.name) + "</a></td><td>" +
                problems + "</td><td>" + esc(when(c.starts)) + "</td><td>" + esc(when(c.ends)) +
                (c.each ? " <span class=\"mic\">(" + esc(minutes_text(c.each)) + " de elev)</span>"
                        : "") +
                "</td><td>" + state + "</td><td><a href=\"/concurs/" + id +
                "/clasament\">clasamentul</a> · <a href=\"/profesor/concursuri/" + id +
                "\">setările</a> · <a href=\"/profesor/asemanari?concurs=" + id +
                "\">asemănări</a></td></tr>";
    }
    std::string body = "<h1>Concursuri</h1>";
    if (!message.empty())
        body += "<p class=\"bun\">" + esc(message) + "</p>";
    body += rows.empty() ? "<p>Niciun concurs deocamdată.</p>"
                         : "<table><tr><th>concursul</th><th>problemele</th><th>începe</th><th>"
                           "se termină</th><th>starea</th><th></th></tr>" +
                               rows + "</table>";
    Contest fresh;
    // The proposed start is a whole minute, about ten minutes away, since the form shows no
    // seconds: at 12:34:56 it adds 600 and takes off 56, giving 12:44:00. The proposed end is one
    // hour later.
    fresh.starts = now + 600 - now % 60;
    fresh.ends = fresh.starts + 3600;
    body += "<h2>Concurs nou</h2><p>În timpul concursului, elevii văd doar problemele lui; "
            "trimiterile de după sfârșit sunt refuzate (sau, dacă bifați antrenamentul, "
            "primite în afara clasamentului).</p>" +
            contest_form(v, fresh, "/profesor/concursuri", "Creează concursul");
    return page(v, "Concursuri", body);
}

Response contest_settings(const Visit& v, Contest& c, const std::string& message) {
    std::string body = "<h1>Setările concursului " + esc(c.name) + "</h1>";
    if (!message.empty())
        body += "<p class=\"bun\">" + esc(message) + "</p>";
    const std::string id = std::to_string(c.id);
    body += "<p><a href=\"/concurs/" + id + "\">Pagina concursului</a> · <a href=\"/concurs/" + id +
            "/clasament\">Clasamentul</a> · <a href=\"/profesor/asemanari?concurs=" + id +
            "\">Soluții care se aseamănă</a></p>" +
            contest_form(v, c, "/profesor/concursuri/" + id, "Salvează");
    return page(v, c.name, body);
}

} // namespace

Response teacher_contests(Visit& v, const Args&) {
    return contests_list(v, "");
}

Response teacher_new_contest(Visit& v, const Args&) {
    // Starts from an empty contest: with its id at 0, store() inserts a row instead of changing
    // one, and with its times at 0 an empty end is refused, while an empty start becomes now.
    Contest c;
    const std::string error = read_form(v, c);
    if (!error.empty())
        return fail(v, 400, "Concursul nu s-a creat", error);
    store(c);
    return redirect(v, "/profesor/concursuri/" + std::to_string(c.id));
}

Response teacher_contest(Visit& v, const Args& args) {
    Contest c;
    if (!find_contest(number(args[0]), c))
        return not_found(v);
    return contest_settings(v, c, "");
}

Response teacher_change_contest(Visit& v, const Args& args) {
    Contest c;
    // The stored contest is loaded before the form is read over it: read_times needs the old times
    // to keep their seconds, and store() needs the id to change this row. On an error only this
    // copy was touched, so the database stays as it was.
    if (!find_contest(number(args[0]), c))
        return not_found(v);
    const std::string error = read_form(v, c);
    if (!error.empty())
        return fail(v, 400, "Concursul nu s-a schimbat", error + " Nimic nu a fost schimbat.");
    store(c);
    return contest_settings(v, c, "Salvat.");
}

} // namespace judecator
