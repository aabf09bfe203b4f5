/*
 * Moves whole files through binary streams, their bytes unchanged.
 */
#include "fisiere.h"

#include <fstream>
#include <sstream>

namespace rulare {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Buffered bytes are written out before the test, so a full disk gives false.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace rulare
