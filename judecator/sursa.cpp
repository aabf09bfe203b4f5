#include "sursa.h"

#include "generatoare.h"
#include "html.h"

#include <algorithm>
#include <cctype>

namespace judecator {

namespace {

// Windows-1250 (the code page of Romanian Windows, in which Code::Blocks and Dev-C++ save by
// default) from 0x80 to 0xFF, as Unicode code points; 0 where the code page has no character.
const unsigned short CP1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

void append_utf8(std::string& out, unsigned c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool starts_with(const std::string& text, size_t at, const std::string& prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

} // namespace

std::string readable_text(const std::string& bytes, bool* windows) {
    const std::string body = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    std::string text;
    const bool utf8 = valid_utf8(body);
    if (windows)
        *windows = !utf8;
    for (size_t k = 0; k < body.size(); k++) {
        const unsigned char c = static_cast<unsigned char>(body[k]);
        if (c == '\r') {
            // CR LF is one line end, as is a CR alone.
            text += '\n';
            if (k + 1 < body.size() && body[k + 1] == '\n')
                k++;
        } else if (c < 0x80 || utf8) {
            text += static_cast<char>(c);
        } else if (CP1250[c - 0x80] == 0) {
            text += static_cast<char>(c); // shown as \xHH by esc()
        } else {
            append_utf8(text, CP1250[c - 0x80]);
        }
    }
    return text;
}

namespace {

// The most that a page shows of a source's listing and of the compiler's messages, each: with the
// page around them the two stay under 1 MB whatever a student sends, where 64 KB of one-letter
// lines made 3 MB of numbered lines. An ordinary source is shown whole.
const size_t LISTING_BYTES = 384 * 1024;
const size_t MESSAGES_BYTES = 384 * 1024;
// The most one character grows when escaped: " is &quot;.
const size_t ESCAPED_GROWTH = 6;

// The lines of a text, the last one without its line end as well.
size_t lines_in(const std::string& text) {
    return text.empty() ? 1 : 1 + std::count(text.begin(), text.end() - 1, '\n');
}

// The start of `text` whose escaped form fits in `room` bytes, cut before a character.
std::string fitting_start(const std::string& text, size_t room) {
    size_t n = std::min(text.size(), room / ESCAPED_GROWTH);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n--;
    return text.substr(0, n);
}

std::string numbered_line(size_t line, const std::string& text) {
    const std::string n = std::to_string(line);
    return "<span class=\"linie\" id=\"L" + n + "\"><a class=\"nr\" href=\"#L" + n + "\">" + n +
           "</a>" + esc(text) + "\n</span>";
}

// What a page shows of a text of `lines` lines, in words: its first `shown` lines, or the start of
// the first one.
std::string shown_words(size_t shown, size_t lines) {
    const std::string all = notare::counted(static_cast<long long>(lines), "un rând", "rânduri");
    if (shown == 0)
        return lines == 1 ? "se vede doar începutul"
                          : "se vede doar începutul primului rând, din " + all;
    if (shown == 1)
        return "se vede doar primul rând, din " + all;
    return "se văd doar primele " + notare::counted(static_cast<long long>(shown), "", "rânduri") +
           ", din " + all;
}

// What a listing cut short says: how much of the source it shows, and where the rest is.
std::string listing_cut(size_t shown, size_t lines, const std::string& whole) {
    return "<p class=\"mesaj\">Sursa e prea lungă pentru o pagină: aici " +
           shown_words(shown, lines) + ". Toată sursa e în fișierul ei: <a href=\"" + esc(whole) +
           "\">descarcă sursa</a>.</p>";
}

} // namespace

std::string source_listing(const std::string& bytes, const std::string& whole) {
    bool windows = false;
    const std::string text = readable_text(bytes, &windows);
    std::string out;
    if (windows)
        out += "<p class=\"mic\">Sursa nu este scrisă în UTF-8: e arătată ca Windows-1250 "
               "(cum o salvează Code::Blocks și Dev-C++ pe un Windows în română). Se evaluează "
               "exact cum a fost trimisă.</p>";
    out += "<pre class=\"sursa\">";
    size_t start = 0, shown = 0;
    do {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = numbered_line(shown + 1, text.substr(start, end - start));
        if (out.size() + line.size() > LISTING_BYTES) {
            if (shown == 0) // one long line: its start
                out += numbered_line(1, fitting_start(text.substr(start, end - start),
                                                      LISTING_BYTES - out.size() - 128));
            return out + "</pre>" + listing_cut(shown, lines_in(text), whole);
        }
        out += line;
        shown++;
        start = end + 1;
    } while (start < text.size());
    return out + "</pre>";
}

namespace {

bool word_at(const std::string& text, size_t at) {
    return at < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_');
}

// The graded file's name at text[at], alone: a name inside another (eu_solutie.cpp,
// solutie.cpp.o) is not the graded file.
bool graded_name_at(const std::string& text, size_t at, const std::string& name) {
    return starts_with(text, at, name) && !word_at(text, at + name.size()) &&
           !(at > 0 && (word_at(text, at - 1) || text[at - 1] == '/'));
}

// The graded file named at text[at] as the student's `shown`, with its line a link to the
// listing's (gcc's "name:line:" and Python's "name", line N); `at` moves past what it took.
std::string named_file(const std::string& text, size_t& at, const std::string& name,
                       const std::string& shown) {
    const size_t after_name = at + name.size();
    const std::string after = starts_with(text, after_name, ":")           ? ":"
                              : starts_with(text, after_name, "\", line ") ? "\", line "
                                                                           : "";
    size_t digits = after_name + after.size();
    while (!after.empty() && digits < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[digits])))
        digits++;
    const size_t first = after_name + after.size();
    const std::string line = digits > first ? text.substr(first, digits - first) : "";
    if (line.empty() || line.size() > 7) {
        at = after_name;
        return shown;
    }
    at = digits;
    return "<a href=\"#L" + line + "\">" + shown + esc(after) + line + "</a>";
}

// One line of the compiler's messages as HTML.
std::string message_html(const std::string& text, const std::string& file_name) {
    static const std::string graded[] = {"solutie.cpp", "solutie.pas", "solutie.py", "solutie.c"};
    std::string out;
    for (size_t k = 0; k < text.size();) {
        bool named = false;
        for (const std::string& name : graded)
            if (graded_name_at(text, k, name)) {
                out += named_file(text, k, name, esc(file_name.empty() ? name : file_name));
                named = true;
                break;
            }
        if (!named) {
            const size_t end = std::min(text.find("solutie.", k + 1), text.size());
            out += esc(text.substr(k, end - k));
            k = end;
        }
    }
    return out;
}

} // namespace

std::string compiler_html(const std::string& output, const std::string& file_name) {
    const std::string text = readable_text(output, nullptr);
    std::string out;
    size_t start = 0, shown = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        const std::string line = message_html(text.substr(start, end - start), file_name);
        if (out.size() + line.size() > MESSAGES_BYTES) {
            if (shown == 0) // one long line: its start
                out += esc(fitting_start(text.substr(start, end - start), MESSAGES_BYTES)) + "\n";
            return out + "… Mesajele compilatorului sunt prea multe pentru o pagină: aici " +
                   shown_words(shown, lines_in(text)) +
                   ". Corectează întâi prima greșeală: de obicei, celelalte vin din ea.";
        }
        out += line;
        shown++;
        start = end;
    }
    return out;
}

} // namespace judecator
