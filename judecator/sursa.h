// A student's source as they wrote it, for the pages: its line ends as one (CR LF or CR), a byte
// order mark not shown, text that is not UTF-8 read as Windows-1250; the bytes graded are never
// these, but the bytes sent.
#pragma once

#include <string>

namespace judecator {

// The text for display, in UTF-8 but for the bytes Windows-1250 has no character for (esc()
// shows those as \xHH); `windows` says whether it was read as Windows-1250.
std::string readable_text(const std::string& bytes, bool* windows);

// The source as HTML: a <pre> of its lines, each numbered and the target of #L<number>. A source
// too long for a page shows its first lines, saying so, with a link to `whole`, its download.
std::string source_listing(const std::string& bytes, const std::string& whole);

// The compiler's messages as HTML, the graded file (solutie.cpp, solutie.c) named `file_name`
// (the student's own; "" keeps it) and each of its "name:line" a link to the listing's line;
// too many for a page, their first lines, saying so.
std::string compiler_html(const std::string& output, const std::string& file_name);

} // namespace judecator
