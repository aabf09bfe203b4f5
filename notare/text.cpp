/*
 * Checks UTF-8 one character at a time and builds on that the text that is displayed. utf8_length
 * does the decoding; valid_utf8 and shown step through the text by the length it returns and treat
 * 0 as a bad byte. The functions keep no state.
 */
#include "text.h"

#include <cstdio>

namespace notare {

size_t utf8_length(const std::string& text, size_t at) {
    // Past the end this gives 0, which is no continuation byte, so a character cut short fails
    // without reading outside the text. `at` itself must be inside the text, or that 0 counts as a
    // one-byte character.
    const auto byte = [&](size_t k) {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    const unsigned c = byte(0);
    const auto continues = [&](size_t k, unsigned low, unsigned high) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return continues(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte has a narrower range after two lead bytes: E0 needs at least A0, which
        // rules out overlong forms, and ED at most 9F, which rules out surrogates.
        const unsigned low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return continues(1, low, high) && continues(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return continues(1, low, high) && continues(2, 0x80, 0xBF) && continues(3, 0x80, 0xBF) ? 4
                                                                                               : 0;
    }
    return 0;
}

bool valid_utf8(const std::string& text) {
    for (size_t k = 0; k < text.size();) {
        const size_t n = utf8_length(text, k);
        if (n == 0)
            return false;
        k += n;
    }
    return true;
}

std::string shown(const std::string& text, bool lines_kept) {
    std::string s;
    for (size_t k = 0; k < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        const size_t length = utf8_length(text, k);
        // Only one byte is consumed, so a valid character right after a bad byte is still
        // recognised.
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
            k++;
        } else if (length == 1 && (c < 32 || c == 127) &&
                   !(lines_kept && (c == '\n' || c == '\t'))) {
            // Maps a control code to its caret letter: 27 gives 91, shown as ^[, and 127 gives 191
            // % 128 = 63, shown as ^?.
            s += "^" + std::string(1, static_cast<char>((c + 64) % 128));
            k++;
        } else {
            s.append(text, k, length);
            k += length;
        }
    }
    return s;
}

std::string trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(" \t\r\n") + 1 - start);
}

} // namespace notare
