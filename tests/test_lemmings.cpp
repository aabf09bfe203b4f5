#include "harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

const Rows lemmings{"lemmings.in", "lemmings.out"};

std::string moves(int n, char move) {
    return std::string(n, move);
}

// Input errors that both programs reject with the same words.
std::vector<Case> common_errors(const std::string& size_name) {
    const std::string range = ", trebuie sa fie intre 0 si 100000";
    return {
        lemmings.fails("four numbers", "10 20 5 4", "lemmings.in: prea putine valori"),
        lemmings.fails("empty file", "", "lemmings.in: prea putine valori"),
        lemmings.fails("word for a number", "10 20\nx 4 1\nJJSS\n",
                       "lemmings.in, linia 2: \"x\" nu este un numar intreg"),
        lemmings.fails("digits then letters: the whole word", "10 20 5a 4 1\nJJSS\n",
                       "lemmings.in, linia 1: \"5a\" nu este un numar intreg"),
        lemmings.fails("lone sign", "10 - 5 4 1\nJJSS\n",
                       "lemmings.in, linia 1: \"-\" nu este un numar intreg"),
        lemmings.fails(
            "above 32 bits", "2147483648 20 5 4 1\nJJSS\n",
            "lemmings.in, linia 1: \"2147483648\" nu este intre -2147483648 si 2147483647"),
        lemmings.fails(
            "below 32 bits", "10 20 -2147483649 4 1\nJJSS\n",
            "lemmings.in, linia 1: \"-2147483649\" nu este intre -2147483648 si 2147483647"),
        lemmings.fails(
            "far above 32 bits, cut", "10 20 5 4 99999999999999999999999\nJJSS\n",
            "lemmings.in, linia 1: \"99999999999999999999...\" nu este intre -2147483648 si "
            "2147483647"),
        lemmings.fails("n too large", "1 1 1 100001 0\n",
                       "lemmings.in: " + size_name + " = 100001" + range),
        lemmings.fails("n negative", "1 1 1 -1 0\n", "lemmings.in: " + size_name + " = -1" + range),
        lemmings.fails("too few moves at the end of the file", "10 20 5 4 1\nJJS",
                       "lemmings.in: prea putine mutari, 3 din 4"),
        lemmings.fails("too few moves before a line break", "10 20 5 4 1\nJJS\n",
                       "lemmings.in: prea putine mutari, 3 din 4"),
        lemmings.fails("lower-case move", "10 20 5 4 1\nJJsS\n",
                       "lemmings.in, linia 2: mutarea 3 este \"s\" din \"JJsS\", nu J, O sau S"),
        lemmings.fails("digit for a move", "10 20 5 4 1\n\nJ2JS\n",
                       "lemmings.in, linia 3: mutarea 2 este \"2\" din \"J2JS\", nu J, O sau S"),
        lemmings.fails(
            "letter with a diacritic", "10 20 5 2 1\nJ\xc8\x99\n",
            "lemmings.in, linia 2: mutarea 2 este octetul 0xC8 din \"J\xc8\x99\", nu J, O "
            "sau S"),
        lemmings.fails("a move alone is not quoted twice", "10 20 5 1 1\nx\n",
                       "lemmings.in, linia 2: mutarea 1 este \"x\", nu J, O sau S"),
        lemmings.fails("fraction for m: the moves start inside it", "10 20 5 4 1.5\nJJSS\n",
                       "lemmings.in, linia 1: mutarea 1 este \".\" din \"1.5\", nu J, O sau S"),
        lemmings.fails(
            "far into a long word: the quote starts near the move",
            "1 1 1 30 0\n" + moves(15, 'O') + "x" + moves(14, 'O') + "\n",
            "lemmings.in, linia 2: mutarea 16 este \"x\" din \"...OOOOOOOOOOxOOOOOO...\", "
            "nu J, O sau S"),
        Case("no output file made on bad input")
            .in("lemmings.in", "10 20 5 4 1\nJJ")
            .no_old_output()
            .fails("lemmings.in: prea putine mutari, 2 din 4"),
    };
}

