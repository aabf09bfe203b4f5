#include "diacritice.h"

namespace notare {

namespace {

// The base letter of each code point from U+00C0 to U+017F; a space keeps the character.
const char LATIN[] = "AAAAAAACEEEEIIII"
                     "DNOOOOO OUUUUY  "
                     "aaaaaaaceeeeiiii"
                     "dnooooo ouuuuy y"
                     "AaAaAaCcCcCcCcDd"
                     "DdEeEeEeEeEeGgGg"
                     "GgGgHhHhIiIiIiIi"
                     "IiIiJjKkkLlLlLlL"
                     "lLlNnNnNnnNnOoOo"
                     "OoOoRrRrRrSsSsSs"
                     "SsTtTtTtUuUuUuUu"
                     "UuUuWwYyYZzZzZzs";

// The code point of the two-byte UTF-8 character at text[at], or 0.
unsigned two_bytes(const std::string& text, size_t at) {
    if (at + 1 >= text.size())
        return 0;
    const unsigned a = static_cast<unsigned char>(text[at]),
                   b = static_cast<unsigned char>(text[at + 1]);
    if (a < 0xC2 || a > 0xDF || (b & 0xC0) != 0x80)
        return 0;
    return ((a & 0x1F) << 6) | (b & 0x3F);
}

} // namespace

std::string without_diacritics(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size();) {
        const unsigned c = two_bytes(text, k);
        if (c >= 0xC0 && c < 0x180 && LATIN[c - 0xC0] != ' ') {
            out += LATIN[c - 0xC0];
            k += 2;
        } else if (c >= 0x218 && c <= 0x21B) { // Ș ș Ț ț, with the comma below
            out += "SsTt"[c - 0x218];
            k += 2;
        } else if (c >= 0x300 && c < 0x370) { // a combining accent, as some keyboards send them
            k += 2;
        } else {
            out += text[k++];
        }
    }
    return out;
}

std::string folded_name(const std::string& name) {
    const std::string plain = without_diacritics(name);
    std::string out;
    bool blank = false;
    for (size_t k = 0; k < plain.size(); k++) {
        const unsigned char c = static_cast<unsigned char>(plain[k]);
        const bool nbsp =
            c == 0xC2 && k + 1 < plain.size() && static_cast<unsigned char>(plain[k + 1]) == 0xA0;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || nbsp) {
            blank = true;
            k += nbsp ? 1 : 0;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

} // namespace notare
