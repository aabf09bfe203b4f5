#include "harness.h"

#include <gtest/gtest.h>

namespace {

Case typed(const std::string& name, const std::string& line, const std::string& out,
           const char* file = __builtin_FILE(), int l = __builtin_LINE()) {
    return Case(name, file, l).type(line).prints(out);
}

TEST(Majuscule, Words) {
    const std::string long_word = std::string(260, 'a');
    check("majuscule",
          {
              typed("three words", "ana are mere\n", "Ana\nAre\nMere\n"),
              typed("punctuation and digits", "ana-maria, 2 mere!\n", "Ana\nMaria\nMere\n"),
              typed("only the first letter changes", "eLEV\n", "ELEV\n"),
              typed("every letter of the set", "qwertyuiopasdfghjklzxcvbnm MNBVCXZ\n",
                    "Qwertyuiopasdfghjklzxcvbnm\nMNBVCXZ\n"),
              typed("neighbours of the letters separate", "a@b[c`d{e\n", "A\nB\nC\nD\nE\n"),
              typed("separators at both ends", "  ..ana  \n", "Ana\n"),
              typed("no letters", "  123 ,.!\n", ""),
              typed("empty line", "\n", ""),
              typed("no input at all", "", ""),
              typed("diacritics separate", "m\xc3\xa2ine \xc8\x99tiu\n", "M\nIne\nTiu\n"),
              typed("tabs separate", "ana\tare\n", "Ana\nAre\n"),
              typed("only the first line", "ana\nare\n", "Ana\n"),
              typed("no final line break", "ana", "Ana\n"),
              typed("CR LF line", "ana are\r\n", "Ana\nAre\n"),
              typed("NUL byte separates", std::string("ana\0are\n", 8), "Ana\nAre\n"),
              typed("line over 250 characters", long_word + " b\n",
                    "A" + long_word.substr(1) + "\nB\n"),
          });
}

} // namespace
