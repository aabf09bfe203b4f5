/*
 * Gives five small list-printing programs literal input bytes and compares what they print,
 * trailing blanks included. Four tests hold tables of hand-written rows, and small helpers wrap
 * the listings in each program's fixed layout, so a row states only the list contents. The last
 * test works the other way: it takes a text already cut into characters, derives from that cut
 * what each program must print, and runs all four character programs on it. The cases share no
 * state, so their order does not matter.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// fraza_cuvinte: the four headings, each over its listing line.
std::string words(const std::string& first, const std::string& first_back, const std::string& final,
                  const std::string& final_back) {
    // Every item in a listing carries its own trailing blank, so an empty list leaves an empty
    // line under its heading and the output still has eight lines. The blank after each colon is
    // part of the expected text too.
    return "iata lista initiala afisata cap coada: \n" + first + "\n" +
           "iata lista initiala afisata coada cap: \n" + first_back + "\n" +
           "iata lista finala afisata cap coada: \n" + final + "\n" +
           "iata lista finala afisata coada cap: \n" + final_back + "\n";
}

// fraza_litere: both ways, an empty line, both ways again.
std::string five(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d) {
    // With four empty lists this comes to five line breaks, which is what the rows for an empty or
    // blank text spell out directly.
    return a + "\n" + b + "\n\n" + c + "\n" + d + "\n";
}

// The first serves fraza_cuvinte and fraza_litere, the second cuvant_st_dr and cuvant_lista. Each
// ok() call takes a label, the input and the expected output, in that order.
const Rows fraza{"fraza.in", ""}, cuvant{"cuvant.in", ""};

// Holds its own line break, so a row appends the listing line directly. That line starts with the
// byte 02 and a blank, which stay even when no character is listed.
const std::string HEADING = "iata lista initiala de la st-dr\n";

// The final list keeps the first occurrence of each word and drops the later ones, and its
// backward listing is that shortened list reversed. So "a b a" ends as "a b " and "b a ", not as
// "a b " twice. Blanks, commas and slashes separate words, in runs too; a tab does not, and
// nothing after the first line counts.
TEST(FrazaCuvinte, Lists) {
    std::string ana24;
    // 24 times four bytes makes 96, so "mereeeee" fills positions 97 to 104 and the 99th character
    // falls inside it. A program that cut the line there would print a broken word.
    for (int k = 0; k < 24; k++)
        ana24 += "ana ";
    // What a first line without words gives: all four headings, each over an empty line.
    const std::string none = words("", "", "", "");
    // The diacritics are written as raw UTF-8 bytes, so the expected text does not depend on the
    // encoding of the source. In the CR LF row the carriage return must vanish: left in place, it
    // would stick to "are" in each listing.
    check("fraza_cuvinte",
          {
              fraza.ok("three words", "ana are mere\n",
                       words("ana are mere ", "mere are ana ", "ana are mere ", "mere are ana ")),
              fraza.ok("repeats after comma and slash", "ana are mere, ana/are pere\n",
                       words("ana are mere ana are pere ", "pere are ana mere are ana ",
                             "ana are mere pere ", "pere mere are ana ")),
              fraza.ok("repeat is the last node", "a b a\n",
                       words("a b a ", "a b a ", "a b ", "b a ")),
              fraza.ok("adjacent repeats", "x x x\n", words("x x x ", "x x x ", "x ", "x ")),
              fraza.ok("repeats of several words interleaved", "a b a b c b a\n",
                       words("a b a b c b a ", "a b c b a b a ", "a b c ", "c b a ")),
              fraza.ok("case counts", "Ana ana\n",
                       words("Ana ana ", "ana Ana ", "Ana ana ", "ana Ana ")),
              fraza.ok("separators in runs and at the ends", ",  ana//are, \n",
                       words("ana are ", "are ana ", "ana are ", "are ana ")),
              fraza.ok("tab inside a word", "ana\tare\n",
                       words("ana\tare ", "ana\tare ", "ana\tare ", "ana\tare ")),
              fraza.ok("only the first line", "\nana are\n", none),
              fraza.ok("line longer than 99 characters", ana24 + "mereeeee pere\n",
                       words(ana24 + "mereeeee pere ", "pere mereeeee " + ana24,
                             "ana mereeeee pere ", "pere mereeeee ana ")),
              fraza.ok(
                  "word longer than 20 characters", "abcdefghijklmnopqrstuvwxyz0123 b\n",
                  words("abcdefghijklmnopqrstuvwxyz0123 b ", "b abcdefghijklmnopqrstuvwxyz0123 ",
                        "abcdefghijklmnopqrstuvwxyz0123 b ", "b abcdefghijklmnopqrstuvwxyz0123 ")),
              fraza.ok("diacritics", "m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine\n",
                       words("m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine ",
                             "m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine ", "m\xc3\xa2ine m\xc4\x83r ",
                             "m\xc4\x83r m\xc3\xa2ine ")),
              fraza.ok("CR LF lines", "ana are\r\nmere\r\n",
                       words("ana are ", "are ana ", "ana are ", "are ana ")),
              fraza.ok("no final line break", "ana", words("ana ", "ana ", "ana ", "ana ")),
              fraza.ok("empty file", "", none),
              fraza.ok("blanks only", "   \n\n", none),
          });
}

// Here the items are characters from the whole text, not just its first line. Whitespace is
// dropped, while punctuation counts as a character like the rest and loses its repeats: "a,b,c"
// ends as "a , b c ".
TEST(FrazaLitere, Lists) {
    // The rows with a NUL byte give explicit lengths, because a string built from a plain literal
    // would stop at the first NUL. "a \0 b \0 " is four characters with a blank after each, hence
    // 8; without the repeated NUL it is 6.
    check("fraza_litere",
          {
              fraza.ok(
                  "two lines", "ana are\nmere\n",
                  five("a n a a r e m e r e ", "e r e m e r a a n a ", "a n r e m ", "m e r n a ")),
              fraza.ok("punctuation repeats", "a,b,c\n",
                       five("a , b , c ", "c , b , a ", "a , b c ", "c b , a ")),
              fraza.ok("case counts", "Aa", five("A a ", "a A ", "A a ", "a A ")),
              fraza.ok("one character", "x", five("x ", "x ", "x ", "x ")),
              fraza.ok("same character throughout", "aa\ta a\n",
                       five("a a a a ", "a a a a ", "a ", "a ")),
              fraza.ok("repeat is the last node", "abca",
                       five("a b c a ", "a c b a ", "a b c ", "c b a ")),
              // s-comma and t-comma share their first byte: neither may be removed.
              fraza.ok("letters sharing a first byte", "\xc8\x99\xc8\x9b\n",
                       five("\xc8\x99 \xc8\x9b ", "\xc8\x9b \xc8\x99 ", "\xc8\x99 \xc8\x9b ",
                            "\xc8\x9b \xc8\x99 ")),
              fraza.ok("repeated diacritic", "\xc4\x83\xc3\xa2 \xc4\x83",
                       five("\xc4\x83 \xc3\xa2 \xc4\x83 ", "\xc4\x83 \xc3\xa2 \xc4\x83 ",
                            "\xc4\x83 \xc3\xa2 ", "\xc3\xa2 \xc4\x83 ")),
              // A lone lead byte and the character it starts are two different characters.
              fraza.ok("stray byte stands alone", "\xc8x\xc8\x99\xc8",
                       five("\xc8 x \xc8\x99 \xc8 ", "\xc8 \xc8\x99 x \xc8 ", "\xc8 x \xc8\x99 ",
                            "\xc8\x99 x \xc8 ")),
              fraza.ok("NUL byte is a character", std::string("a\0b\0", 4),
                       five(std::string("a \0 b \0 ", 8), std::string("\0 b \0 a ", 8),
                            std::string("a \0 b ", 6), std::string("b \0 a ", 6))),
              fraza.ok("CR LF lines", "ab\r\ncd\r\n",
                       five("a b c d ", "d c b a ", "a b c d ", "d c b a ")),
              fraza.ok("empty file", "", "\n\n\n\n\n"),
              fraza.ok("whitespace only", " \t\r\n\v\f", "\n\n\n\n\n"),
          });
}

// The first word is passed over, then a character is listed and the one right after it dropped, in
// turn. The dropped one may be a blank: "c u v" loses only its blanks and lists all three letters,
// while "cuv" loses the u. Whitespace before a character to be listed is skipped, which is why CR
// LF changes nothing.
TEST(CuvantStDr, Lists) {
    // Some literals are split after \x83 because a hex escape takes in every hex digit that
    // follows, and b and c are hex digits. Joined, "\x83bc" would be read as one escape too large
    // for a char.
    check(
        "cuvant_st_dr",
        {
            cuvant.ok("letters apart", "cuvant\nc u v\n", HEADING + "\x02 c u v \n"),
            cuvant.ok("letters run together", "cuvant\ncuv\n", HEADING + "\x02 c v \n"),
            cuvant.ok("one word", "cuvant", HEADING + "\x02 \n"),
            cuvant.ok("one word and a line break", "cuvant\n", HEADING + "\x02 \n"),
            cuvant.ok("word followed by a blank", "cuvant abc", HEADING + "\x02 a c \n"),
            cuvant.ok("whitespace before the word", "  \n\tcuvant\na b\n", HEADING + "\x02 a b \n"),
            cuvant.ok("first word longer than 29", "abcdefghijklmnopqrstuvwxyz0123456789\nx y\n",
                      HEADING + "\x02 x y \n"),
            cuvant.ok("diacritic listed",
                      "cuvant\n\xc4\x83"
                      "bc\n",
                      HEADING + "\x02 \xc4\x83 c \n"),
            cuvant.ok("diacritic dropped whole",
                      "cuvant\nb\xc4\x83"
                      "c\n",
                      HEADING + "\x02 b c \n"),
            cuvant.ok("CR LF apart", "cuvant\r\nc u v\r\n", HEADING + "\x02 c u v \n"),
            cuvant.ok("CR LF together", "cuvant\r\ncuv\r\n", HEADING + "\x02 c v \n"),
            cuvant.ok("empty file", "", HEADING + "\x02 \n"),
        });
}

// Unlike cuvant_st_dr, the first word is listed as well and no character but whitespace is
// dropped; repeats stay. An empty list still prints its line break.
TEST(CuvantLista, Lists) {
    check("cuvant_lista", {
                              cuvant.ok("one word", "cuvant\n", "c u v a n t \n"),
                              cuvant.ok("several lines", "ab\ncd\n", "a b c d \n"),
                              cuvant.ok("blanks never listed", "a b  c", "a b c \n"),
                              cuvant.ok("repeats all stay", "aab", "a a b \n"),
                              cuvant.ok("one character", "x", "x \n"),
                              cuvant.ok("diacritics", "m\xc3\xa2\xc8\x9b\xc4\x83\n",
                                        "m \xc3\xa2 \xc8\x9b \xc4\x83 \n"),
                              cuvant.ok("CR LF lines", "ab\r\ncd\r\n", "a b c d \n"),
                              cuvant.ok("empty file", "", "\n"),
                              cuvant.ok("whitespace only", " \n\t\n", "\n"),
                          });
}

// How the four character programs cut a text into characters: each row is the text and the
// characters it holds; an invalid byte stands alone.
TEST(TextLists, Utf8Characters) {
    // Several valid rows have an invalid neighbour just across a limit: ED 9F BF against ED A0 80,
    // F4 8F BF BF against F4 90 80 80. In the last row a new lead byte interrupts a sequence, and
    // reading must start afresh there to find the euro sign. A row needs at least one character
    // and no whitespace, since the expected listings below are built from every character given.
    const std::vector<std::pair<std::string, std::vector<std::string>>> texts = {
        {"\xe2\x82\xac", {"\xe2\x82\xac"}},                     // euro sign, 3 bytes
        {"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},             // 4 bytes
        {"\xf4\x8f\xbf\xbf", {"\xf4\x8f\xbf\xbf"}},             // U+10FFFF, the last
        {"\xed\x9f\xbf", {"\xed\x9f\xbf"}},                     // U+D7FF, below the surrogates
        {"\xe0\xa0\x80", {"\xe0\xa0\x80"}},                     // U+0800, the first of 3 bytes
        {"\xc2\x80", {"\xc2\x80"}},                             // U+0080, the first of 2 bytes
        {"\xc0\xaf", {"\xc0", "\xaf"}},                         // overlong
        {"\xc1\xbf", {"\xc1", "\xbf"}},                         // overlong
        {"\xe0\x80\xaf", {"\xe0", "\x80", "\xaf"}},             // overlong
        {"\xf0\x8f\xbf\xbf", {"\xf0", "\x8f", "\xbf", "\xbf"}}, // overlong
        {"\xed\xa0\x80", {"\xed", "\xa0", "\x80"}},             // surrogate
        {"\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}}, // past U+10FFFF
        {"\xf5\x80\x80\x80", {"\xf5", "\x80", "\x80", "\x80"}}, // lead byte F5
        {"\xf7\xbf\xbf\xbf", {"\xf7", "\xbf", "\xbf", "\xbf"}}, // lead byte F7
        {"\xe2\x82", {"\xe2", "\x82"}},                         // cut off at the end
        {"\xf0\x9f\x98", {"\xf0", "\x9f", "\x98"}},             // cut off at the end
        {"\xe2\x82x", {"\xe2", "\x82", "x"}},                   // cut off by an ASCII byte
        {"\xe2\x82\xe2\x82\xac", {"\xe2", "\x82", "\xe2\x82\xac"}},
    };
    for (const auto& [text, characters] : texts) {
        // cuvant_st_dr lists every other character after the first word; zile takes five
        // characters, so five ASCII ones follow the text, and its second line shows the second.
        std::string spaced, back, every_other, unique, unique_back;
        // For F5 80 80 80 the loop gives spaced "F5 80 80 80 ", back "80 80 80 F5 ", every_other
        // "F5 80 " from positions 0 and 2, unique "F5 80 " and unique_back "80 F5 ".
        for (size_t k = 0; k < characters.size(); k++) {
            spaced += characters[k] + " ";
            // Putting each character in front reverses the order of characters but keeps the bytes
            // inside each one in order; reversing the finished string would not.
            back = characters[k] + " " + back;
            if (k % 2 == 0)
                every_other += characters[k] + " ";
            // The search covers only the characters before position k and returns its own end when
            // none matches, so the condition holds just for a first occurrence.
            if (std::find(characters.begin(), characters.begin() + k, characters[k]) ==
                characters.begin() + k) {
                unique += characters[k] + " ";
                unique_back = characters[k] + " " + unique_back;
            }
        }
        check("cuvant_lista", {cuvant.ok("characters of " + text, text, spaced + "\n")});
        // The "w " supplies the first word to be passed over, so the listing begins with the first
        // character of the text.
        check("cuvant_st_dr", {cuvant.ok("characters of " + text, "w " + text,
                                         HEADING + "\x02 " + every_other + "\n")});
        check("fraza_litere",
              {fraza.ok("characters of " + text, text, five(spaced, back, unique, unique_back))});
        const std::string& one = characters[0];
        // When the text is a single character, the second one read is the "a" that starts the
        // added letters.
        const std::string two = characters.size() > 1 ? characters[1] : "a";
        // The first line shows the first character five times; the second shows it four times and
        // then the second character. A wrong cut at the start of the text therefore changes one of
        // the two lines.
        const std::string lines = one + " " + one + " " + one + " " + one + " " + one + " \n" +
                                  one + " " + one + " " + one + " " + one + " " + two + " \n";
        Result zile = run("zile", {}, text + "abcde");
        // The five day names run together take 4 + 5 + 8 + 3 + 6 = 26 bytes. Only they and the two
        // lines are compared, so what follows in the output is left unchecked; a shorter output
        // simply fails to match.
        EXPECT_EQ(zile.out.substr(0, 26 + lines.size()), "lunimartimiercurijoivineri" + lines)
            << text;
    }
}

} // namespace
