#include "harness.h"

#include <gtest/gtest.h>

namespace {

const Rows bar{"ciocolata.in", ""};

// 20 x 20 cells of 0 but a -1 in the last one.
std::string largest_bar() {
    std::string in = "20 20\n";
    for (int cell = 1; cell < 400; cell++)
        in += "0 ";
    return in + "-1\n";
}

std::string largest_bar_report() {
    std::string zeros;
    for (int j = 0; j < 20; j++)
        zeros += "   0";
    std::string out;
    for (int i = 1; i < 20; i++)
        out += zeros + "\n";
    return out + zeros.substr(4) + "   1\n(20,20)";
}

TEST(CiocolataDrum, Reports) {
    check("ciocolata_drum",
          {
              bar.ok("no -1 at all", "2 2\n0 0\n0 0\n", ""),
              bar.ok("one cell", "1 1\n-1\n", "   1\n(1,1)"),
              bar.ok("two cells", "1 2\n-1 -1\n", "   1   2\n(1,1)(1,2)"),
              bar.ok("square of -1", "2 2\n-1 -1\n-1 -1\n",
                     "   1   0\n   0   0\n(1,1)"
                     "   0   1\n   0   0\n(1,2)"
                     "   0   0\n   1   2\n(2,1)(2,2)"),
              bar.ok("two rows", "2 3\n-1 0 5\n-1 -1 -4\n",
                     "   1   0   0\n   2   0   0\n(1,1)(2,1)"
                     "   0   0   0\n   0   1   0\n(2,2)"),
              // From (1,1) the total is 0: below is tried before right, and the display grid
              // is cleared between the two second steps. (Above and left were starts already,
              // so they hold 0 and never take part.)
              bar.ok("below before right, grid cleared", "2 2\n-1 -1\n-1 1\n",
                     "   1   0\n   2   0\n(1,1)(2,1)   1   2\n   0   0\n(1,1)(1,2)"),
              // A 32-bit total would wrap to 0 here and search on.
              bar.ok("total beyond 32 bits", "1 4\n2147483647 2147483647 1 -1\n",
                     "   0   0   0   1\n(1,4)"),
              bar.ok("no rows", "0 5\n", ""),
              bar.ok("largest bar", largest_bar(), largest_bar_report()),
              bar.ok("CR LF lines", "1 2\r\n-1 -1\r\n", "   1   2\n(1,1)(1,2)"),
          });
}

TEST(CiocolataDrum, BadInput) {
    check(
        "ciocolata_drum",
        {
            bar.fails("too few cells", "2 2\n-1 0 0\n", "ciocolata.in: prea putine valori"),
            bar.fails("word for a cell", "1 2\n-1 x\n",
                      "ciocolata.in, linia 2: \"x\" nu este un numar intreg"),
            bar.fails("above 32 bits", "1 1\n-2147483649\n",
                      "ciocolata.in, linia 2: \"-2147483649\" nu este intre -2147483648 si "
                      "2147483647"),
            bar.fails("21 rows", "21 1\n", "ciocolata.in: n = 21, trebuie sa fie intre 0 si 20"),
            bar.fails("21 columns", "1 21\n", "ciocolata.in: m = 21, trebuie sa fie intre 0 si 20"),
            bar.fails("negative columns", "1 -2\n",
                      "ciocolata.in: m = -2, trebuie sa fie intre 0 si 20"),
        });
}

} // namespace
