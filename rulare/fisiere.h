// Whole files read and written at once.
#pragma once

#include <string>

namespace rulare {

// A whole file's bytes ("" when it cannot be read).
std::string read_file(const std::string& path);

// Replaces the file with `text`; false when it cannot be written whole.
bool write_file(const std::string& path, const std::string& text);

} // namespace rulare
