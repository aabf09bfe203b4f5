#include "generatoare.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Random = std::mt19937;

long long between(Random& random, long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(random);
}

// A size for test k of total: from `low` for the first test to `high` for the last, growing
// geometrically, so that most tests stay small and the last ones reach the limits.
long long grow(int k, int total, long long low, long long high) {
    if (total <= 1 || k >= total - 1)
        return high;
    const double t = static_cast<double>(k) / (total - 1);
    const double size = std::exp(std::log(static_cast<double>(low + 1)) * (1 - t) +
                                 std::log(static_cast<double>(high + 1)) * t) -
                        1;
    return std::clamp(static_cast<long long>(size), low, high);
}

std::string num(long long x) {
    return std::to_string(x);
}

// A shape's label in a test's description, from its shape's labels in the order of its enum.
template <class Shape> const char* label(Shape shape, const char* const labels[]) {
    return labels[static_cast<size_t>(shape)];
}

// ---- the terrain walk ----

const char* const PROFILE_LABELS[] = {"urcus", "zigzag", "vai", "aleator"};

Test terrain(int k, int total, Random& random, long long max_m) {
    const long long n = grow(k, total, 1, 100000);
    long long m = grow(k, total, 0, std::min<long long>(max_m, 3000));
    if (max_m > 3000 && k % 3 == 2)
        m = between(random, 0, 2) == 0 ? 2000000000 : between(random, 0, 50);
    const Profile kind = static_cast<Profile>(k % 4);
    const long long d = between(random, 1, 30), inc = between(random, 1, 40),
                    p = between(random, 1, 25);
    return {"n=" + num(n) + " m=" + num(m) + ", " + label(kind, PROFILE_LABELS),
            {{"lemmings.in", num(d) + " " + num(inc) + " " + num(p) + " " + num(n) + " " + num(m) +
                                 "\n" + profile(kind, n, random) + "\n"}},
            ""};
}

Test lemmings_table(int k, int total, Random& random) {
    return terrain(k, total, random, 3000);
}

Test lemmings(int k, int total, Random& random) {
    return terrain(k, total, random, 2000000000);
}

// ---- the market square ----

// The rectangles asked of the square, in the order that the tests take them.
enum class Rectangle { cell, row, column, any, whole };
const char* const RECTANGLE_LABELS[] = {"o celula", "un rand", "o coloana", "dreptunghi",
                                        "tot patratul"};

Test piata(int k, int total, Random& random) {
    const long long n = grow(k, total, 1, 2147483647);
    const Rectangle shape = k == total - 1 ? Rectangle::whole : static_cast<Rectangle>(k % 5);
    long long i1 = between(random, 1, n), i2 = between(random, 1, n);
    long long j1 = between(random, 1, n), j2 = between(random, 1, n);
    if (i1 > i2)
        std::swap(i1, i2);
    if (j1 > j2)
        std::swap(j1, j2);
    if (shape == Rectangle::cell)
        i2 = i1, j2 = j1;
    else if (shape == Rectangle::row)
        i2 = i1;
    else if (shape == Rectangle::column)
        j2 = j1;
    else if (shape == Rectangle::whole)
        i1 = j1 = 1, i2 = j2 = n;
    return {"n=" + num(n) + ", " + label(shape, RECTANGLE_LABELS),
            {{"piata.in",
              num(n) + "\n" + num(i1) + " " + num(j1) + "\n" + num(i2) + " " + num(j2) + "\n"}},
            ""};
}

// ---- the grids ----

// The shapes of a grid's cells, in the order that the tests take them.
enum class GridShape { full, empty, snakes, isolated, random };
const char* const GRID_LABELS[] = {"plina", "goala", "serpi", "celule izolate", "aleatoare"};

// A grid of `rows` x `columns` in the given shape: `on` where the shape has a cell, `off`
// elsewhere, and now and then another value as background.
std::string grid(int rows, int columns, GridShape shape, int on, int off, Random& random) {
    std::string text = num(rows) + " " + num(columns) + "\n";
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < columns; j++) {
            bool cell = shape == GridShape::full;
            if (shape == GridShape::snakes) // rows of cells joined at alternating ends
                cell = i % 2 == 0 || (i % 4 == 1 ? j == columns - 1 : j == 0);
            else if (shape == GridShape::isolated)
                cell = i % 2 == 0 && j % 2 == 0;
            else if (shape == GridShape::random)
                cell = between(random, 0, 2) == 0;
            int value = cell ? on : off;
            if (!cell && shape != GridShape::empty && between(random, 0, 5) == 0)
                value = static_cast<int>(between(random, -3, 9));
            if (value == on && !cell)
                value = off;
            text += num(value) + (j + 1 < columns ? " " : "");
        }
        text += "\n";
    }
    return text;
}