TEST(LemmingsTable, Results) {
    check("lemmings_table",
          {
              lemmings.ok("below one", "3 1 1 1 0\nO\n", "0.3"),
              lemmings.ok("six significant digits", "1234567 1 1 1 0\nO\n", "123457"),
              lemmings.ok("exponent form", "10000000 1 1 1 0\nO\n", "1e+06"),
              lemmings.ok("negative costs", "-10 -20 -5 2 0\nOO\n", "-2"),
              lemmings.ok("moves on several lines", "10 20 5 4 1\nJ J\n\tS\nS", "2"),
              lemmings.ok("CR LF lines", "10 20 5 4 1\r\nJJ\r\nSS\r\n", "2"),
              lemmings.ok("text after the moves", "10 20 5 4 1\nJJSS xyz\n", "2"),
              lemmings.ok("jump beyond 32 bits", "0 -2147483648 2147483647 4 1\nSSJJ\n",
                          "-8.58993e+08"),
              lemmings.ok("smallest costs", "-2147483648 0 0 2 3\nOO\n", "-4.29497e+08"),
              lemmings.ok("largest n", "1 1 1 100000 0\n" + moves(100000, 'O'), "10000"),
              lemmings.ok("largest m", "10 20 5 4 3000\nJJSS\n", "2"),
          });
}

TEST(LemmingsTable, BadInput) {
    auto cases = common_errors("n");
    const std::string range = ", trebuie sa fie intre 0 si 3000";
    cases.push_back(
        lemmings.fails("m too large", "1 1 1 1 3001\nO\n", "lemmings.in: m = 3001" + range));
    cases.push_back(lemmings.fails("m negative", "1 1 1 1 -1\nO\n", "lemmings.in: m = -1" + range));
    check("lemmings_table", cases);
}

TEST(Lemmings, Results) {
    check("lemmings",
          {
              lemmings.ok("blank lines before the moves", "10 20 5 4 1\n\n  JJSS\n", "2.000000\n"),
              lemmings.ok("text after the moves", "10 20 5 4 1\nJJSSxy z\n", "2.000000\n"),
              lemmings.ok("CR LF lines", "10 20 5 4 1\r\nJJSS\r\n", "2.000000\n"),
              lemmings.ok("cost of a billion", "1000000000 0 0 2 0\nOO\n", "200000000.000000\n"),
              lemmings.ok("huge M", "10 20 5 4 2147483647\nJJSS\n", "2.000000\n"),
              lemmings.ok("largest N", "1 1 1 100000 1\n" + moves(100000, 'S'), "10000.000000\n"),
              // Jumps dearer than walking are never taken, however many are allowed.
              lemmings.ok("dear jumps", "1 1 100 6 5\nSJSJSJ\n", "0.600000\n"),
          });
}

TEST(Lemmings, BadInput) {
    auto cases = common_errors("N");
    cases.push_back(lemmings.fails("M negative", "10 20 5 4 -1\nJJSS\n",
                                   "lemmings.in: M = -1, trebuie sa fie intre 0 si 2147483647"));
    cases.push_back(
        lemmings.fails("blank inside the moves", "10 20 5 4 1\nJJ SS\n",
                       "lemmings.in, linia 2: mutarea 3 este un spatiu, nu J, O sau S"));
    cases.push_back(
        lemmings.fails("line break inside the moves", "10 20 5 4 1\nJJ\nSS\n",
                       "lemmings.in, linia 2: mutarea 3 este un sfarsit de linie, nu J, O sau S"));
    check("lemmings", cases);
}

// Least cost by trying every set of jumps: a jump goes from the nearest earlier point of equal
// height into a point entered by a slope step, and chosen jumps may not overlap. Also gives the
// fewest jumps that a least-cost walk with no limit needs.
struct Brute {
    int64_t cost;
    int fewest;
};

