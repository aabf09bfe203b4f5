#include "harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

Case result(const std::string& name, const std::string& in, const std::string& out) {
    return {name, {{"piata.in", in}}, "", "", "", 0, {{"piata.out", out}}};
}

Case error(const std::string& name, const std::string& in, const std::string& message) {
    return {name, {{"piata.in", in}, {"piata.out", "vechi"}}, "", "", "piata: " + message + "\n",
            1};
}

TEST(Piata, Results) {
    check(
        "piata",
        {
            result("whole square of 3", "3 1 1 3 3\n", "18"),
            result("two rows of 12", "12 1 10 2 12\n", "18"),
            result("single cell", "12 1 10 1 10\n", "1"),
            result("square of one", "1 1 1 1 1\n", "1"),
            result("one row", "1000 1 95 1 105\n", "101"),
            result("one column", "1000 95 1 105 1\n", "175"),
            result("number with zeros", "1000 1 100 1 100\n", "1"),
            result("largest n, last corner",
                   "2147483647 2147483644 2147483642 2147483647 2147483647\n", "644"),
            result("largest n, wrapping numbers", "2147483647 1 2147483645 3 2147483647\n", "396"),
            result("total beyond 32 bits", "2147483647 1000 2000 101000 102000\n", "305109844505"),
            result("CR LF lines", "3\r\n1 1\r\n3 3\r\n", "18"),
        });
}

TEST(Piata, BadInput) {
    check("piata",
          {
              {"missing input",
               {{"piata.out", "vechi"}},
               "",
               "",
               "piata: nu se poate deschide piata.in\n",
               1},
              error("four numbers", "3 1 1 3\n", "prea putine valori in piata.in"),
              error("word for a number", "3 1 a 3 3\n", "valoare invalida in piata.in"),
              error("above 32 bits", "2147483648 1 1 1 1\n", "valoare invalida in piata.in"),
              error("n zero", "0 1 1 1 1\n", "n trebuie sa fie cel putin 1"),
              error("n negative", "-5 1 1 1 1\n", "n trebuie sa fie cel putin 1"),
              error("corner at 0", "3 0 1 3 3\n", "colturile trebuie sa fie intre 1 si n"),
              error("corner beyond n", "3 1 1 3 4\n", "colturile trebuie sa fie intre 1 si n"),
              error("rows reversed", "3 3 1 1 3\n",
                    "primul colt trebuie sa fie deasupra si la stanga celui de-al doilea"),
              error("columns reversed", "3 1 3 1 1\n",
                    "primul colt trebuie sa fie deasupra si la stanga celui de-al doilea"),
              {"output is a directory",
               {{"piata.in", "3 1 1 3 3\n"}, {"piata.out/", ""}},
               "",
               "",
               "piata: nu se poate scrie piata.out\n",
               1},
          });
}

int digit_sum(long long x) {
    int s = 0;
    for (; x > 0; x /= 10)
        s += x % 10;
    return s;
}

TEST(Piata, DiagonalsAgreeWithPlainSum) {
    std::mt19937 random(7);
    for (int round = 0; round < 150; round++) {
        int n = std::uniform_int_distribution<int>(1, round % 5 ? 40 : 2000)(random);
        std::uniform_int_distribution<int> coordinate(1, n);
        int i1 = coordinate(random), i2 = coordinate(random);
        int j1 = coordinate(random), j2 = coordinate(random);
        if (i1 > i2)
            std::swap(i1, i2);
        if (j1 > j2)
            std::swap(j1, j2);
        if (n > 40) // keep the plain sum small
            i2 = std::min(i2, i1 + 30), j2 = std::min(j2, j1 + 30);
        long long plain = 0;
        for (int i = i1; i <= i2; i++)
            for (int j = j1; j <= j2; j++)
                plain += digit_sum((j + n - i) % n + 1);
        std::ostringstream in;
        in << n << ' ' << i1 << ' ' << j1 << ' ' << i2 << ' ' << j2 << '\n';
        SCOPED_TRACE(in.str());
        Result r = run("piata", {{"piata.in", in.str()}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.files["piata.out"], std::to_string(plain));
    }
}

} // namespace
