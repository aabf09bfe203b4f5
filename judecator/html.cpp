/*
 * Turns text, times and verdict kinds into the strings that pages are made of, and holds the
 * script and style sheet they use. esc() and json() first pass their text through shown(), then
 * escape what has a meaning where it will stand; markdown() hands its text to md4c and falls back
 * on esc(). The table verdict_kinds() feeds both the colours in STYLE and the words in
 * kind_legend(), tied together by class names made of k- and the abbreviation. The time functions
 * all work in the process's local time zone, and no function keeps state between calls.
 */
#include "html.h"

#include "text.h"
#include "verdict.h"

#include <md4c-html.h>

#include <cstdio>
#include <ctime>

namespace judecator {

using notare::kind_named;
using notare::KindInfo;
using notare::shown;
using notare::verdict_kinds;

namespace {

// Each verdict kind's colours, in its cells and in a legend.
std::string kind_styles() {
    std::string css;
    // The abbreviation goes into the class names as it is, so it must be made of characters a CSS
    // name allows. An empty text_colour leaves the colour rule out; the pointer is dereferenced,
    // so it must not be null.
    for (const KindInfo& k : verdict_kinds())
        css += std::string("td.k-") + k.abbrev + ", .legenda .k-" + k.abbrev +
               " { background: " + k.colour + ";" +
               (*k.text_colour ? std::string(" color: ") + k.text_colour + ";" : "") + " }\n";
    return css;
}

// md4c calls this several times for one text, each time with the next piece of HTML. A piece has a
// length and no ending zero, so it is appended by size.
void append(const MD_CHAR* text, MD_SIZE size, void* out) {
    static_cast<std::string*>(out)->append(text, size);
}

} // namespace

// One pass over the text, so the & of an entity just written is not escaped again. Calling this
// twice on the same text would make the page show the entities themselves.
std::string esc(const std::string& text) {
    const std::string safe = shown(text, true);
    std::string out;
    out.reserve(safe.size());
    for (const char c : safe)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    return out;
}

// An unknown kind comes back as its own text, escaped. The table's words are returned as they
// stand, so they must already be fit for HTML.
std::string kind_words(const std::string& kind) {
    const KindInfo* k = kind_named(kind);
    return k ? k->words : esc(kind);
}

// The colours of the class table's cells, each with its words, as the cells show no letters.
std::string kind_legend() {
    std::string out;
    for (const KindInfo& k : verdict_kinds())
        out += std::string("<span class=\"k-") + k.abbrev + "\">" + k.words + "</span>";
    // This state's span is added by hand after the table's kinds; STYLE has the matching
    // k-asteapta rule, and the class name must stay the same in both.
    return out + "<span class=\"k-asteapta\">… în coadă sau în evaluare</span>";
}

std::string json(const std::string& text) {
    std::string out = "\"";
    // What is not shown as it is (invalid bytes as \xHH) is shown in the string, not read as
    // one of JSON's escapes.
    for (const char c : shown(text, true))
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '<')
            out += "\\u003c";
        else
            out += c;
    return out + "\"";
}

// The callback fills `out` while md4c parses, so a failure can leave half a statement in it; that
// part is dropped and the whole source is shown escaped instead.
std::string markdown(const std::string& text) {
    std::string out;
    if (md_html(text.data(), static_cast<MD_SIZE>(text.size()), append, &out,
                MD_DIALECT_GITHUB | MD_FLAG_NOHTML, 0) != 0)
        return "<pre>" + esc(text) + "</pre>";
    return out;
}

// localtime_r fills a struct of this call's own, as pages can be built on several threads at once.
// A time that cannot be converted gives an empty string.
std::string when(long long seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    char text[32] = "";
    if (localtime_r(&t, &local))
        std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

// sscanf must read exactly five values: fewer means a broken time, and a sixth means %c found
// something after the minutes. So 2026-12-20T17:05 gives 5 and is taken, while 2026-12-20T17:05:30
// gives 6 and is refused.
int64_t parse_time(const std::string& text) {
    struct tm t {};
    int year, month, day, hour, minute;
    char extra;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &extra) != 5)
        return -1;
    // struct tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether summer time is in force on that date; a 0
    // would shift times typed in summer by an hour where clocks change.
    t.tm_isdst = -1;
    const time_t at = mktime(&t);
    return at == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(at);
}

