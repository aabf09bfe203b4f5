#include "harness.h"

#include <gtest/gtest.h>

namespace {

// fraza_cuvinte: the four headings, each over its listing line.
std::string words(const std::string& first, const std::string& first_back, const std::string& final,
                  const std::string& final_back) {
    return "iata lista initiala afisata cap coada: \n" + first +
           "\n"
           "iata lista initiala afisata coada cap: \n" +
           first_back +
           "\n"
           "iata lista finala afisata cap coada: \n" +
           final +
           "\n"
           "iata lista finala afisata coada cap: \n" +
           final_back + "\n";
}

Case fraza(const std::string& name, const std::string& in, const std::string& out) {
    return {name, {{"fraza.in", in}}, "", out, "", 0};
}

Case cuvant(const std::string& name, const std::string& in, const std::string& out) {
    return {name, {{"cuvant.in", in}}, "", out, "", 0};
}

TEST(FrazaCuvinte, Lists) {
    std::string ana24;
    for (int k = 0; k < 24; k++)
        ana24 += "ana ";
    const std::string none = words("", "", "", "");
    check(
        "fraza_cuvinte",
        {
            fraza("three words", "ana are mere\n",
                  words("ana are mere ", "mere are ana ", "ana are mere ", "mere are ana ")),
            fraza("repeats after comma and slash", "ana are mere, ana/are pere\n",
                  words("ana are mere ana are pere ", "pere are ana mere are ana ",
                        "ana are mere pere ", "pere mere are ana ")),
            fraza("repeat is the last node", "a b a\n", words("a b a ", "a b a ", "a b ", "b a ")),
            fraza("adjacent repeats", "x x x\n", words("x x x ", "x x x ", "x ", "x ")),
            fraza("case counts", "Ana ana\n",
                  words("Ana ana ", "ana Ana ", "Ana ana ", "ana Ana ")),
            fraza("separators in runs and at the ends", ",  ana//are, \n",
                  words("ana are ", "are ana ", "ana are ", "are ana ")),
            fraza("tab inside a word", "ana\tare\n",
                  words("ana\tare ", "ana\tare ", "ana\tare ", "ana\tare ")),
            fraza("only the first line", "\nana are\n", none),
            fraza("line longer than 99 characters", ana24 + "mereeeee pere\n",
                  words(ana24 + "mereeeee pere ", "pere mereeeee " + ana24, "ana mereeeee pere ",
                        "pere mereeeee ana ")),
            fraza("word longer than 20 characters", "abcdefghijklmnopqrstuvwxyz0123 b\n",
                  words("abcdefghijklmnopqrstuvwxyz0123 b ", "b abcdefghijklmnopqrstuvwxyz0123 ",
                        "abcdefghijklmnopqrstuvwxyz0123 b ", "b abcdefghijklmnopqrstuvwxyz0123 ")),
            fraza("diacritics", "m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine\n",
                  words("m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine ",
                        "m\xc3\xa2ine m\xc4\x83r m\xc3\xa2ine ", "m\xc3\xa2ine m\xc4\x83r ",
                        "m\xc4\x83r m\xc3\xa2ine ")),
            fraza("CR LF lines", "ana are\r\nmere\r\n",
                  words("ana are ", "are ana ", "ana are ", "are ana ")),
            fraza("no final line break", "ana", words("ana ", "ana ", "ana ", "ana ")),
            fraza("empty file", "", none),
            fraza("blanks only", "   \n\n", none),
            {"missing file", {}, "", "", "fraza_cuvinte: nu se poate deschide fraza.in\n", 1},
        });
}

std::string five(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d) {
    return a + "\n" + b + "\n\n" + c + "\n" + d + "\n";
}

TEST(FrazaLitere, Lists) {
    check(
        "fraza_litere",
        {
            fraza("two lines", "ana are\nmere\n",
                  five("a n a a r e m e r e ", "e r e m e r a a n a ", "a n r e m ", "m e r n a ")),
            fraza("punctuation repeats", "a,b,c\n",
                  five("a , b , c ", "c , b , a ", "a , b c ", "c b , a ")),
            fraza("case counts", "Aa", five("A a ", "a A ", "A a ", "a A ")),
            fraza("one character", "x", five("x ", "x ", "x ", "x ")),
            fraza("same character throughout", "aa\ta a\n",
                  five("a a a a ", "a a a a ", "a ", "a ")),
            fraza("repeat is the last node", "abca",
                  five("a b c a ", "a c b a ", "a b c ", "c b a ")),
            // s-comma and t-comma share their first byte: neither may be removed.
            fraza("letters sharing a first byte", "\xc8\x99\xc8\x9b\n",
                  five("\xc8\x99 \xc8\x9b ", "\xc8\x9b \xc8\x99 ", "\xc8\x99 \xc8\x9b ",
                       "\xc8\x9b \xc8\x99 ")),
            fraza("repeated diacritic", "\xc4\x83\xc3\xa2 \xc4\x83",
                  five("\xc4\x83 \xc3\xa2 \xc4\x83 ", "\xc4\x83 \xc3\xa2 \xc4\x83 ",
                       "\xc4\x83 \xc3\xa2 ", "\xc3\xa2 \xc4\x83 ")),
            fraza("stray byte stands alone", "\xc8x",
                  five("\xc8 x ", "x \xc8 ", "\xc8 x ", "x \xc8 ")),
            fraza("CR LF lines", "ab\r\ncd\r\n",
                  five("a b c d ", "d c b a ", "a b c d ", "d c b a ")),
            fraza("empty file", "", "\n\n\n\n\n"),
            fraza("whitespace only", " \t\r\n\v\f", "\n\n\n\n\n"),
            {"missing file", {}, "", "", "fraza_litere: nu se poate deschide fraza.in\n", 1},
        });
}

TEST(CuvantStDr, Lists) {
    const std::string heading = "iata lista initiala de la st-dr\n";
    check("cuvant_st_dr",
          {
              cuvant("letters apart", "cuvant\nc u v\n", heading + "\x02 c u v \n"),
              cuvant("letters run together", "cuvant\ncuv\n", heading + "\x02 c v \n"),
              cuvant("one word", "cuvant", heading + "\x02 \n"),
              cuvant("one word and a line break", "cuvant\n", heading + "\x02 \n"),
              cuvant("word followed by a blank", "cuvant abc", heading + "\x02 a c \n"),
              cuvant("whitespace before the word", "  \n\tcuvant\na b\n", heading + "\x02 a b \n"),
              cuvant("first word longer than 29", "abcdefghijklmnopqrstuvwxyz0123456789\nx y\n",
                     heading + "\x02 x y \n"),
              cuvant("diacritic listed",
                     "cuvant\n\xc4\x83"
                     "bc\n",
                     heading + "\x02 \xc4\x83 c \n"),
              cuvant("diacritic dropped whole",
                     "cuvant\nb\xc4\x83"
                     "c\n",
                     heading + "\x02 b c \n"),
              cuvant("CR LF apart", "cuvant\r\nc u v\r\n", heading + "\x02 c u v \n"),
              cuvant("CR LF together", "cuvant\r\ncuv\r\n", heading + "\x02 c v \n"),
              cuvant("empty file", "", heading + "\x02 \n"),
              {"missing file", {}, "", "", "cuvant_st_dr: nu se poate deschide cuvant.in\n", 1},
          });
}

TEST(CuvantLista, Lists) {
    check(
        "cuvant_lista",
        {
            cuvant("one word", "cuvant\n", "c u v a n t \n"),
            cuvant("several lines", "ab\ncd\n", "a b c d \n"),
            cuvant("blanks never listed", "a b  c", "a b c \n"),
            cuvant("repeats all stay", "aab", "a a b \n"),
            cuvant("one character", "x", "x \n"),
            cuvant("diacritics", "m\xc3\xa2\xc8\x9b\xc4\x83\n", "m \xc3\xa2 \xc8\x9b \xc4\x83 \n"),
            cuvant("CR LF lines", "ab\r\ncd\r\n", "a b c d \n"),
            cuvant("empty file", "", "\n"),
            cuvant("whitespace only", " \n\t\n", "\n"),
            {"missing file", {}, "", "", "cuvant_lista: nu se poate deschide cuvant.in\n", 1},
        });
}

} // namespace