Brute brute_force(int64_t d, int64_t inc, int64_t p, const std::string& moves, int m) {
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
    int64_t best = INT64_MAX, unlimited = INT64_MAX;
    int fewest = 0;
    for (unsigned mask = 0; mask < (1u << jumps.size()); mask++) {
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
        const int used = __builtin_popcount(mask);
        if (used <= m)
            best = std::min(best, cost);
        if (cost < unlimited || (cost == unlimited && used < fewest))
            unlimited = cost, fewest = used;
    }
    return {best, fewest};
}

std::string lemmings_in(int d, int inc, int p, const std::string& moves, int m) {
    std::ostringstream in;
    in << d << ' ' << inc << ' ' << p << ' ' << moves.size() << ' ' << m << '\n' << moves << '\n';
    return in.str();
}

// Runs both programs on a valid input whose least cost is `expected` tenths, as a row of check
// each: lemmings_table writes the cost as << writes a double, lemmings with six decimals.
void expect_both(const std::string& in, int64_t expected, const std::string& name = "random input",
                 const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    SCOPED_TRACE(in);
    std::ostringstream general;
    general << static_cast<double>(expected) / 10.0;
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%lf\n", static_cast<double>(expected) / 10.0);
    check("lemmings_table", {lemmings.ok(name, in, general.str(), file, line)});
    check("lemmings", {lemmings.ok(name, in, fixed, file, line)});
}

// A row that both programs answer alike, each in its own format: the least cost in tenths.
struct Both {
    std::string name, in;
    int64_t cost;
    const char* file;
    int line;
};

Both both(const std::string& name, const std::string& in, int64_t cost,
          const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {name, in, cost, file, line};
}

TEST(Lemmings, BothProgramsResults) {
    const std::vector<Both> rows = {
        both("worked example", "10 20 5 4 1\nJJSS\n", 20),
        both("no moves", "7 8 9 0 5\n", 0),
        both("no jumps allowed", "10 20 5 4 0\nJJSS\n", 80),
        both("fraction", "125 1 1 1 0\nO\n", 125),
        // Heights 0 1 0 0: a jump may end at point 2, never at point 3.
        both("level step ends no jump", "50 100 1 3 1\nSJO\n", 52),
        // Heights 0 1 0 1 0: the jump into point 4 starts at point 2, not 0.
        both("nearest start only", "1 10 1 4 1\nSJSJ\n", 22),
        both("two jumps", "1 10 1 4 2\nSJSJ\n", 4),
        both("sum beyond 32 bits", "2147483647 2147483647 0 3 0\nOOO\n", 6442450941),
        // Each jump over S O J saves exactly 1, and all three would pay.
        both("jumps that save 1, fewer allowed than pay", "2 1 1 9 2\nSOJSOJSOJ\n", 10),
    };
    for (const Both& row : rows)
        expect_both(row.in, row.cost, row.name, row.file, row.line);
}

// Random profiles and costs, negative ones among them, with M above, at and just below the
// fewest jumps that a least-cost walk needs.
TEST(Lemmings, BothProgramsAgreeWithBruteForce) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 100; round++) {
        std::uniform_int_distribution<int> small(-20, 60), length(0, 14), move(0, 2);
        int d = small(random), inc = small(random), p = small(random);
        if (round % 10 == 0) // costs whose totals leave 32 bits
            d = 2147483647, inc = -2147483647 - 1 + round, p = 2000000000 - round;
        if (round % 3 == 0) // jumps cheaper than walking, so that many of them pay
            p = std::uniform_int_distribution<int>(-5, 8)(random), inc = 20, d = 15;
        std::string moves;
        for (int k = length(random); k > 0; k--)
            moves += "JOS"[move(random)];
        const int fewest = brute_force(d, inc, p, moves, 100).fewest;
        for (int m : {fewest + 1, fewest, fewest - 1, fewest / 2}) {
            if (m < 0)
                continue;
            expect_both(lemmings_in(d, inc, p, moves, m), brute_force(d, inc, p, moves, m).cost);
        }
    }
}