// Writes the format that parse_time() reads, with the seconds dropped: 17:05:42 comes back as
// 17:05.
std::string time_field(int64_t at) {
    if (!at)
        return "";
    const time_t t = static_cast<time_t>(at);
    struct tm local {};
    char text[32] = "";
    if (localtime_r(&t, &local))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local);
    return text;
}

// The live part takes only the first element with data-viu. Each fetch is scheduled after the
// previous one has ended, 2 seconds after a success and 10 after a failure, so slow answers do not
// pile up. The answer is put in as HTML, so the address must return a fragment already escaped.
const char* const SCRIPT =
    R"(// Live parts: an element with data-viu is fetched again every few seconds from the address
// it names and replaced, until what comes back holds an element with data-gata.
(function () {
  'use strict';
  var live = document.querySelector('[data-viu]');
  if (!live || !window.fetch) return;
  var address = live.getAttribute('data-viu');
  function again(delay) { window.setTimeout(tick, delay); }
  function tick() {
    window.fetch(address, { credentials: 'same-origin', cache: 'no-store' })
      .then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
      .then(function (text) {
        live.innerHTML = text;
        if (!live.querySelector('[data-gata]')) again(2000);
      })
      .catch(function () { again(10000); });
  }
  if (!live.querySelector('[data-gata]')) again(2000);
})();
// A link to a collapsed box (the common rules below a statement) opens it.
(function () {
  'use strict';
  function open(hash) {
    var box = hash && document.getElementById(hash.slice(1));
    if (box && box.tagName === 'DETAILS') box.open = true;
  }
  document.addEventListener('click', function (e) {
    var a = e.target.closest && e.target.closest('a[href^="#"]');
    if (a) open(a.getAttribute('href'));
  });
  window.addEventListener('hashchange', function () { open(window.location.hash); });
  open(window.location.hash);
})();
// A form in a table's row brings its page back at that row (#its id), not at the top.
document.addEventListener('submit', function (e) {
  'use strict';
  var form = e.target, row = form.closest && form.closest('tr[id]');
  var action = form.getAttribute('action') || '';
  if (row && action.indexOf('#') < 0) form.setAttribute('action', action + '#' + row.id);
});
)";

// Filled while static objects are initialized, since it calls kind_styles(): verdict_kinds() must
// work before main starts, and another file's static initializer cannot count on this string being
// ready.
const std::string STYLE = R"(body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 16px;
  margin: 0; color: #1d1d1d; background: #fafafa; }
header { background: #23466e; color: #fff; padding: 8px 24px; display: flex;
  align-items: center; gap: 24px; flex-wrap: wrap; }
