/*
 * Drives four programs that build a list from typed integers, and compares everything they print,
 * prompts included. Each test builds the expected text from the prompts due for its input followed
 * by the list lines; a rejected token must stop the program after the prompts already shown, with
 * no list. The programs differ in which value ends the input and whether that value is kept, so
 * similar rows have different results from one test to the next.
 */
#include "harness.h"

#include <gtest/gtest.h>

namespace {

const Rows keyboard{"", ""};

// A token that is not a 32-bit integer: the prompts so far, the message, exit 1.
Case bad(const std::string& name, const std::string& keys, const std::string& prompts,
         const std::string& message, const char* file = __builtin_FILE(),
         int line = __builtin_LINE()) {
    // Default arguments are evaluated where bad is called, so file and line are those of the table
    // row; passing them on keeps a failure pointing at that row instead of this helper.
    return keyboard.fails(name, keys, message, file, line).prints(prompts);
}

// Gives an empty text for 0 times, which the rows with no further prompt rely on.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; k++)
        out += text;
    return out;
}

// The ends of the two messages; a row puts the quoted token in front.
const std::string NOT_A_NUMBER = " nu este un numar intreg";
const std::string OUT_OF_RANGE = " nu este intre -2147483648 si 2147483647";

TEST(StivaResturi, Lists) {
    // One prompt for the first value and one for each further attempt to read, including an
    // attempt that meets the end of input: "5 3" needs three prompts, so further is 2.
    auto prompts = [](int further) {
        return "iata primul element " + repeat("baga un element ", further);
    };
    // The first output line is the list as typed, with its end value, and the second is the list
    // after nodes were added. In these rows an added node holds the last digit of the value before
    // it, sign included: 11 is followed by 1, -2147483648 by -8. A first value of 0 or less does
    // not end the input by being negative: -5 is followed by further prompts. The row dividing
    // -2147483648 by -1 matters because that quotient does not fit in 32 bits, which makes even
    // the remainder undefined in C++.
    check("stiva_resturi",
          {
              keyboard.ok("no remainder other than 1", "7\n3\n-2\n",
                          prompts(2) + "7 3 -2 \n7 3 -2 \n"),
              keyboard.ok("one remainder node", "11 3 -2\n", prompts(2) + "11 3 -2 \n11 1 3 -2 \n"),
              keyboard.ok("several nodes after one", "29 4 6 -3\n",
                          prompts(3) + "29 4 6 -3 \n29 9 9 4 4 6 6 -3 \n"),
              keyboard.ok("list ending in 0", "7 3 0\n", prompts(2) + "7 3 0 \n7 3 0 \n"),
              keyboard.ok("first value below 0", "-5 4 0\n", prompts(2) + "-5 4 0 \n-5 -5 4 0 \n"),
              keyboard.ok("input ends before the last value", "5 3", prompts(2) + "5 3 \n5 5 3 \n"),
              keyboard.ok("no input", "", prompts(0) + "\n\n"),
              keyboard.ok("32-bit extremes", "-2147483648 2147483647 -1\n",
                          prompts(2) + "-2147483648 2147483647 -1 \n"
                                       "-2147483648 -8 -8 2147483647 7 -1 \n"),
              keyboard.ok("-2147483648 by -1", "-2147483648 -1\n",
                          prompts(1) + "-2147483648 -1 \n-2147483648 -8 -1 \n"),
              bad("word", "5 x\n", prompts(1), "\"x\"" + NOT_A_NUMBER),
              bad("number then letters: the whole word", "5 3x\n", prompts(2),
                  "\"3x\"" + NOT_A_NUMBER),
              bad("beyond 32 bits", "5 2147483648\n", prompts(1), "\"2147483648\"" + OUT_OF_RANGE),
          });
}

TEST(StivaSimpla, Lists) {
    // These prompts have no space at the end, so repeated ones run together.
    auto prompts = [](int further) {
        return "iata primul element" + repeat("baga un element", further);
    };
    // Values are printed without separators, the end value included: 12, 5 and -3 give "125-3".
    // Here the first value can already end the input, so 0 or -7 alone gets no second prompt.
    check("stiva_simpla",
          {
              keyboard.ok("run together", "12\n5\n-3\n", prompts(2) + "125-3\n"),
              keyboard.ok("several to a line", "1 2 3 0\n", prompts(3) + "1230\n"),
              keyboard.ok("first value 0", "0\n", prompts(0) + "0\n"),
              keyboard.ok("first value below 0", "-7 5\n", prompts(0) + "-7\n"),
              keyboard.ok("input ends before the last value", "4 5", prompts(2) + "45\n"),
              keyboard.ok("no input", "", prompts(0) + "\n"),
              keyboard.ok("32-bit extremes", "2147483647 -2147483648\n",
                          prompts(1) + "2147483647-2147483648\n"),
              bad("lone sign", "1 -\n", prompts(1), "\"-\"" + NOT_A_NUMBER),
              bad("sign after a number: the whole word", "1 2-\n", prompts(2),
                  "\"2-\"" + NOT_A_NUMBER),
              bad("below 32 bits", "-2147483649\n", prompts(0), "\"-2147483649\"" + OUT_OF_RANGE),
          });
}