// Least cost and fewest jumps by a search from each point: the next step or a jump, with the
// result remembered for each point and number of jumps left. Unlike brute_force it copes with
// profiles long enough to need more jumps than lemmings computes in one block of layers (32).
struct Search {
    std::vector<int> y, jump_to; // jump_to[k] = where the jump from k lands, or -1
    int64_t d, inc, p;
    std::map<std::pair<int, int>, int64_t> memo;

    Search(int64_t d_, int64_t inc_, int64_t p_, const std::string& moves)
        : y(moves.size() + 1, 0), jump_to(moves.size() + 1, -1), d(d_), inc(inc_), p(p_) {
        const int n = static_cast<int>(moves.size());
        for (int i = 1; i <= n; i++)
            y[i] = y[i - 1] + (moves[i - 1] == 'S') - (moves[i - 1] == 'J');
        for (int i = 2; i <= n; i++)
            for (int s = i - 2; s >= 0 && y[i] != y[i - 1]; s--)
                if (y[s] == y[i]) {
                    jump_to[s] = i;
                    break;
                }
    }
    // From point k to the end with at most `left` jumps.
    int64_t from(int k, int left) {
        const int n = static_cast<int>(y.size()) - 1;
        if (k == n)
            return 0;
        const auto key = std::make_pair(k, left);
        if (auto found = memo.find(key); found != memo.end())
            return found->second;
        int64_t best = (y[k + 1] == y[k] ? d : inc) + from(k + 1, left);
        if (left > 0 && jump_to[k] != -1)
            best = std::min(best, (jump_to[k] - k) * p + from(jump_to[k], left - 1));
        return memo[key] = best;
    }
    // The fewest jumps for the least cost with no limit: the first limit that reaches it.
    int fewest() {
        const int n = static_cast<int>(y.size()) - 1;
        const int64_t least = from(0, n);
        int m = 0;
        while (from(0, m) != least)
            m++;
        return m;
    }
};

// Long profiles where many jumps pay, with M all over the band below the fewest jumps: small,
// half, just below, and on both sides of the block boundaries of lemmings' layers.
TEST(Lemmings, BothProgramsAgreeWithSearchBelowTheFewestJumps) {
    std::mt19937 random(18);
    const std::vector<std::string> pieces = {"SJ", "JS", "SJ", "JS", "SOJ", "SSJJ", "O"};
    for (int round = 0; round < 16; round++) {
        const int length = std::uniform_int_distribution<int>(66, 200)(random);
        std::string moves;
        while (static_cast<int>(moves.size()) < length) {
            if (round % 4 == 0)
                moves += "SJ";
            else if (round % 4 == 1)
                moves += pieces[random() % 2];
            else if (round % 4 == 2)
                moves += "JOS"[random() % 3];
            else
                moves += pieces[random() % pieces.size()];
        }
        moves.resize(length);
        int d = std::uniform_int_distribution<int>(5, 40)(random);
        int inc = std::uniform_int_distribution<int>(5, 40)(random);
        int p = std::uniform_int_distribution<int>(-3, 4)(random);
        if (round % 5 == 4) // totals beyond 32 bits
            d = 2000000000, inc = 2147483647, p = -2147483647 + round;
        if (round % 5 == 3) // totals beyond 2^24, odd ones among them
            d = 200001, inc = 199999 + 2 * round, p = 3;
        Search search(d, inc, p, moves);
        const int fewest = search.fewest();
        std::set<int> limits = {0, 1, 2, fewest / 2, fewest - 1};
        for (int m : {31, 32, 33, 63, 64, 65})
            if (m < fewest)
                limits.insert(m);
        for (int m : limits)
            if (m >= 0)
                expect_both(lemmings_in(d, inc, p, moves, m), search.from(0, m));
    }
}

} // namespace
