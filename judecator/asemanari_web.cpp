// The teacher's look-alike solutions: for an exercise, or for each problem of a contest, the
// pairs of students whose last (or best) submissions look alike to similarity-tester, from the
// share the teacher sets; and a pair side by side, the parts found in both marked alike.
#include "asemanare.h"
#include "baza.h"
#include "concurs.h"
#include "html.h"
#include "notare_web.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace judecator {

namespace {

namespace fs = std::filesystem;

using notare::AlikePair;
using notare::AlikeSource;
using notare::MatchedPart;

// One submission as the comparison needs it. Points stay at -1 when the submission has no result,
// and also when read_sent fills the rest, since its query does not ask for them.
struct Sent {
    int64_t id = 0, user = 0, points = -1;
    std::string name, exercise, language, source;
};

// Each student's last submission of an exercise (or their best, the last of equal ones), in a
// contest when `contest` is not 0.
std::vector<Sent> chosen(const std::string& exercise, int64_t contest, bool best) {
    std::map<int64_t, Sent> by_user;
    // The join takes only the result of the submission's current round, so an older round's points
    // do not count. A submission not yet graded in this round stays in the list with -1, below any
    // graded one.
    Query q("SELECT s.id, s.user_id, u.name, s.language, s.source, COALESCE(r.points, -1) FROM "
            "submissions s JOIN users u ON u.id = s.user_id LEFT JOIN results r ON "
            "r.submission_id = s.id AND r.round = s.round WHERE s.exercise = ? AND (? = 0 OR "
            "s.contest_id = ?) ORDER BY s.id");
    // The contest is bound twice, once for the test against 0 that turns the filter off and once
    // for the filter itself.
    q.bind(exercise).bind(contest).bind(contest);
    while (q.step()) {
        Sent s;
        s.id = q.integer(0);
        s.user = q.integer(1);
        s.name = q.text(2);
        s.language = q.text(3);
        s.source = q.text(4);
        s.points = q.integer(5);
        s.exercise = exercise;
        auto found = by_user.find(s.user);
        // Rows come in the order of their ids, so overwriting keeps the latest. For points 40, 70,
        // 70, 50 the best is the third submission, since >= lets a later equal one win; without
        // best, the fourth is kept.
        if (found == by_user.end() || !best || s.points >= found->second.points)
            by_user[s.user] = s;
    }
    std::vector<Sent> list;
    for (auto& [user, s] : by_user)
        list.push_back(s);
    // The map is ordered by user id; the teacher's table reads better by name, and this order also
    // fixes the positions that find_pairs uses as indexes.
    std::sort(list.begin(), list.end(),
              [](const Sent& a, const Sent& b) { return a.name < b.name; });
    return list;
}

std::string scratch_root() {
    std::error_code error;
    const fs::path root = fs::temp_directory_path(error);
    return error ? "/tmp" : root.string();
}

// Holds its own copies of the two submissions, because the list they come from lasts for only one
// turn of the loop in find_pairs.
struct Found {
    Sent a, b;
    AlikePair pair;
};

// The link is already escaped for an href attribute, hence the &amp; between the parameters;
// passing it through esc again would break it.
std::string pair_link(const Sent& a, const Sent& b) {
    return "/profesor/asemanari/pereche?a=" + std::to_string(a.id) +
           "&amp;b=" + std::to_string(b.id);
}

// What the teacher asked to compare: "concurs-ID" or "exercitiu-NAME" (din, or the links' concurs
// and exercitiu); "" for the form alone.
std::string asked_scope(const Request& r) {
    // The form's own field wins; the contest parameter is read only without it, and the exercise
    // parameter only when neither gave anything.
    std::string what = query_value(r, "din");
    if (what.empty() && !query_value(r, "concurs").empty())
        what = "concurs-" + query_value(r, "concurs");
    if (what.empty() && !query_value(r, "exercitiu").empty())
        what = "exercitiu-" + query_value(r, "exercitiu");
    return what;
}

// The contests and the exercises with submissions, to choose from; `what` selected. The contests'
// names by id go to `contest_names`.
std::string scope_options(const std::string& what, std::map<int64_t, std::string>& contest_names) {
    std::string options;
    {
        Query q("SELECT id, name FROM contests ORDER BY starts DESC, id DESC");
        while (q.step()) {
            // Filled for each contest, selected or not: scope_exercises later uses this map to
            // decide whether a contest exists.
            contest_names[q.integer(0)] = q.text(1);
            const std::string value = "concurs-" + std::to_string(q.integer(0));
            options += "<option value=\"" + value + "\"" + (value == what ? " selected" : "") +
                       ">concursul " + esc(q.text(1)) + "</option>";
        }
    }
    Query q("SELECT DISTINCT exercise FROM submissions ORDER BY exercise");
    while (q.step()) {
        // The raw value is compared with what was asked, and only its printed form is escaped;
        // comparing the escaped text would lose the selection for a name with special characters.
        const std::string value = "exercitiu-" + q.text(0);
        options += "<option value=\"" + esc(value) + "\"" + (value == what ? " selected" : "") +
                   ">exercițiul " + esc(q.text(0)) + "</option>";
    }
    return options;
}

// The options arrive as finished HTML and go in as they are, so their maker has to escape the
// names. The threshold and the choice of submission are put back into the form, so that it shows
// what the table below it was made from.
std::string pairs_form(const std::string& options, int64_t threshold, bool best) {
    return "<h1>Soluții care se aseamănă</h1><p>Perechile de elevi ale căror trimiteri se "
           "aseamănă, după similarity-tester: el compară programele după atomii lor, așa că "
           "numele schimbate, alte comentarii și funcțiile mutate se potrivesc tot. Partea "
           "arătată e cât din una dintre surse se găsește în cealaltă (cea mai mare dintre cele "
           "două). O asemănare nu e o dovadă: uitați-vă la pereche alături și vorbiți cu "
           "elevii.</p><form method=\"get\" action=\"/profesor/asemanari\" class=\"nu-tipari\">"
           "<label for=\"din\">Ce se compară</label><select id=\"din\" name=\"din\">" +
           options +
           "</select><label for=\"prag\">De la ce parte (la sută)</label><input type=\"number\" "
           "id=\"prag\" name=\"prag\" min=\"1\" max=\"100\" value=\"" +
           std::to_string(threshold) +
           "\"><label class=\"bifa\"><input type=\"radio\" name=\"care\" value=\"ultima\"" +
           (best ? "" : " checked") +
           "> ultima trimitere a fiecărui elev</label><label class=\"bifa\"><input type=\"radio\" "
           "name=\"care\" value=\"cea_mai_buna\"" +
           (best ? " checked" : "") +
           "> cea mai bună trimitere a fiecărui elev</label><button type=\"submit\">Caută"
           "</button></form>";
}

// The exercises of what was asked for, and its contest (0 for an exercise); false when it names
// no contest and no exercise the judge knows.
bool scope_exercises(const std::string& what, const std::map<int64_t, std::string>& contest_names,
                     std::vector<std::string>& exercises, int64_t& contest) {
    contest = 0;
    // The prefixes are 8 and 10 characters long, and the rest is the id or the name: "concurs-12"
    // gives contest 12. A known contest without problems still returns true, with an empty list,
    // and the page then reports 0 pairs compared.
    if (what.compare(0, 8, "concurs-") == 0) {
        contest = number(what.substr(8));
        if (!contest_names.count(contest))
            return false;
        Query q("SELECT problem FROM contest_problems WHERE contest_id = ? ORDER BY k");
        q.bind(contest);
        while (q.step())
            exercises.push_back(q.text(0));
        return true;
    }
    if (what.compare(0, 10, "exercitiu-") == 0 && exercise_known(what.substr(10))) {
        exercises.push_back(what.substr(10));
        return true;
    }
    return false;
}

// The pairs alike from `threshold` percent in each exercise, the most alike first, and how many
// pairs were compared; "" or why the comparison could not be made.
std::string find_pairs(const std::vector<std::string>& exercises, int64_t contest, bool best,
                       int64_t threshold, std::vector<Found>& found, size_t& compared) {
    for (const std::string& e : exercises) {
        const std::vector<Sent> list = chosen(e, contest, best);
        std::vector<AlikeSource> sources;
        // The sources keep the order of the list, because the pairs come back as positions that
        // are looked up in the list below.
        for (const Sent& s : list)
            sources.push_back({s.name, s.language, s.source});
        // Among n students there are n(n-1)/2 pairs, so 30 students add 435. The total grows over
        // the exercises, as students are compared only within the same one.
        compared += list.size() * (list.size() - (list.empty() ? 0 : 1)) / 2;
        std::vector<AlikePair> pairs;
        const std::string error =
            notare::alike_pairs(sources, static_cast<int>(threshold), scratch_root(), pairs);
        // One failed exercise ends the whole search. Pairs already found stay in the output
        // vector, so the caller must look at the error before showing them.
        if (!error.empty())
            return error;
        for (const AlikePair& p : pairs)
            found.push_back({list[p.first], list[p.second], p});
    }
    // The sort is stable, so pairs with equal shares stay in the order of the exercises, which for
    // a contest is the order of its problems.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.pair.share > b.pair.share; });
    return "";
}

std::string pairs_table(const std::vector<Found>& found, size_t compared) {
    std::string rows;
    for (const Found& f : found)
        rows += "<tr><td class=\"numar\"><b>" + std::to_string(f.pair.share) + "%</b></td><td>" +
                esc(f.a.exercise) + "</td><td><a href=\"/trimitere/" + std::to_string(f.a.id) +
                "\">" + esc(f.a.name) + "</a></td><td><a href=\"/trimitere/" +
                std::to_string(f.b.id) + "\">" + esc(f.b.name) + "</a></td><td><a href=\"" +
                pair_link(f.a, f.b) + "\">alături</a></td></tr>";
    // The number of pairs compared is shown here too, so that the teacher can tell a search that
    // found nothing from one that had nothing to compare.
    if (rows.empty())
        return "<p class=\"bun\" id=\"nicio-pereche\">Nicio pereche nu se aseamănă atât ("
               "perechi comparate: " +
               std::to_string(compared) + ").</p>";
    return "<table id=\"perechi\"><tr><th>asemănarea</th><th>problema</th><th>elevul</th><th>"
           "elevul</th><th></th></tr>" +
           rows + "</table><p class=\"mic\">Perechi comparate: " + std::to_string(compared) +
           ".</p>";
}

// The form, then the pairs of what it asks for.
Response pairs_page(const Visit& v) {
    const std::string what = asked_scope(v.request);
    const std::string threshold_text = query_value(v.request, "prag");
    int64_t threshold = threshold_text.empty() ? notare::DEFAULT_SHARE : number(threshold_text);
    // Checked before any comparison starts; it also keeps the value small enough for the cast to
    // int in find_pairs.
    if (threshold < 1 || threshold > 100)
        return fail(v, 400, "Prag greșit", "Pragul e un număr între 1 și 100 (la sută).");
    const bool best = query_value(v.request, "care") == "cea_mai_buna";
    std::map<int64_t, std::string> contest_names;
    // This call has to come before scope_exercises, because it fills contest_names, without which
    // every contest would be taken as unknown.
    std::string body = pairs_form(scope_options(what, contest_names), threshold, best);
    if (what.empty())
        return page(v, "Asemănări", body);
    std::vector<std::string> exercises;
    int64_t contest = 0;
    if (!scope_exercises(what, contest_names, exercises, contest))
        return not_found(v);
    std::vector<Found> found;
    size_t compared = 0;
    const std::string error = find_pairs(exercises, contest, best, threshold, found, compared);
    if (!error.empty())
        return fail(v, 500, "Comparația nu s-a putut face", error);
    // Reading the first exercise relies on scope_exercises: a contest may bring an empty list, but
    // the branch that leaves contest at 0 always adds exactly one name.
    const std::string scope =
        contest ? "concursul „" + contest_names[contest] + "”" : "exercițiul " + exercises[0];
    body += "<h2>" + esc(scope) + ", de la " + std::to_string(threshold) + "%</h2>";
    return page(v, "Asemănări", body + pairs_table(found, compared));
}

// Takes any submission by its id, not just a student's last or best one, so a link to a pair keeps
// showing the same two sources after newer submissions. Returns false, with s untouched, when the
// id is unknown.
bool read_sent(int64_t id, Sent& s) {
    Query q("SELECT s.id, s.user_id, u.name, s.language, s.source, s.exercise FROM submissions s "
            "JOIN users u ON u.id = s.user_id WHERE s.id = ?");
    q.bind(id);
    if (!q.step())
        return false;
    s.id = q.integer(0);
    s.user = q.integer(1);
    s.name = q.text(2);
    s.language = q.text(3);
    s.source = q.text(4);
    s.exercise = q.text(5);
    return true;
}

// Empty lines are kept, so that positions match the line numbers of the parts, but a final line
// break adds no extra line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A source's lines, those of each part marked with the part's colour and, on its first line,
// its number.
std::string marked(const Sent& s, const std::vector<MatchedPart>& parts, bool first) {
    const std::vector<std::string> lines = lines_of(s.source);
    // Indexed by line number from 1, so element 0 stays unused; -1 means that the line is in no
    // part.
    std::vector<int> part(lines.size() + 1, -1);
    for (size_t k = parts.size(); k-- > 0;) {
        const int from = first ? parts[k].first_from : parts[k].second_from;
        const int to = first ? parts[k].first_to : parts[k].second_to;
        // The range is clipped to the lines that exist, so a part that starts below 1 or ends
        // after the source cannot index outside the vector.
        for (int line = std::max(1, from); line <= to && line <= static_cast<int>(lines.size());
             line++)
            part[static_cast<size_t>(line)] = static_cast<int>(k);
    }
    std::string out = "<table class=\"sursa\">";
    for (size_t k = 0; k < lines.size(); k++) {
        const int p = part[k + 1];
        // The line shown is k + 1, so part[k] is the line before it; the number is printed only
        // where the part changes.
        const bool starts = p >= 0 && (k == 0 || part[k] != p);
        // Six colour classes are used in turn: the seventh part (p = 6) gets p0 again, and its
        // printed number 7 tells it from the first.
        out += "<tr" +
               (p >= 0 ? " class=\"parte p" + std::to_string(p % 6) + "\" title=\"partea " +
                             std::to_string(p + 1) + "\""
                       : std::string()) +
               "><td class=\"nr\">" + std::to_string(k + 1) + "</td><td class=\"eticheta\">" +
               (starts ? std::to_string(p + 1) : std::string()) + "</td><td>" + esc(lines[k]) +
               "</td></tr>";
    }
    return out + "</table>";
}

Response side_by_side(const Visit& v) {
    Sent a, b;
    if (!read_sent(number(query_value(v.request, "a")), a) ||
        !read_sent(number(query_value(v.request, "b")), b))
        return not_found(v);
    std::vector<MatchedPart> parts;
    std::string error = notare::matched_parts(
        {a.name, a.language, a.source}, {b.name, b.language, b.source}, scratch_root(), parts);
    std::vector<AlikePair> pairs;
    // Runs only when the first comparison worked, so that its error is not overwritten. The
    // threshold of 1 percent lets even a slight likeness give its shares; when no pair comes back,
    // both are shown as 0%.
    if (error.empty())
        error =
            notare::alike_pairs({{a.name, a.language, a.source}, {b.name, b.language, b.source}}, 1,
                                scratch_root(), pairs);
    if (!error.empty())
        return fail(v, 500, "Comparația nu s-a putut face", error);
    const int a_in_b = pairs.empty() ? 0 : pairs[0].first_in_second;
    const int b_in_a = pairs.empty() ? 0 : pairs[0].second_in_first;
    const auto head = [](const Sent& s) {
        return "<h2><a href=\"/trimitere/" + std::to_string(s.id) + "\">#" + std::to_string(s.id) +
               "</a> " + esc(s.name) + "</h2>";
    };
    std::string body =
        "<h1>Alături: " + esc(a.name) + " și " + esc(b.name) + "</h1><p>" +
        (a.exercise == b.exercise ? "Problema " + esc(a.exercise) + ". " : std::string()) + "<b>" +
        std::to_string(a_in_b) + "%</b> din sursa lui " + esc(a.name) + " se găsește în a lui " +
        esc(b.name) + ", <b>" + std::to_string(b_in_a) + "%</b> din a lui " + esc(b.name) +
        " în a lui " + esc(a.name) + ". " +
        (parts.empty() ? std::string("Nicio parte nu e la fel.")
                       : "Părțile la fel au aceeași culoare și același număr, "
                         "chiar dacă numele din ele diferă.") +
        "</p><div class=\"alaturi\"><div>" + head(a) + marked(a, parts, true) + "</div><div>" +
        head(b) + marked(b, parts, false) + "</div></div>";
    return page(v, "Alături", body);
}

} // namespace

Response teacher_alike(Visit& v, const Args&) {
    return pairs_page(v);
}

Response teacher_alike_pair(Visit& v, const Args&) {
    return side_by_side(v);
}

} // namespace judecator