Test ciocolata_drum(int k, int total, Random& random) {
    const int rows = static_cast<int>(grow(k, total, 1, 20));
    const int columns = static_cast<int>(k == total - 1 ? 20 : between(random, 1, rows));
    const GridShape shape = static_cast<GridShape>(k % 5);
    return {num(rows) + " x " + num(columns) + ", " + label(shape, GRID_LABELS),
            {{"ciocolata.in", grid(rows, columns, shape, -1, 0, random)}},
            ""};
}

Test imagine_zone(int k, int total, Random& random) {
    const int rows = static_cast<int>(grow(k, total, 1, 49));
    const int columns = static_cast<int>(k == total - 1 ? 49 : between(random, 1, rows));
    const GridShape shape = static_cast<GridShape>(k % 5);
    return {num(rows) + " x " + num(columns) + ", " + label(shape, GRID_LABELS),
            {{"imagine.in", grid(rows, columns, shape, 1, 0, random)}},
            ""};
}

// ---- text ----

const std::vector<std::string> LETTERS = {
    "a",        "b",        "c",        "m",        "n", "r", "e", "A", "M", "\xc4\x83",
    "\xc3\xa2", "\xc3\xae", "\xc8\x99", "\xc8\x9b", "1", "2", "-", "!", "."};

std::string letter(Random& random, bool ascii_only = false) {
    return LETTERS[between(random, 0, ascii_only ? 8 : static_cast<long long>(LETTERS.size()) - 1)];
}

std::string word(Random& random, int longest, bool ascii_only = false) {
    std::string w;
    for (long long n = between(random, 1, longest); n > 0; n--)
        w += letter(random, ascii_only);
    return w;
}

Test zile(int k, int, Random& random) {
    std::vector<std::string> five;
    for (int v = 0; v < 5; v++)
        five.push_back(letter(random));
    // How the five are typed: the label, and what follows each of them.
    const struct {
        const char* label;
        const char* after;
    } layouts[] = {{"un rand", ""}, {"cate unul pe rand", "\n"}, {"cu spatii", "  "}};
    const auto& layout = layouts[k % 3];
    std::string typed;
    for (const std::string& ch : five)
        typed += ch + layout.after;
    return {"cinci caractere, " + std::string(layout.label), {}, typed + "\n"};
}

// How the words of a sentence repeat, in the order that the tests take them.
enum class Repeats { none, far, adjacent };
const char* const REPEATS_LABELS[] = {"fara repetitii", "repetitii", "repetitii alaturate"};

// Words of which some repeat: none, adjacent, or far apart.
std::vector<std::string> words(long long count, Repeats repeats, Random& random) {
    std::vector<std::string> list;
    for (long long i = 0; i < count; i++) {
        if (repeats == Repeats::adjacent && i > 0 && between(random, 0, 2) == 0)
            list.push_back(list.back());
        else if (repeats == Repeats::far && i > 0 && between(random, 0, 2) == 0)
            list.push_back(list[between(random, 0, i - 1)]);
        else
            list.push_back(repeats == Repeats::none ? "w" + num(i) + word(random, 3)
                                                    : word(random, 6));
    }
    return list;
}

Test fraza_cuvinte(int k, int total, Random& random) {
    const long long count = grow(k, total, 1, 20000);
    const Repeats repeats = static_cast<Repeats>(k % 3);
    const char* const separators[] = {" ", ", ", "/", " ,/ ", "  "};
    std::string line = k % 4 == 1 ? ", " : "";
    for (const std::string& w : words(count, repeats, random))
        line += w + separators[between(random, 0, 4)];
    std::string rest = "alt rand care nu se citeste\n";
    return {num(count) + " cuvinte, " + label(repeats, REPEATS_LABELS),
            {{"fraza.in", line + "\n" + rest}},
            ""};
}

