// What the judge's pages are made of: text made safe for HTML (and JSON), statements rendered
// from Markdown, the page around a body, and the files served as they are (style and script).
#pragma once

#include "text.h"

#include <cstdint>
#include <string>

namespace judecator {

// Whether every byte of a text is part of a valid UTF-8 character: the library's check.
using notare::valid_utf8;

// Text safe inside an element or a quoted attribute: a byte that is not valid UTF-8 shows as
// \xHH, a control character (but line breaks and tabs) as ^X, and & < > " ' are escaped.
std::string esc(const std::string& text);

// Text as a JSON string, quotes included, invalid UTF-8 shown as esc() shows it (a \xHH as
// those four characters).
std::string json(const std::string& text);

// Markdown (GitHub's dialect: tables) as HTML; raw HTML in the text is escaped, not passed on.
std::string markdown(const std::string& text);

// A time as the pages write it, e.g. "20.12.2026 17:05".
std::string when(long long seconds);

// A time typed as "YYYY-MM-DDTHH:MM" (a form's datetime-local), local time; -1 when it is not one.
int64_t parse_time(const std::string& text);

// A time as a datetime-local field holds it, "" for 0 (none).
std::string time_field(int64_t at);

// A verdict's two letters (a result's first kind) in words, for who does not tell colours apart.
std::string kind_words(const std::string& kind);

// The legend of the verdicts' colours: a span of each kind's, with its two letters and its words.
std::string kind_legend();

// The script of the live parts, and the style sheet (each verdict's colours from the library's
// table of kinds).
extern const char* const SCRIPT;
extern const std::string STYLE;

} // namespace judecator
