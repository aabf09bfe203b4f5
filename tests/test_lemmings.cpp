#include "harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>

namespace {

const Files OLD_OUT = {{"lemmings.out", "vechi"}};

Files with_old_out(const std::string& in) {
    return {{"lemmings.in", in}, {"lemmings.out", "vechi"}};
}

// Input errors that both programs reject the same way; `prefix` is the program's name.
std::vector<Case> common_errors(const std::string& prefix, const std::string& too_many_n,
                                const std::string& n_range) {
    const std::string invalid = prefix + ": valoare invalida in lemmings.in\n";
    return {
        {"missing input", OLD_OUT, "", "", prefix + ": nu se poate deschide lemmings.in\n", 1},
        {"input is a directory",
         {{"lemmings.in/", ""}, {"lemmings.out", "vechi"}},
         "",
         "",
         prefix + ": nu se poate citi lemmings.in\n",
         1},
        {"four numbers", with_old_out("10 20 5 4"), "", "",
         prefix + ": prea putine valori in lemmings.in\n", 1},
        {"empty file", with_old_out(""), "", "", prefix + ": prea putine valori in lemmings.in\n",
         1},
        {"word for a number", with_old_out("10 20 x 4 1\nJJSS\n"), "", "", invalid, 1},
        {"lone sign", with_old_out("10 - 5 4 1\nJJSS\n"), "", "", invalid, 1},
        {"above 32 bits", with_old_out("2147483648 20 5 4 1\nJJSS\n"), "", "", invalid, 1},
        {"below 32 bits", with_old_out("10 20 -2147483649 4 1\nJJSS\n"), "", "", invalid, 1},
        {"far above 32 bits", with_old_out("10 20 5 4 99999999999999999999999\nJJSS\n"), "", "",
         invalid, 1},
        {"n too large", with_old_out(too_many_n), "", "", prefix + n_range, 1},
        {"n negative", with_old_out("1 1 1 -1 0\n"), "", "", prefix + n_range, 1},
        {"too few moves", with_old_out("10 20 5 4 1\nJJS"), "", "",
         prefix + ": prea putine mutari in lemmings.in\n", 1},
        {"lower-case move", with_old_out("10 20 5 4 1\nJJsS\n"), "", "",
         prefix + ": mutare invalida in lemmings.in\n", 1},
        {"other move", with_old_out("10 20 5 4 1\nJJ2S\n"), "", "",
         prefix + ": mutare invalida in lemmings.in\n", 1},
        {"output is a directory",
         {{"lemmings.in", "10 20 5 4 1\nJJSS\n"}, {"lemmings.out/", ""}},
         "",
         "",
         prefix + ": nu se poate scrie lemmings.out\n",
         1},
    };
}

// A valid input: the program writes `out` to lemmings.out.
Case writes(const std::string& name, const std::string& in, const std::string& out) {
    return {name, {{"lemmings.in", in}}, "", "", "", 0, {{"lemmings.out", out}}};
}

TEST(LemmingsTable, Results) {
    check("lemmings_table",
          {
              writes("worked example", "10 20 5 4 1\nJJSS\n", "2"),
              writes("no moves", "7 8 9 0 5\n", "0"),
              writes("no jumps allowed", "10 20 5 4 0\nJJSS\n", "8"),
              writes("fraction", "125 1 1 1 0\nO\n", "12.5"),
              writes("below one", "3 1 1 1 0\nO\n", "0.3"),
              writes("six significant digits", "1234567 1 1 1 0\nO\n", "123457"),
              writes("exponent form", "10000000 1 1 1 0\nO\n", "1e+06"),
              writes("negative costs", "-10 -20 -5 2 0\nOO\n", "-2"),
              // Heights 0 1 0 0: a jump may end at point 2, never at point 3.
              writes("level step ends no jump", "50 100 1 3 1\nSJO\n", "5.2"),
              // Heights 0 1 0 1 0: the jump into point 4 starts at point 2, not 0.
              writes("nearest start only", "1 10 1 4 1\nSJSJ\n", "2.2"),
              writes("two jumps", "1 10 1 4 2\nSJSJ\n", "0.4"),
              writes("moves on several lines", "10 20 5 4 1\nJ J\n\tS\nS", "2"),
              writes("CR LF lines", "10 20 5 4 1\r\nJJ\r\nSS\r\n", "2"),
              writes("text after the moves", "10 20 5 4 1\nJJSS xyz\n", "2"),
              writes("sum beyond 32 bits", "2147483647 2147483647 0 3 0\nOOO\n", "6.44245e+08"),
              writes("jump beyond 32 bits", "0 -2147483648 2147483647 4 1\nSSJJ\n", "-8.58993e+08"),
              writes("smallest costs", "-2147483648 0 0 2 3\nOO\n", "-4.29497e+08"),
          });
}

TEST(LemmingsTable, BadInput) {
    auto cases = common_errors("lemmings_table", "1 1 1 100001 0\n",
                               ": n trebuie sa fie intre 0 si 100000\n");
    const std::string m_range = "lemmings_table: m trebuie sa fie intre 0 si 3000\n";
    cases.push_back({"m too large", with_old_out("1 1 1 1 3001\nO\n"), "", "", m_range, 1});
    cases.push_back({"m negative", with_old_out("1 1 1 1 -1\nO\n"), "", "", m_range, 1});
    check("lemmings_table", cases);
}

TEST(Lemmings, Results) {
    check("lemmings",
          {
              writes("worked example", "10 20 5 4 1\nJJSS\n", "2.000000\n"),
              writes("no moves", "7 8 9 0 5\n", "0.000000\n"),
              writes("no jumps allowed", "10 20 5 4 0\nJJSS\n", "8.000000\n"),
              writes("fraction", "125 1 1 1 0\nO\n", "12.500000\n"),
              writes("level step ends no jump", "50 100 1 3 1\nSJO\n", "5.200000\n"),
              writes("nearest start only", "1 10 1 4 1\nSJSJ\n", "2.200000\n"),
              writes("two jumps", "1 10 1 4 2\nSJSJ\n", "0.400000\n"),
              writes("blank lines before the moves", "10 20 5 4 1\n\n  JJSS\n", "2.000000\n"),
              writes("text after the moves", "10 20 5 4 1\nJJSSxy z\n", "2.000000\n"),
              writes("CR LF lines", "10 20 5 4 1\r\nJJSS\r\n", "2.000000\n"),
              writes("cost of a billion", "1000000000 0 0 2 0\nOO\n", "200000000.000000\n"),
              writes("sum beyond 32 bits", "2147483647 2147483647 0 3 0\nOOO\n",
                     "644245094.100000\n"),
              writes("huge M", "10 20 5 4 2000000000\nJJSS\n", "2.000000\n"),
          });
}

TEST(Lemmings, BadInput) {
    auto cases =
        common_errors("lemmings", "1 1 1 100001 0\n", ": N trebuie sa fie intre 0 si 100000\n");
    const std::string bad_move = "lemmings: mutare invalida in lemmings.in\n";
    cases.push_back({"M negative", with_old_out("10 20 5 4 -1\nJJSS\n"), "", "",
                     "lemmings: M nu poate fi negativ\n", 1});
    cases.push_back(
        {"blank inside the moves", with_old_out("10 20 5 4 1\nJJ SS\n"), "", "", bad_move, 1});
    cases.push_back({"line break inside the moves", with_old_out("10 20 5 4 1\nJJ\nSS\n"), "", "",
                     bad_move, 1});
    check("lemmings", cases);
}

// Least cost by trying every set of jumps: a jump goes from the nearest earlier point of equal
// height into a point entered by a slope step, and chosen jumps may not overlap.
int64_t brute_force(int64_t d, int64_t inc, int64_t p, const std::string& moves, int m) {
    const int n = static_cast<int>(moves.size());
    std::vector<int> y(n + 1, 0);
    for (int i = 1; i <= n; i++)
        y[i] = y[i - 1] + (moves[i - 1] == 'S') - (moves[i - 1] == 'J');
    std::vector<std::pair<int, int>> jumps;
    for (int i = 2; i <= n; i++) {
        if (y[i] == y[i - 1])
            continue;
        for (int s = i - 2; s >= 0; s--)
            if (y[s] == y[i]) {
                jumps.push_back({s, i});
                break;
            }
    }
    int64_t best = INT64_MAX;
    for (unsigned mask = 0; mask < (1u << jumps.size()); mask++) {
        if (__builtin_popcount(mask) > m)
            continue;
        std::vector<bool> covered(n, false);
        int64_t cost = 0;
        bool overlap = false;
        for (size_t b = 0; b < jumps.size(); b++) {
            if (!(mask >> b & 1))
                continue;
            auto [s, e] = jumps[b];
            cost += (e - s) * p;
            for (int k = s; k < e; k++) {
                overlap = overlap || covered[k];
                covered[k] = true;
            }
        }
        if (overlap)
            continue;
        for (int k = 0; k < n; k++)
            if (!covered[k])
                cost += y[k + 1] == y[k] ? d : inc;
        best = std::min(best, cost);
    }
    return best;
}

TEST(Lemmings, BothProgramsAgreeWithBruteForce) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 150; round++) {
        std::uniform_int_distribution<int> small(-20, 60), length(0, 12), jumps(0, 4), move(0, 2);
        int d = small(random), inc = small(random), p = small(random);
        if (round % 10 == 0) // costs whose totals leave 32 bits
            d = 2147483647, inc = -2147483647 - 1 + round, p = 2000000000 - round;
        std::string moves;
        for (int k = length(random); k > 0; k--)
            moves += "JOS"[move(random)];
        int m = jumps(random);
        std::ostringstream in;
        in << d << ' ' << inc << ' ' << p << ' ' << moves.size() << ' ' << m << '\n'
           << moves << '\n';
        SCOPED_TRACE(in.str());

        const int64_t expected = brute_force(d, inc, p, moves, m);
        std::ostringstream general;
        general << static_cast<double>(expected) / 10.0;
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%lf\n", static_cast<double>(expected) / 10.0);

        Result table = run("lemmings_table", {{"lemmings.in", in.str()}});
        Result rows = run("lemmings", {{"lemmings.in", in.str()}});
        EXPECT_EQ(table.status, 0);
        EXPECT_EQ(rows.status, 0);
        EXPECT_EQ(table.files["lemmings.out"], general.str());
        EXPECT_EQ(rows.files["lemmings.out"], fixed);
    }
}

} // namespace
