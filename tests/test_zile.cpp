/*
 * Table-driven tests for the program run as "zile", which prompts for five characters and then
 * prints sequences built from the first three, valued 1, 2 and 3 in order of entry. The expected
 * text is a 70-line table written with a, b and c, in which two neighbouring values add up to at
 * most 4, so "a c" and "b b" may stand side by side but "b c" and "c c" may not. Inputs with other
 * characters reuse that table through substitution. A second test covers input that runs out
 * before the fifth character.
 */
#include "harness.h"

#include <gtest/gtest.h>

namespace {

const Rows keyboard{"", ""};

// The five prompts run together without blanks or line breaks, so the first sequence follows
// directly on the last prompt: "...vineria a a a a".
const std::string PROMPTS = "lunimartimiercurijoivineri";

// Every accepted sequence for the characters a, b, c of values 1, 2, 3.
const std::string LINES = "a a a a a \na a a a b \na a a a c \na a a b a \na a a b b \n"
                          "a a a c a \na a b a a \na a b a b \na a b a c \na a b b a \n"
                          "a a b b b \na a c a a \na a c a b \na a c a c \na b a a a \n"
                          "a b a a b \na b a a c \na b a b a \na b a b b \na b a c a \n"
                          "a b b a a \na b b a b \na b b a c \na b b b a \na b b b b \n"
                          "a c a a a \na c a a b \na c a a c \na c a b a \na c a b b \n"
                          "a c a c a \nb a a a a \nb a a a b \nb a a a c \nb a a b a \n"
                          "b a a b b \nb a a c a \nb a b a a \nb a b a b \nb a b a c \n"
                          "b a b b a \nb a b b b \nb a c a a \nb a c a b \nb a c a c \n"
                          "b b a a a \nb b a a b \nb b a a c \nb b a b a \nb b a b b \n"
                          "b b a c a \nb b b a a \nb b b a b \nb b b a c \nb b b b a \n"
                          "b b b b b \nc a a a a \nc a a a b \nc a a a c \nc a a b a \n"
                          "c a a b b \nc a a c a \nc a b a a \nc a b a b \nc a b a c \n"
                          "c a b b a \nc a b b b \nc a c a a \nc a c a b \nc a c a c \n";

// The same lines with other characters for the values 1, 2 and 3.
std::string lines_with(const std::string& one, const std::string& two, const std::string& three) {
    std::string out;
    // The replacements are strings because one character may take several bytes in UTF-8. Blanks
    // and line breaks are copied unchanged, so the layout of the table is kept.
    for (char ch : LINES)
        out += ch == 'a' ? one : ch == 'b' ? two : ch == 'c' ? three : std::string(1, ch);
    return out;
}

TEST(Zile, Sequences) {
    // The fourth and fifth characters must be typed but do not appear in the expected lines. Some
    // literals are split because a hex escape takes in as many hex digits as follow it: "\x80ab"
    // would be read as one escape, not as a byte followed by "ab".
    check("zile",
          {
              keyboard.ok("all on one line", "abcde\n", PROMPTS + LINES),
              keyboard.ok("one per line", "a\nb\nc\nd\ne\n", PROMPTS + LINES),
              keyboard.ok("blanks between", "  a b\tc\r\n\nd e", PROMPTS + LINES),
              keyboard.ok("letters with diacritics", "\xc4\x83\xc3\xa2\xc3\xae\xc8\x99\xc8\x9b\n",
                          PROMPTS + lines_with("\xc4\x83", "\xc3\xa2", "\xc3\xae")),
              keyboard.ok("four-byte character",
                          "\xf0\x9f\x98\x80"
                          "ab\xc8\x99"
                          "z",
                          PROMPTS + lines_with("\xf0\x9f\x98\x80", "a", "b")),
              // The blank after a lead byte is skipped, not taken into its character.
              keyboard.ok("a lead byte, then a blank", "\xc8 ab\ncd",
                          PROMPTS + lines_with("\xc8", "a", "b")),
              keyboard.ok("a character of U+F000 and up is no byte order mark",
                          "\xef\xbd\xa1"
                          "bcde",
                          PROMPTS + lines_with("\xef\xbd\xa1", "b", "c")),
          });
}

// The message names the character that is missing: the one after the last prompt shown.
TEST(Zile, InputEndsTooSoon) {
    const std::string message = "intrarea s-a terminat inainte de ";
    // A prompt comes before its character is read, so the expected output holds one prompt more
    // than the characters typed: "ab" gives three prompts and the third character is reported
    // missing. Blanks do not count as characters, while a lone lead byte does, so "abc\xc8" makes
    // four and the fifth is missing.
    check("zile", {
                      Case("nothing typed")
                          .prints("luni")
                          .fails(message + "primul caracter, cel de dupa luni"),
                      Case("only blanks")
                          .type(" \n\t\n")
                          .prints("luni")
                          .fails(message + "primul caracter, cel de dupa luni"),
                      Case("two characters")
                          .type("ab")
                          .prints("lunimartimiercuri")
                          .fails(message + "al treilea caracter, cel de dupa miercuri"),
                      Case("three characters")
                          .type("abc\n")
                          .prints("lunimartimiercurijoi")
                          .fails(message + "al patrulea caracter, cel de dupa joi"),
                      Case("four characters")
                          .type("ab\ncd")
                          .prints("lunimartimiercurijoivineri")
                          .fails(message + "al cincilea caracter, cel de dupa vineri"),
                      // The lead byte stands alone; what follows it is not part of its character.
                      Case("a lead byte at the end of the input")
                          .type("abc\xc8")
                          .prints("lunimartimiercurijoivineri")
                          .fails(message + "al cincilea caracter, cel de dupa vineri"),
                  });
}

} // namespace