TEST(ListaStergeri, Lists) {
    // The text for no deletions has no line break after it, unlike the list line printed when
    // something was deleted.
    const std::string first = "Introdu prima valoare ", second = "Mai introdu inca o valoare ",
                      more = "Introdu inca o valoare (ultima tb sa fie negativa)",
                      none = "nu s-au efectuat stergeri...lista este the same:) ";
    // Covers the first two values, so further counts from the third: 1 24 3 13 0 is five values
    // and prompts(3). With no input the second prompt is not reached, and that row uses first
    // alone.
    auto prompts = [&](int further) { return first + second + repeat(more, further); };
    // The list is printed newest first, without its end value. A node goes when its first digit
    // equals the last digit of the node before it: in 13 35 1, the 3 of 13 meets the 3 of 35 and
    // 35 is deleted, while 43 stays because it starts with 4. After a deletion the walk moves on,
    // so 13 3 3 1 loses just one 3. A negative first value is kept as a node.
    check("lista_stergeri",
          {
              keyboard.ok("one node", "5 0\n", prompts(0) + "Iata lista 5 \n" + none),
              keyboard.ok("one deletion", "3\n13\n0\n", prompts(1) + "Iata lista 13 3 \n13 \n"),
              keyboard.ok("walk goes on after a deletion", "1 24 3 13 0\n",
                          prompts(3) + "Iata lista 13 3 24 1 \n13 24 1 \n"),
              keyboard.ok("equal successors", "1 3 3 13 0\n",
                          prompts(3) + "Iata lista 13 3 3 1 \n13 3 1 \n"),
              keyboard.ok("first digit matches", "1 35 13 0\n",
                          prompts(2) + "Iata lista 13 35 1 \n13 1 \n"),
              keyboard.ok("first of three digits matches", "1 354 13 0\n",
                          prompts(2) + "Iata lista 13 354 1 \n13 1 \n"),
              keyboard.ok("first of ten digits matches", "1 2000000000 12 0\n",
                          prompts(2) + "Iata lista 12 2000000000 1 \n12 1 \n"),
              keyboard.ok("only the last digit matches", "1 43 13 0\n",
                          prompts(2) + "Iata lista 13 43 1 \n" + none),
              keyboard.ok("first value below 0", "-4 0\n", prompts(0) + "Iata lista -4 \n" + none),
              // A negative last node keeps its sign: -3 is not the digit 3.
              keyboard.ok("negative after a matching digit", "-3 13 0\n",
                          prompts(1) + "Iata lista 13 -3 \n" + none),
              keyboard.ok("negative of two digits", "-13 3 0\n",
                          prompts(1) + "Iata lista 3 -13 \n" + none),
              keyboard.ok("input ends before the last value", "3 13",
                          prompts(1) + "Iata lista 13 3 \n13 \n"),
              keyboard.ok("no input", "", first + "Iata lista \n" + none),
              keyboard.ok("32-bit extremes", "2147483647 2147483647 -2147483648\n",
                          prompts(1) + "Iata lista 2147483647 2147483647 \n" + none),
              bad("word", "3 abc\n", prompts(0), "\"abc\"" + NOT_A_NUMBER),
              bad("digits then a dot: the whole word", "3 13.0\n", prompts(1),
                  "\"13.0\"" + NOT_A_NUMBER),
          });
}

TEST(ListaInversa, Lists) {
    // No prompts here, so the rejected rows expect no printed text. The first value of 0 or less
    // ends the input, even in first place, and is not stored. A quoted token longer than 20
    // characters is cut to 20 and followed by "...", while the 11 digits of 99999999999 appear
    // whole.
    check("lista_inversa",
          {
              keyboard.ok("reverse order", "1\n2\n3\n0\n", "3 2 1 \n"),
              keyboard.ok("first value ends", "0\n", "\n"),
              keyboard.ok("negative end", "7 -7\n", "7 \n"),
              keyboard.ok("input ends before the last value", "1 2", "2 1 \n"),
              keyboard.ok("no input", "", "\n"),
              keyboard.ok("32-bit extremes", "2147483647 -2147483648\n", "2147483647 \n"),
              keyboard.ok("plus sign", "+5 0\n", "5 \n"),
              bad("digits then a dot: the whole word", "1 2.5\n", "", "\"2.5\"" + NOT_A_NUMBER),
              bad("numbers run together: the whole word", "1+2+x 0\n", "",
                  "\"1+2+x\"" + NOT_A_NUMBER),
              bad("long word read in pieces, cut", "1+1+1+1+1+1+1+1+1+1+1+1x\n", "",
                  "\"1+1+1+1+1+1+1+1+1+1+...\"" + NOT_A_NUMBER),
              bad("beyond 32 bits", "99999999999\n", "", "\"99999999999\"" + OUT_OF_RANGE),
              bad("long token, cut", "1 abcdefghijklmnopqrstuvwxyz\n", "",
                  "\"abcdefghijklmnopqrst...\"" + NOT_A_NUMBER),
          });
}

} // namespace
