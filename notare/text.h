// Text that a solution, a student or a teacher wrote, made safe to show: whether its bytes are
// UTF-8, each byte that is not shown so that it cannot garble a terminal or a page, and the
// blanks at its ends.
#pragma once

#include <string>

namespace notare {

// The length of the valid UTF-8 character that starts at text[at], or 0 when it is not one
// (an overlong form, a surrogate, past U+10FFFF, cut short).
size_t utf8_length(const std::string& text, size_t at);

// Whether every byte of a text is part of a valid UTF-8 character.
bool valid_utf8(const std::string& text);

// A text as the report and the pages show it: a byte that is not part of valid UTF-8 as \xHH, a
// control character as ^X (line breaks and tabs kept where `lines_kept`), so that what a
// solution wrote cannot garble the terminal.
std::string shown(const std::string& text, bool lines_kept = false);

// The text without the blanks (spaces, tabs, line ends) at either end, as a form's field is read.
std::string trim(const std::string& text);

} // namespace notare
