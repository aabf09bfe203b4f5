/*
 * Feeds majuscule one input per row and compares what it prints with the exact text expected. A
 * word is an unbroken run of ASCII letters; each is printed on its own line with the first letter
 * raised and the others as typed, and nothing after the first line break counts.
 */
#include "harness.h"

#include <gtest/gtest.h>

namespace {

const Rows keyboard{"", ""};

// The bytes @, [, ` and { sit just outside A-Z and a-z, so a range check off by one would join
// words there. The NUL row passes its length, 8, because a plain literal would end at the NUL.
TEST(Majuscule, Words) {
    const std::string long_word = std::string(260, 'a');
    check("majuscule",
          {
              keyboard.ok("three words", "ana are mere\n", "Ana\nAre\nMere\n"),
              keyboard.ok("punctuation and digits", "ana-maria, 2 mere!\n", "Ana\nMaria\nMere\n"),
              keyboard.ok("only the first letter changes", "eLEV\n", "ELEV\n"),
              keyboard.ok("every letter of the set", "qwertyuiopasdfghjklzxcvbnm MNBVCXZ\n",
                          "Qwertyuiopasdfghjklzxcvbnm\nMNBVCXZ\n"),
              keyboard.ok("neighbours of the letters separate", "a@b[c`d{e\n", "A\nB\nC\nD\nE\n"),
              keyboard.ok("separators at both ends", "  ..ana  \n", "Ana\n"),
              keyboard.ok("no letters", "  123 ,.!\n", ""),
              keyboard.ok("empty line", "\n", ""),
              keyboard.ok("no input at all", "", ""),
              keyboard.ok("diacritics separate", "m\xc3\xa2ine \xc8\x99tiu\n", "M\nIne\nTiu\n"),
              keyboard.ok("tabs separate", "ana\tare\n", "Ana\nAre\n"),
              keyboard.ok("only the first line", "ana\nare\n", "Ana\n"),
              keyboard.ok("no final line break", "ana", "Ana\n"),
              keyboard.ok("CR LF line", "ana are\r\n", "Ana\nAre\n"),
              keyboard.ok("NUL byte separates", std::string("ana\0are\n", 8), "Ana\nAre\n"),
              keyboard.ok("line over 250 characters", long_word + " b\n",
                          "A" + long_word.substr(1) + "\nB\n"),
          });
}

} // namespace
