/*
 * Checks the imagine_zone program, which counts the regions of 1s in a grid where cells touching
 * by a side or a corner belong together. Fixed rows give small images with known counts and
 * malformed inputs with the exact message expected. Random images are then written as input text
 * and also kept as a grid, so that the program's answer can be compared with a separate count made
 * here.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

const Rows image{"imagine.in", "imagine.out"};

// Each cell is followed by a space, the last of a row too: full_image(2, 3) gives "2 3\n1 1 1 \n1
// 1 1 \n".
std::string full_image(int rows, int columns) {
    std::ostringstream in;
    in << rows << ' ' << columns << '\n';
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < columns; j++)
            in << "1 ";
        in << '\n';
    }
    return in.str();
}

TEST(ImagineZone, Counts) {
    check("imagine_zone",
          {
              image.ok("diagonal contact", "2 2\n1 0\n0 1\n", "1\n"),
              image.ok("anti-diagonal contact", "2 2\n0 1\n1 0\n", "1\n"),
              image.ok("corners and centre", "3 3\n1 0 1\n0 1 0\n1 0 1\n", "1\n"),
              image.ok("checkerboard", "4 4\n1 0 1 0\n0 1 0 1\n1 0 1 0\n0 1 0 1\n", "1\n"),
              image.ok("other values are background", "1 3\n1 2 1\n", "2\n"),
              image.ok("negative background", "2 3\n1 5 1\n-1 7 1\n", "2\n"),
              image.ok("corners only", "3 3\n1 0 1\n0 0 0\n1 0 1\n", "4\n"),
              image.ok("one point", "1 1\n1\n", "1\n"),
              image.ok("one background cell", "1 1\n0\n", "0\n"),
              image.ok("no rows", "0 5\n", "0\n"),
              image.ok("no columns", "3 0\n", "0\n"),
              image.ok("largest image of 1s", full_image(49, 49), "1\n"),
              image.ok("values after the image", "1 2\n1 1 1 0 1\n", "1\n"),
              image.ok("CR LF lines", "2 2\r\n1 0\r\n0 1\r\n", "1\n"),
          });
}

// The rows with 50 rows or 50 columns hold no cells, yet expect the message about the size: the
// limits must be tested before the cells are read. 4294967297 is 2^32 + 1, which would pass for a
// 1 if cut to 32 bits.
TEST(ImagineZone, BadInput) {
    check(
        "imagine_zone",
        {
            image.fails("no size", "", "imagine.in: prea putine valori"),
            image.fails("too few cells", "2 2\n1 0\n0\n", "imagine.in: prea putine valori"),
            image.fails("word for a cell", "2 2\n1 0\n0 O\n",
                        "imagine.in, linia 3: \"O\" nu este un numar intreg"),
            image.fails(
                "cell above 32 bits", "1 1\n4294967297\n",
                "imagine.in, linia 2: \"4294967297\" nu este intre -2147483648 si 2147483647"),
            image.fails("50 rows", "50 1\n", "imagine.in: N = 50, trebuie sa fie intre 0 si 49"),
            image.fails("50 columns", "1 50\n", "imagine.in: M = 50, trebuie sa fie intre 0 si 49"),
            image.fails("negative columns", "1 -1\n",
                        "imagine.in: M = -1, trebuie sa fie intre 0 si 49"),
        });
}

// Regions by an explicit flood fill over an image held in the test.
int flood_count(std::vector<std::vector<int>> image) {
    // The fill erases the 1s it visits, so it works on the parameter's own copy and the caller's
    // image stays whole.
    int regions = 0;
    const int rows = static_cast<int>(image.size());
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < static_cast<int>(image[i].size()); j++) {
            if (image[i][j] != 1)
                continue;
            // A 1 still standing here was reached by no earlier fill, so it starts a new region.
            regions++;
            std::vector<std::pair<int, int>> todo = {{i, j}};
            image[i][j] = 0;
            while (!todo.empty()) {
                auto [r, c] = todo.back();
                todo.pop_back();
                for (int dr = -1; dr <= 1; dr++)
                    for (int dc = -1; dc <= 1; dc++) {
                        int nr = r + dr, nc = c + dc;
                        // The test of nr must come before image[nr] is used.
                        if (nr >= 0 && nr < rows && nc >= 0 &&
                            nc < static_cast<int>(image[nr].size()) && image[nr][nc] == 1) {
                            image[nr][nc] = 0;
                            todo.push_back({nr, nc});
                        }
                    }
            }
        }
    return regions;
}

TEST(ImagineZone, CountAgreesWithFloodFill) {
    std::mt19937 random(49);
    for (int round = 0; round < 120; round++) {
        // Every tenth round allows sides up to 49, the largest accepted; a side of 0 can come up
        // too.
        std::uniform_int_distribution<int> size(0, round % 10 ? 12 : 49);
        int rows = size(random), columns = size(random);
        std::bernoulli_distribution point(std::uniform_real_distribution<double>(0.2, 0.7)(random));
        std::vector<std::vector<int>> image(rows, std::vector<int>(columns));
        std::ostringstream in;
        in << rows << ' ' << columns << '\n';
        for (auto& row : image) {
            for (int& cell : row) {
                // The cast comes before the subtraction because random() is unsigned: a remainder
                // of 0 must give -2, not wrap around.
                cell = point(random) ? 1 : static_cast<int>(random() % 3) * 2 - 2; // 1, -2, 0, 2
                in << cell << ' ';
            }
            in << '\n';
        }
        SCOPED_TRACE(in.str());
        Result r = run("imagine_zone", {{"imagine.in", in.str()}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.files["imagine.out"], std::to_string(flood_count(image)) + "\n");
    }
}

} // namespace
