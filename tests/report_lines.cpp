/*
 * Finds the parts of a report line by splitting it into words, then cuts the original line at the
 * places of those words, so that the spacing inside a description survives. The row reader and the
 * function that strips measurements share one test of how a line ends. CSV lines are read
 * separately, character by character.
 */
#include "report_lines.h"

#include "harness.h"

#include <algorithm>

namespace {

// Needs digits on both sides of a single point: "0.12" passes, while "5", ".5", "5.", "-1.5" and
// "1.2.3" do not.
bool is_decimal(const std::string& word) {
    const size_t point = word.find('.');
    return point != std::string::npos && point > 0 && point + 1 < word.size() &&
           word.find_first_not_of("0123456789", point + 1) == std::string::npos &&
           word.find_first_not_of("0123456789") == point;
}

// Whether the words end in "SECONDS s MEGABYTES MB".
bool ends_in_time_and_memory(const std::vector<std::string>& words) {
    const size_t n = words.size();
    // The length is tested first because n - 4 would wrap around on a shorter list.
    return n >= 4 && is_decimal(words[n - 4]) && words[n - 3] == "s" && is_decimal(words[n - 2]) &&
           words[n - 1] == "MB";
}

} // namespace

std::vector<std::string> words_of(const std::string& text, const char* between) {
    std::vector<std::string> words;
    for (size_t at = text.find_first_not_of(between); at != std::string::npos;) {
        // The last word has no separator after it; the minimum turns npos into the end of the
        // text.
        const size_t end = std::min(text.find_first_of(between, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(between, end);
    }
    return words;
}

bool report_row(const std::string& line, ReportRow& row) {
    const std::vector<std::string> words = words_of(line);
    const size_t n = words.size();
    // Six words are the number, at least one for the test and its verdict, and the four of time
    // and memory.
    if (n < 6 || words[0].find_first_not_of("0123456789") != std::string::npos ||
        !ends_in_time_and_memory(words))
        return false;
    // Searching from the right skips an equal time inside the description. In "3  mic corect  0.12
    // s 4.50 MB", from is 1 and to is 15, which leaves "mic corect" once trimmed.
    const size_t from = line.find(words[0]) + words[0].size(),
                 to = line.rfind(words[n - 4] + " s ");
    // Exactly two spaces must follow the number; one, or three and more, reject the line.
    if (line.compare(from, 3, "   ") == 0 || line.compare(from, 2, "  ") != 0)
        return false;
    row.test = std::stoi(words[0]);
    row.what_and_verdict = line.substr(from + 2, to - from - 2);
    row.what_and_verdict.erase(row.what_and_verdict.find_last_not_of(' ') + 1);
    row.seconds = std::stod(words[n - 4]);
    return true;
}

std::vector<ReportRow> report_rows(const std::string& report) {
    std::vector<ReportRow> rows;
    ReportRow row;
    for (const std::string& line : lines_of(report))
        if (report_row(line, row))
            rows.push_back(row);
    return rows;
}

std::string without_time_and_memory(const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    if (!ends_in_time_and_memory(words))
        return line;
    std::string kept = line.substr(0, line.rfind(" " + words[words.size() - 4] + " s "));
    kept.erase(kept.find_last_not_of(' ') + 1);
    return kept;
}

std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t k = 0; k < line.size(); k++) {
        // A doubled quote inside quotes is one literal quote, so this comes before the toggle:
        // a,"b,""c""" gives the fields a and b,"c". An empty line still gives one empty field.
        if (line[k] == '"' && quoted && k + 1 < line.size() && line[k + 1] == '"')
            fields.back() += line[++k];
        else if (line[k] == '"')
            quoted = !quoted;
        else if (line[k] == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += line[k];
    }
    return fields;
}
