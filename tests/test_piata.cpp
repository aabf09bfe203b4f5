/*
 * Checks piata, which adds the digit sums of the cells in a rectangle of an n by n square whose
 * cell (i, j) holds (j - i) mod n + 1. Fixed rows cover known totals and rejected input. Two
 * random tests then compute the total independently, one cell by cell on small rectangles and one
 * diagonal by diagonal on larger ones, and pass it through piata_in and expect_total to compare
 * with the program's output file.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

const Rows piata{"piata.in", "piata.out"};

// Input order is n, i1, j1, i2, j2, row before column. In "one column that wraps", rows 1 to 5 of
// column 2 with n = 12 hold 2, 1, 12, 11, 10, whose digit sums give 2 + 1 + 3 + 2 + 1 = 9. Totals
// are compared as text, so they may exceed 64 bits.
TEST(Piata, Results) {
    check("piata", {
                       piata.ok("whole square of 3", "3 1 1 3 3\n", "18"),
                       piata.ok("two rows of 12", "12 1 10 2 12\n", "18"),
                       piata.ok("single cell", "12 1 10 1 10\n", "1"),
                       piata.ok("square of one", "1 1 1 1 1\n", "1"),
                       piata.ok("one row", "1000 1 95 1 105\n", "101"),
                       piata.ok("one column", "1000 95 1 105 1\n", "175"),
                       piata.ok("one row that wraps", "12 3 9 3 12\n", "25"),
                       piata.ok("one column that wraps", "12 1 2 5 2\n", "9"),
                       piata.ok("number with zeros", "1000 1 100 1 100\n", "1"),
                       piata.ok("taller than wide", "10 1 1 10 3\n", "138"),
                       piata.ok("wider than tall", "10 2 1 4 10\n", "138"),
                       piata.ok("largest n, last corner",
                                "2147483647 2147483644 2147483642 2147483647 2147483647\n", "644"),
                       piata.ok("largest n, wrapping numbers",
                                "2147483647 1 2147483645 3 2147483647\n", "396"),
                       piata.ok("total beyond 32 bits", "2147483647 1000 2000 101000 102000\n",
                                "305109844505"),
                       piata.ok("total beyond 64 bits", "2147483647 1 1 700000000 700000000\n",
                                "19534749093674871559"),
                       piata.ok("whole largest square", "2147483647 1 1 2147483647 2147483647\n",
                                "187942416783745273660"),
                       piata.ok("CR LF lines", "3\r\n1 1\r\n3 3\r\n", "18"),
                   });
}

// The second corner is bounded below by the first, not by 1: with i1 = 3 and n = 3, i2 = 1 is
// reported as outside 3 to 3.
TEST(Piata, BadInput) {
    check("piata",
          {
              piata.fails("four numbers", "3 1 1 3\n", "piata.in: prea putine valori"),
              piata.fails("word for a number", "3 1 a 3 3\n",
                          "piata.in, linia 1: \"a\" nu este un numar intreg"),
              piata.fails("fraction: the whole word", "3 1 2.5\n3 3\n",
                          "piata.in, linia 1: \"2.5\" nu este un numar intreg"),
              piata.fails(
                  "above 32 bits", "2147483648 1 1 1 1\n",
                  "piata.in, linia 1: \"2147483648\" nu este intre -2147483648 si 2147483647"),
              piata.fails("n zero", "0 1 1 1 1\n",
                          "piata.in: n = 0, trebuie sa fie intre 1 si 2147483647"),
              piata.fails("n negative", "-5 1 1 1 1\n",
                          "piata.in: n = -5, trebuie sa fie intre 1 si 2147483647"),
              piata.fails("corner at 0", "3 0 1 3 3\n",
                          "piata.in: i1 = 0, trebuie sa fie intre 1 si 3"),
              piata.fails("corner beyond n", "3 1 1 3 4\n",
                          "piata.in: j2 = 4, trebuie sa fie intre 1 si 3"),
              piata.fails("rows reversed", "3 3 1 1 3\n",
                          "piata.in: i2 = 1, trebuie sa fie intre 3 si 3"),
              piata.fails("columns reversed", "3 1 3 1 1\n",
                          "piata.in: j2 = 1, trebuie sa fie intre 3 si 3"),
          });
}

// Adds decimal digits from the last one up, so 105 gives 5 + 0 + 1 = 6. Zero or a negative number
// gives 0, but cell numbers start at 1.
long long digit_sum(long long x) {
    long long s = 0;
    for (; x > 0; x /= 10)
        s += x % 10;
    return s;
}

std::string piata_in(long long n, long long i1, long long j1, long long i2, long long j2) {
    std::ostringstream in;
    in << n << ' ' << i1 << ' ' << j1 << ' ' << i2 << ' ' << j2 << '\n';
    return in.str();
}

// The output must match exactly, with no line break after the total. The trace shows the input of
// a failing round, and the expectations let later rounds run.
void expect_total(const std::string& in, const std::string& expected) {
    SCOPED_TRACE(in);
    Result r = run("piata", {{"piata.in", in}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.files["piata.out"], expected);
}

// Random rectangles of small squares, against the digit sums of every cell.
TEST(Piata, AgreesWithEveryCell) {
    std::mt19937 random(7);
    for (int round = 0; round < 150; round++) {
        // Every fifth round, starting with round 0, may draw n up to 2000; the others stay within
        // 40.
        int n = std::uniform_int_distribution<int>(1, round % 5 ? 40 : 2000)(random);
        std::uniform_int_distribution<int> coordinate(1, n);
        int i1 = coordinate(random), i2 = coordinate(random);
        int j1 = coordinate(random), j2 = coordinate(random);
        if (i1 > i2)
            std::swap(i1, i2);
        if (j1 > j2)
            std::swap(j1, j2);
        // Cuts the rectangle to at most 31 by 31 cells. Only the far corner moves, so the corners
        // stay ordered and within n.
        if (n > 40) // keep the plain sum small
            i2 = std::min(i2, i1 + 30), j2 = std::min(j2, j1 + 30);
        long long plain = 0;
        for (int i = i1; i <= i2; i++)
            for (int j = j1; j <= j2; j++)
                plain += digit_sum((j + n - i) % n + 1);
        // Adding n before the remainder keeps the dividend positive when i > j: for n = 3, cell
        // (3, 1) gives 1 % 3 + 1 = 2.
        expect_total(piata_in(n, i1, j1, i2, j2), std::to_string(plain));
    }
}

// Larger squares, against one digit sum per diagonal weighted by its cell count, the way the
// exercise sums them: over the left column, then over the top row.
TEST(Piata, AgreesWithTheDiagonalLoop) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; round++) {
        const long long n = std::uniform_int_distribution<long long>(1, 100000)(random);
        std::uniform_int_distribution<long long> coordinate(1, n);
        long long i1 = coordinate(random), i2 = coordinate(random);
        long long j1 = coordinate(random), j2 = coordinate(random);
        if (i1 > i2)
            std::swap(i1, i2);
        if (j1 > j2)
            std::swap(j1, j2);
        // Flattening comes after the swaps, so the coordinates stay ordered and valid.
        if (round % 4 == 0)
            i2 = i1; // one row
        if (round % 4 == 1)
            j2 = j1; // one column
        auto number = [n](long long i, long long j) { return (j + n - i) % n + 1; };
        long long sum = 0;
        // A diagonal holds one number throughout, so its digit sum is multiplied by its length
        // inside the rectangle, which the nearer of the right and bottom edges limits. For the
        // whole square of 3 this loop gives 3*1 + 2*3 + 1*2 = 11.
        for (long long i = i1; i <= i2; i++)
            sum += std::min(j2 - j1 + 1, i2 - i + 1) * digit_sum(number(i, j1));
        // Starts at j1 + 1 because the corner's diagonal is already counted. For the square of 3
        // it adds 2*2 + 1*3 = 7, making 18.
        for (long long j = j1 + 1; j <= j2; j++)
            sum += std::min(i2 - i1 + 1, j2 - j + 1) * digit_sum(number(i1, j));
        expect_total(piata_in(n, i1, j1, i2, j2), std::to_string(sum));
    }
}

} // namespace
