/*
 * Builds CSV text from the inside out: csv_file puts the byte order mark before rows from csv_row,
 * which joins fields from csv_field.
 */
#include "csv.h"

namespace notare {

std::string csv_field(const std::string& text) {
    std::string value = text;
    // The apostrophe goes on before the quoting test, so =1;2 first becomes '=1;2 and then gets
    // its quotes around both.
    if (!value.empty() && std::string("=+-@").find(value[0]) != std::string::npos)
        value = "'" + value;
    if (value.find_first_of(";\"\n\r") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string csv_row(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t k = 0; k < fields.size(); k++)
        line += (k > 0 ? ";" : "") + csv_field(fields[k]);
    return line + "\r\n";
}

std::string csv_file(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "\xEF\xBB\xBF";
    for (const auto& row : rows)
        text += csv_row(row);
    return text;
}

} // namespace notare
