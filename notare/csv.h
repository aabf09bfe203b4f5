// CSV files as a Romanian spreadsheet opens them: UTF-8 with a byte order mark (without it Excel
// reads the bytes as Windows-1250), ';' between fields (Romanian Excel takes ',' for the decimal
// comma), CR LF line ends; a field that a spreadsheet would run as a formula kept as text.
#pragma once

#include <string>
#include <vector>

namespace notare {

// One field, quoted when it holds a separator, a quote or a line break.
std::string csv_field(const std::string& text);

// One line of fields, its line end included.
std::string csv_row(const std::vector<std::string>& fields);

// A whole file: the byte order mark, then each row.
std::string csv_file(const std::vector<std::vector<std::string>>& rows);

} // namespace notare