header a, header button { color: #fff; }
header .titlu { font-weight: bold; font-size: 18px; text-decoration: none; }
header nav { display: flex; gap: 16px; flex-wrap: wrap; flex: 1; }
header form { margin: 0; }
header button { background: none; border: 1px solid #fff; border-radius: 4px; padding: 3px 10px;
  cursor: pointer; font-size: 14px; }
main { max-width: 1180px; margin: 0 auto; padding: 12px 24px 40px; background: #fff;
  min-height: 80vh; }
h1 { font-size: 24px; margin: 12px 0; }
h2 { font-size: 20px; margin: 20px 0 8px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #bbb; padding: 4px 8px; text-align: left; vertical-align: top; }
th { background: #eef1f5; }
pre, code { font-family: "DejaVu Sans Mono", monospace; font-size: 14px; }
pre { background: #f3f3f3; border: 1px solid #ddd; padding: 8px; overflow-x: auto;
  white-space: pre-wrap; }
details.enunt { margin: 16px 0; border: 1px solid #ccc; padding: 4px 12px; }
details.enunt summary { cursor: pointer; font-weight: bold; }
.primul { border-left: 4px solid #d55; padding: 2px 12px; margin: 12px 0; }
.enunt { max-width: 900px; line-height: 1.45; }
.mesaj { background: #fff6d6; border: 1px solid #e0c96b; padding: 8px 12px; }
.eroare { background: #fde2e2; border: 1px solid #d88; padding: 8px 12px; }
.bun { background: #e2f5e2; border: 1px solid #8c8; padding: 8px 12px; }
form.rand { display: inline; }
label { display: block; margin: 8px 0 4px; }
input[type=text], input[type=password], input[type=number], input[type=datetime-local] {
  font-size: 16px; padding: 4px 6px; width: 280px; }
textarea { width: 100%; font-family: "DejaVu Sans Mono", monospace; font-size: 14px; }
button, input[type=submit] { font-size: 16px; padding: 4px 14px; margin: 8px 0; cursor: pointer; }
)" + kind_styles() + R"(td.k-asteapta, .legenda .k-asteapta { background: #fff; color: #777; }
td.numar { text-align: right; }
.mic { font-size: 13px; color: #555; }
.coduri td { font-size: 18px; padding: 8px 16px; }
.coduri td.cod { font-family: "DejaVu Sans Mono", monospace; font-weight: bold; }
.legenda span { display: inline-block; padding: 2px 8px; margin-right: 6px; border: 1px solid #bbb; }
.clasament th, .clasament td { padding: 6px 12px; font-size: 17px; }
.clasament tr.eu td:nth-child(-n+2) { background: #ffe58a; font-weight: bold; }
.inghetat { background: #dceeff; border-color: #7fa9d6; }
.numaratoare { font-size: 20px; }
label.bifa { margin: 3px 0; }
fieldset { border: 1px solid #ccc; margin: 12px 0; padding: 6px 12px; }
.alaturi { display: flex; gap: 16px; align-items: flex-start; }
.alaturi > div { flex: 1; min-width: 0; overflow-x: auto; }
table.sursa { width: 100%; margin: 0; font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
table.sursa td { border: none; padding: 0 6px; white-space: pre; }
table.sursa td.nr { color: #888; text-align: right; width: 1%; }
table.sursa td.eticheta { font-weight: bold; width: 1%; }
tr.p0 { background: #ffe08a; } tr.p1 { background: #a9d8ff; } tr.p2 { background: #b8efb8; }
tr.p3 { background: #f7bde2; } tr.p4 { background: #d9c9ff; } tr.p5 { background: #ffcba4; }
input.cod { font-family: "DejaVu Sans Mono", monospace; letter-spacing: 2px; }
.obiceiuri { background: #fff6d6; border: 1px solid #e0c96b; padding: 4px 12px; margin: 12px 0; }
.obiceiuri h2 { margin-top: 8px; }
.obiceiuri li { margin: 4px 0; }
pre.sursa { white-space: pre; tab-size: 4; padding-left: 0; }
pre.sursa .linie { display: block; }
pre.sursa .linie:target { background: #fde2e2; }
pre.sursa .nr { display: inline-block; width: 3.5em; padding-right: 8px; margin-right: 8px;
  text-align: right; color: #777; border-right: 1px solid #ccc; text-decoration: none;
  user-select: none; }
pre.compilator a { color: #a00; font-weight: bold; }
.la-fel { color: #444; }
tr.schimbat td { background: #fffbe6; }
.fisiere { font-size: 14px; }
.cartonase { display: none; }
.cartonas { border: 1px dashed #555; padding: 6px 14px; margin: 0 0 8px; break-inside: avoid;
  page-break-inside: avoid; font-size: 15px; }
.cartonas p { margin: 4px 0; }
.cartonas .nume { font-size: 20px; font-weight: bold; }
.cartonas .cod, .cartonas .adresa { font-family: "DejaVu Sans Mono", monospace; font-size: 20px;
  letter-spacing: 1px; }
.cartonas ol { margin: 4px 0; padding-left: 22px; }
@media print { header, form, .nu-tipari { display: none; } main { max-width: none; }
  .cartonase { display: grid; grid-template-columns: 1fr 1fr; gap: 0 12px; } }
)";

} // namespace judecator