// A text of `size` characters or so, over lines, with some repeats and runs of whitespace.
std::string text(long long size, bool spaced, Random& random) {
    std::string t;
    long long characters = 0;
    while (characters < size) {
        t += letter(random);
        characters++;
        if (spaced || between(random, 0, 7) == 0)
            t += between(random, 0, 9) == 0 ? "\n" : between(random, 0, 9) == 0 ? "\t " : " ";
    }
    return t;
}

Test fraza_litere(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 1000000);
    return {num(size) + " caractere", {{"fraza.in", text(size, false, random) + "\n"}}, ""};
}

Test cuvant_st_dr(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 1000000);
    const bool spaced = k % 2 == 0;
    return {num(size) + " caractere, " + (spaced ? "despartite" : "lipite"),
            {{"cuvant.in",
              word(random, 10, true) + (k % 3 ? "\n" : " ") + text(size, spaced, random) + "\n"}},
            ""};
}

Test cuvant_lista(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 1000000);
    return {num(size) + " caractere", {{"cuvant.in", text(size, k % 2 == 0, random) + "\n"}}, ""};
}

// ---- typed numbers ----

// `count` values greater than 0, then the value that ends the reading: 0 or a negative one.
std::string typed_values(const std::vector<long long>& values, Random& random) {
    std::string typed;
    for (size_t i = 0; i < values.size(); i++)
        typed += num(values[i]) + (between(random, 0, 3) == 0 ? "\n" : " ");
    return typed + num(-between(random, 0, 1) * between(random, 1, 100)) + "\n";
}

std::vector<long long> positive(long long count, long long largest, Random& random) {
    std::vector<long long> values;
    for (long long i = 0; i < count; i++)
        values.push_back(between(random, 1, largest));
    return values;
}

Test stiva_resturi(int k, int total, Random& random) {
    const long long count = grow(k, total, 1, 1000);
    std::vector<long long> values = positive(count, k % 2 ? 100 : 2147483647, random);
    values[0] = between(random, -100, 100); // the first value is taken whatever its sign
    return {num(count) + " valori tastate", {}, typed_values(values, random)};
}

Test stiva_simpla(int k, int total, Random& random) {
    const long long count = grow(k, total, 1, 100000);
    std::vector<long long> values = positive(count, 2147483647, random);
    values[0] = between(random, -1000, 1000);
    return {num(count) + " valori tastate", {}, typed_values(values, random)};
}

Test lista_stergeri(int k, int total, Random& random) {
    const long long count = grow(k, total, 1, 100000);
    // Small values and values of many digits, so that first and last digits meet often.
    std::vector<long long> values = positive(count, k % 2 ? 99 : 2147483647, random);
    values[0] = between(random, -50, 50);
    return {num(count) + " valori tastate", {}, typed_values(values, random)};
}

Test lista_inversa(int k, int total, Random& random) {
    const long long count = k == 0 ? 0 : grow(k, total, 1, 100000);
    return {num(count) + " valori tastate",
            {},
            typed_values(positive(count, 2147483647, random), random)};
}

Test majuscule(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 100000);
    const char* const separators[] = {" ", "  ", ", ", "-", "\t", "2"};
    std::string line;
    while (static_cast<long long>(line.size()) < size)
        line += word(random, 8) + separators[between(random, 0, 5)];
    return {num(size) + " caractere", {}, line + "\n"};
}

// Each exercise's generator, in the order of exercitii.txt.
const Generator GENERATORS[] = {
#define EXERCITIU(name, reads, writes) name,
#include "exercitii.inc"
#undef EXERCITIU
};

} // namespace

Generator generator(size_t index) {
    return GENERATORS[index];
}

std::string profile(Profile kind, long long n, std::mt19937& random) {
    std::string moves;
    for (long long i = 0; i < n; i++) {
        if (kind == Profile::rising)
            moves += 'S';
        else if (kind == Profile::zigzag)
            moves += i % 2 ? 'J' : 'S';
        else if (kind == Profile::valleys) // of random depth, with level steps at the bottom
            moves += "JJJOSSS"[i % 7];
        else
            moves += "JOS"[between(random, 0, 2)];
    }
    if (kind == Profile::valleys)
        for (auto& c : moves)
            if (between(random, 0, 9) == 0)
                c = "JOS"[between(random, 0, 2)];
    return moves;
}
