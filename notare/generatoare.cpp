/*
 * Makes the tests an exercise is graded on: boundary_tests returns the fixed ones, and generator
 * returns the function that builds test k of a total from a random engine. A generator usually
 * takes its size from grow, lets k choose the shape or layout so that these take turns, and
 * returns a Test with a label, files and typed text. All randomness is drawn through between, so a
 * seed repeats its tests only while the number and order of the draws stay as they are. Generators
 * and limits functions are both picked by expanding exercitii.inc.
 */
#include "generatoare.h"

#include <algorithm>
#include <functional>

namespace notare {

namespace {

using Random = std::mt19937;

// A draw in [low, high] made from the engine's words alone, by rejection: the standard
// distributions draw differently under each standard library, the engine itself nowhere.
long long between(Random& random, long long low, long long high) {
    // How many values the range holds: 3 for [0, 2]. Callers must keep low <= high, with a
    // difference that fits a long long; with high = low - 1 the span would be 0 and the next line
    // would divide by it.
    const unsigned long long span = static_cast<unsigned long long>(high - low) + 1;
    // Unsigned 0 - span is 2^64 - span, which leaves the same remainder as 2^64 itself. For a span
    // of 3 that is 1, so only the word 0 is drawn again, and the 2^64 - 1 words left share out
    // evenly among the three values.
    const unsigned long long rejected = (0 - span) % span; // 2^64 mod span
    unsigned long long word;
    do {
        const unsigned long long upper = random();
        // Two 32-bit draws make one word, the first in the upper half. The first has a statement
        // of its own because C++ does not fix which of two calls in one expression runs first, and
        // halves swapped would give other tests.
        word = upper << 32 | random();
    } while (word < rejected);
    return low + static_cast<long long>(word % span);
}

const double LN2 = 0.6931471805599453;

// The logarithm of x >= 1 and the exponential of y >= 0 from + - * / alone, which IEEE 754
// rounds alike everywhere; the library's may differ in the last bit, and a test's size with them.
double log_of(double x) {
    int halvings = 0;
    // Brings x into [1, 2). Halving is exact in binary, and each halving is paid back as one LN2
    // in the result: 8 becomes 1 after three, so its logarithm is 0 + 3 * LN2.
    for (; x >= 2; x /= 2)
        halvings++;
    const double z = (x - 1) / (x + 1), z2 = z * z; // log x = 2 atanh z, z < 1/3
    double sum = 0, power = z;
    // `power` holds z to the odd power k. Since z2 is below 1/9, the 40 terms go far past what a
    // double can hold, and a fixed count of steps keeps the result the same everywhere.
    for (int k = 1; k < 80; k += 2, power *= z2)
        sum += power / k;
    return 2 * sum + halvings * LN2;
}

double exp_of(double y) {
    int doublings = 0;
    // Uses exp(y) = 2^doublings * exp(rest): taking LN2 away until the rest is at most LN2 keeps
    // the series below short, and the last loop doubles the sum back as many times.
    for (; y > LN2; y -= LN2)
        doublings++;
    double sum = 1, term = 1;
    for (int k = 1; k < 40; k++) {
        // `term` is y^k / k!, made from the term before it, so neither the power nor the factorial
        // is ever computed whole.
        term = term * y / k;
        sum += term;
    }
    for (; doublings > 0; doublings--)
        sum *= 2;
    return sum;
}

// A size for test k of total: from `low` for the first test to `high` for the last, growing
// geometrically, so that most tests stay small and the last ones reach the limits.
long long grow(int k, int total, long long low, long long high) {
    // Returns `high` itself, so that the last test meets the limit with no rounding. It also keeps
    // total = 1 away from the division by total - 1 below.
    if (total <= 1 || k >= total - 1)
        return high;
    const double t = static_cast<double>(k) / (total - 1);
    // Moves in equal steps between the logarithms of low + 1 and high + 1; the 1 added lets `low`
    // be 0, which has no logarithm. With low 0, high 100 and total 3, test k = 1 gets sqrt(1 *
    // 101) - 1 = 9.05, so 9, where equal steps in size would give 50.
    const double size = exp_of(log_of(static_cast<double>(low + 1)) * (1 - t) +
                               log_of(static_cast<double>(high + 1)) * t) -
                        1;
    // The cast cuts the fraction off, so a result a hair under `low`, such as 0.9999 for 1, would
    // become 0; the clamp brings it back into the range.
    return std::clamp(static_cast<long long>(size), low, high);
}

std::string num(long long x) {
    return std::to_string(x);
}

// A count in Romanian: `none` for 0 when given, `one` for 1 ("un rand"), else the number and
// `many`, with "de" from 20 on unless the last two digits are 01 to 19 ("20 de randuri",
// "101 randuri").
std::string count(long long n, const std::string& one, const std::string& many,
                  const std::string& none = "") {
    if (n == 0 && !none.empty())
        return none;
    if (n == 1)
        return one;
    const long long last = n % 100;
    // 120 ends in 20 and 100 in 00, so both take "de"; 119 ends in 19 and does not. The test n >=
    // 20 is needed for 0, whose last digits are also 00: without `none` it reads "0 randuri".
    return num(n) + (n >= 20 && (last == 0 || last >= 20) ? " de " : " ") + many;
}

// The lines of a text: those ended by LF, and a last one without it.
long long lines_of(const std::string& text) {
    const long long breaks = std::count(text.begin(), text.end(), '\n');
    // "a\nb" has one break and an unfinished line, so 2; "a\n" has 1 and the empty text 0. The
    // empty test must come first, as back() needs a character.
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

bool white(char c) {
    // The six characters that isspace accepts in the "C" locale, written out so that the locale of
    // the process cannot change a label.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The characters of a text that are not whitespace, a letter of several bytes counting once (the
// texts generated are valid UTF-8).
long long characters_of(const std::string& text) {
    long long n = 0;
    // In UTF-8 the bytes after a letter's first have 10 as their top bits, so leaving them out
    // counts each letter at its first byte: "ă b" is four bytes and two characters.
    for (char c : text)
        n += !white(c) && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A shape's label in a test's description, from its shape's labels in the order of its enum.
template <class Shape> const char* label(Shape shape, const char* const labels[]) {
    // The enum's value is the index, with no check: a new shape needs its label at the same place
    // in the array.
    return labels[static_cast<size_t>(shape)];
}

// ---- the terrain walk ----

const char* const PROFILE_LABELS[] = {"urcus", "zigzag", "vai", "aleator"};

Test terrain(int k, int total, Random& random, long long max_m) {
    const long long n = grow(k, total, 1, 100000);
    long long m = grow(k, total, 0, std::min<long long>(max_m, 3000));
    // Only lemmings comes in here, since lemmings_table passes 3000. On k = 2, 5, 8 and so on, the
    // m grown above is replaced: one time in three by 2000000000, else by a small one from 0 to
    // 50.
    if (max_m > 3000 && k % 3 == 2)
        m = between(random, 0, 2) == 0 ? 2000000000 : between(random, 0, 50);
    // Relies on the profiles being numbered 0 to 3 in the order of PROFILE_LABELS; the label and
    // the moves both come from this one value.
    const Profile kind = static_cast<Profile>(k % 4);
    // The three are initialised from left to right, so the draws always go to d, inc and p in that
    // order, ahead of those that profile makes.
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
const char* const RECTANGLE_LABELS[] = {"o dala", "un rand de dale", "o coloana de dale",
                                        "dreptunghi", "toata piata"};

Test piata(int k, int total, Random& random) {
    const long long n = grow(k, total, 1, 2147483647);
    // The last test always asks for the whole square at the largest n; the others go through the
    // five shapes in turn.
    const Rectangle shape = k == total - 1 ? Rectangle::whole : static_cast<Rectangle>(k % 5);
    long long i1 = between(random, 1, n), i2 = between(random, 1, n);
    long long j1 = between(random, 1, n), j2 = between(random, 1, n);
    // Rows and columns are put in order separately, which keeps the same rectangle: corners (7, 2)
    // and (3, 9) become (3, 2) and (7, 9). The shapes below rely on the first corner holding the
    // smaller numbers.
    if (i1 > i2)
        std::swap(i1, i2);
    if (j1 > j2)
        std::swap(j1, j2);
    // The narrow shapes are cut out of the random rectangle by copying the first corner's row or
    // column, so they stay within 1 to n without another draw.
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
            // Even rows are full. Rows 1, 5, 9 have a single cell at the right end and rows 3, 7,
            // 11 a single one at the left, so that the full rows join into one winding path
            // through the whole grid.
            if (shape == GridShape::snakes) // rows of cells joined at alternating ends
                cell = i % 2 == 0 || (i % 4 == 1 ? j == columns - 1 : j == 0);
            else if (shape == GridShape::isolated)
                cell = i % 2 == 0 && j % 2 == 0;
            else if (shape == GridShape::random)
                cell = between(random, 0, 2) == 0;
            int value = cell ? on : off;
            // About one background cell in six gets a value from -3 to 9. The empty shape is left
            // out, so a grid labelled "goala" holds nothing but `off`; cells of the shape itself
            // draw nothing here.
            if (!cell && shape != GridShape::empty && between(random, 0, 5) == 0)
                value = static_cast<int>(between(random, -3, 9));
            // The background draw can hit `on` itself, -1 or 1 for the two callers, which would
            // add a cell that the shape does not have; such a value goes back to `off`.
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
    // Columns are drawn up to the number of rows, so a grid is never wider than tall; the last
    // test is fixed at 20 x 20, the largest that is generated.
    const int columns = static_cast<int>(k == total - 1 ? 20 : between(random, 1, rows));
    const GridShape shape = static_cast<GridShape>(k % 5);
    return {num(rows) + " x " + num(columns) + ", " + label(shape, GRID_LABELS),
            {{"ciocolata.in", grid(rows, columns, shape, -1, 0, random)}},
            ""};
}

Test imagine_zone(int k, int total, Random& random) {
    const int rows = static_cast<int>(grow(k, total, 1, 49));
    const int columns = static_cast<int>(k == total - 1 ? 49 : between(random, 1, rows));
    // The same five shapes as the chocolate's, but here `on` is 1, so a random background may
    // bring in -1 and other values as they are.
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
    // The places 0 to 8 are the ASCII letters, from "a" to "M", and the letters of two bytes, the
    // digits and the signs come after. The 8 must move if an ASCII letter is added to that first
    // group.
    return LETTERS[between(random, 0, ascii_only ? 8 : static_cast<long long>(LETTERS.size()) - 1)];
}

std::string word(Random& random, int longest, bool ascii_only = false) {
    std::string w;
    // The length is drawn once, before the letters, and counts characters: without ascii_only a
    // word may take up to twice as many bytes.
    for (long long n = between(random, 1, longest); n > 0; n--)
        w += letter(random, ascii_only);
    return w;
}

Test zile(int k, int, Random& random) {
    std::vector<std::string> five;
    // LETTERS holds no whitespace, so the input has exactly five characters that count, whichever
    // layout is put between them.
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

// Words of which some repeat: none, adjacent, or far apart.
std::vector<std::string> words(long long count, Repeats repeats, Random& random) {
    std::vector<std::string> list;
    for (long long i = 0; i < count; i++) {
        // Each word after the first has one chance in three to be a copy: of the word just before
        // it, or, for `far`, of any earlier one. The check i > 0 comes first because the first
        // word has nothing to copy.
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

// How the words repeat, as a label says it: any two alike side by side, or apart, or none.
std::string repeats_of(const std::vector<std::string>& list) {
    // The label is read off the finished list, not off Repeats: a `far` copy may land beside its
    // original, and random words may be alike by chance. Sorting a copy brings equal words
    // together wherever they stood, while the check for neighbours needs the list in its own
    // order.
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(list.begin(), list.end()) != list.end())
        return "repetitii vecine";
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ? "repetitii"
                                                                            : "fara repetitii";
}

Test fraza_cuvinte(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 20000);
    const Repeats repeats = static_cast<Repeats>(k % 3);
    const char* const separators[] = {" ", ", ", "/", " ,/ ", "  "};
    // On k = 1, 5, 9 and so on the line opens with separators, so its first word does not start at
    // the first byte.
    std::string line = k % 4 == 1 ? ", " : "";
    const std::vector<std::string> list = words(size, repeats, random);
    for (const std::string& w : list)
        line += w + separators[between(random, 0, 4)];
    // A second line that the answer must leave out; its words are not in `list`, so the label does
    // not count them either.
    std::string rest = "alt rand care nu se citeste\n";
    return {count(size, "un cuvant", "cuvinte") + ", " + repeats_of(list),
            {{"fraza.in", line + "\n" + rest}},
            ""};
}

// A text of `size` characters or so, over lines, with some repeats and runs of whitespace.
std::string text(long long size, bool spaced, Random& random) {
    std::string t;
    long long characters = 0;
    // `size` counts letters alone; the whitespace comes on top of it, and a letter may take two
    // bytes, so the text is longer in bytes.
    while (characters < size) {
        t += letter(random);
        characters++;
        // When `spaced`, whitespace follows each letter and the first draw is skipped; otherwise
        // it follows about one letter in eight. One time in ten it is a line end, else one time in
        // ten a tab and a space, else one space.
        if (spaced || between(random, 0, 7) == 0)
            t += between(random, 0, 9) == 0 ? "\n" : between(random, 0, 9) == 0 ? "\t " : " ";
    }
    return t;
}

// A label of `first`, then `more` when the whole fits the report's column (36 characters).
std::string label_of(const std::string& first, const std::string& more) {
    // The 2 is the ", " between the parts. "1000000 de caractere" has 20 characters, so "234 de
    // randuri" with its 14 just fits, while "1234 de randuri" makes 37 and is dropped. The labels
    // are ASCII, so bytes and columns are the same.
    return first.size() + 2 + more.size() <= 36 ? first + ", " + more : first;
}

// What a text is: its characters other than whitespace, and its lines.
std::string text_label(const std::string& t) {
    return label_of(count(characters_of(t), "un caracter", "caractere"),
                    count(lines_of(t), "un rand", "randuri"));
}

Test fraza_litere(int k, int total, Random& random) {
    const std::string t = text(grow(k, total, 1, 1000000), false, random) + "\n";
    return {text_label(t), {{"fraza.in", t}}, ""};
}

Test cuvant_st_dr(int k, int total, Random& random) {
    const bool spaced = k % 2 == 0;
    // The first word is ASCII only and is followed by a space when k is a multiple of 3, else by a
    // line end, so that the text after it starts on the same line or on the next.
    const std::string first = word(random, 10, true) + (k % 3 ? "\n" : " ");
    const std::string rest = text(grow(k, total, 1, 1000000), spaced, random) + "\n";
    // The characters counted are those after the first word, as the statement counts them.
    bool glued = false;
    // Looks for two characters side by side with no whitespace between. The last condition skips
    // pairs inside one letter: "ă" alone is two bytes but not glued, while "ăb" is. The bound i +
    // 1 cannot wrap, and the LF at the end of `rest` gives the loop at least one byte.
    for (size_t i = 0; i + 1 < rest.size(); i++)
        glued = glued || (!white(rest[i]) && !white(rest[i + 1]) &&
                          (static_cast<unsigned char>(rest[i + 1]) & 0xC0) != 0x80);
    // The characters are those of `rest`, but the lines are those of the whole file, so a first
    // word on a line of its own counts as one.
    return {label_of(count(characters_of(rest), "un caracter", "caractere") + ", " +
                         (glued ? "lipite" : "despartite"),
                     count(lines_of(first + rest), "un rand", "randuri")),
            {{"cuvant.in", first + rest}},
            ""};
}

Test cuvant_lista(int k, int total, Random& random) {
    const std::string t = text(grow(k, total, 1, 1000000), k % 2 == 0, random) + "\n";
    return {text_label(t), {{"cuvant.in", t}}, ""};
}

// ---- typed numbers ----

// The values, then the value that ends the reading: 0 or a negative one.
Test typed_values(const std::vector<long long>& values, Random& random) {
    std::string typed;
    for (size_t i = 0; i < values.size(); i++)
        typed += num(values[i]) + (between(random, 0, 3) == 0 ? "\n" : " ");
    // Half the time this is 0, otherwise a value from -1 to -100, so both ways of ending the
    // reading come up.
    const long long end = -between(random, 0, 1) * between(random, 1, 100);
    // The count covers `values` alone, not the one that ends the reading; an empty list reads
    // "nicio valoare".
    return {count(static_cast<long long>(values.size()), "o valoare", "valori", "nicio valoare") +
                ", apoi " + num(end),
            {},
            typed + num(end) + "\n"};
}

std::vector<long long> positive(long long count, long long largest, Random& random) {
    std::vector<long long> values;
    for (long long i = 0; i < count; i++)
        values.push_back(between(random, 1, largest));
    return values;
}

Test stiva_resturi(int k, int total, Random& random) {
    std::vector<long long> values =
        positive(grow(k, total, 1, 1000), k % 2 ? 100 : 2147483647, random);
    // grow gives at least 1 here, so there is a first value to replace.
    values[0] = between(random, -100, 100); // the first value is taken whatever its sign
    return typed_values(values, random);
}

Test stiva_simpla(int k, int total, Random& random) {
    std::vector<long long> values = positive(grow(k, total, 1, 100000), 2147483647, random);
    if (k % 4 == 3) { // a first value that ends the reading, now and then: the rest is not read
        // From 0 down to -1000. The other values are still typed after it, so a program that reads
        // on gives itself away.
        values[0] = -between(random, 0, 1000);
        Test t = typed_values(values, random);
        // The label made by typed_values counts all the values typed, which would mislead here, as
        // the reading stops at the first.
        t.what = "prima valoare " + num(values[0]) + " incheie citirea";
        return t;
    }
    return typed_values(values, random);
}

Test lista_stergeri(int k, int total, Random& random) {
    // Small values and values of many digits, so that first and last digits meet often.
    std::vector<long long> values =
        positive(grow(k, total, 1, 100000), k % 2 ? 99 : 2147483647, random);
    // The first value may be 0 or negative here without ending the list, unlike the ones after it,
    // which stay positive up to the end mark.
    values[0] = between(random, -50, 50);
    return typed_values(values, random);
}

Test lista_inversa(int k, int total, Random& random) {
    // The first test has no values at all, only the one that ends the reading; grow alone would
    // start from 1.
    const long long size = k == 0 ? 0 : grow(k, total, 1, 100000);
    return typed_values(positive(size, 2147483647, random), random);
}

Test majuscule(int k, int total, Random& random) {
    const long long size = grow(k, total, 1, 100000);
    const char* const separators[] = {" ", "  ", ", ", "-", "\t", "2"};
    std::string line; // at most `size` bytes, as the statement counts them, but for one word
    for (;;) {
        const std::string more = word(random, 8) + separators[between(random, 0, 5)];
        // The first piece goes in whatever its length, so the line is never empty: with a size of
        // 1 it may be longer than asked, and the second piece ends the loop. Each piece has at
        // least two bytes, so the loop always comes to an end.
        if (!line.empty() && static_cast<long long>(line.size() + more.size()) > size)
            break;
        line += more;
    }
    return {count(static_cast<long long>(line.size()), "un octet", "octeti") + ", un rand",
            {},
            line + "\n"};
}

// ---- the boundary tests ----

// Each exercise's fixed tests, after its examples and before the generated ones: the sizes at the
// ends of what its statement allows, the values at the ends of their ranges, and an input for
// each rule of the statement on how the input is read or the answer worked out.

const std::string BOM = "\xEF\xBB\xBF";

Test in_file(const std::string& file, const std::string& what, const std::string& text) {
    return {what, {{file, text}}, ""};
}

Test typed(const std::string& what, const std::string& text) {
    return {what, {}, text};
}

// A text of `rows` lines of `columns` numbers, cell(i, j) in each.
std::string cells(int rows, int columns, const std::function<long long(int, int)>& cell) {
    // The cells are written as given, with none of the random background that grid adds. A
    // function that returns a bool fits as well: true is written 1 and false 0.
    std::string text = num(rows) + " " + num(columns) + "\n";
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
            text += num(cell(i, j)) + (j + 1 < columns ? " " : "\n");
    return text;
}

// `times` counts pieces, not characters: "SJ" taken 50000 times is 100000 moves.
std::string repeated(const std::string& piece, long long times) {
    std::string text;
    for (long long k = 0; k < times; k++)
        text += piece;
    return text;
}

std::vector<Test> terrain_limits(bool table) {
    // The largest m tried, which is where the two exercises sharing this list differ: 3000 for the
    // table one, 2^31 - 1 for the other.
    const std::string f = "lemmings.in", most = table ? "3000" : "2147483647";
    // The first line holds d, inc, p, n and m, as in terrain. In the long tests n has to match the
    // moves built: 428 times the seven of "JJJOSSS" is 2996, and the four J at the end make 3000.
    std::vector<Test> tests = {
        in_file(f, "n=0 m=0, fara mutari", "10 20 5 0 0\n"),
        in_file(f, "n=0 m=" + most + ", fara mutari", "10 20 5 0 " + most + "\n"),
        in_file(f, "n=1 m=1, O", "7 3 2 1 1\nO\n"),
        in_file(f, "n=1 m=1, S", "7 3 2 1 1\nS\n"),
        in_file(f, "n=3 m=1, SOJ", "1 10 1 3 1\nSOJ\n"),
        in_file(f, "n=8 m=0, SSJJOJSO", "3 4 2 8 0\nSSJJOJSO\n"),
        in_file(f, "n=8 m=2, SJSJSJSJ", "1 10 1 8 2\nSJSJSJSJ\n"),
        in_file(f, "n=10 m=4, costuri negative", "-3 -7 -2 10 4\nSJSJOOJSJS\n"),
        in_file(f, "n=6 m=2, costuri 0", "0 0 0 6 2\nSJOJSO\n"),
        in_file(f, "n=3 m=1, costuri 2147483647", "2147483647 2147483647 2147483647 3 1\nOSJ\n"),
        in_file(f, "n=3 m=3, costuri -2147483648",
                "-2147483648 -2147483648 -2147483648 3 3\nSJS\n"),
        in_file(f, "n=1 m=0, d=9999995", "9999995 1 1 1 0\nO\n"),
        in_file(f, "n=1 m=0, d=9999994", "9999994 1 1 1 0\nO\n"),
        in_file(f, "n=4 m=1, prima mutare lipita de m", "10 20 5 4 1JJSS"),
        in_file(f, "n=4 m=1, CR LF", "10 20 5 4 1\r\nJJSS\r\n"),
        in_file(f, "n=4 m=0, semne si zerouri", "+010 +020 005 0004 -0\nJJSS\n"),
        in_file(f, "n=4 m=1, tab, VT, FF, CR", "10\t20\v5\f4\r1\nJJSS\n"),
        in_file(f, "n=4 m=1, text dupa ultima mutare", "10 20 5 4 1\nJJSSJJ gata\nalt rand\n"),
        in_file(f, "n=100000 m=0, zigzag", "3 10 1 100000 0\n" + repeated("SJ", 50000) + "\n"),
        in_file(f, "n=3000 m=" + most + ", vai",
                "3 10 1 3000 " + most + "\n" + repeated("JJJOSSS", 428) + "JJJJ\n"),
    };
    // The lists part here: only the table exercise is given moves with whitespace between them,
    // and only the other one is given n = 100000 with a large m.
    if (table)
        tests.push_back(
            in_file(f, "n=4 m=1, mutari despartite, CR LF", "10 20 5 4 1\r\nJ J\r\nS\tS\r\n"));
    else {
        tests.push_back(in_file(f, "n=100000 m=2147483647, zigzag",
                                "3 10 1 100000 2147483647\n" + repeated("SJ", 50000) + "\n"));
        // Costs past 2^24, which a float no longer holds exactly, with m binding.
        tests.push_back(in_file(f, "n=100000 m=1000, zigzag, p=150",
                                "3 301 150 100000 1000\n" + repeated("SJ", 50000) + "\n"));
    }
    return tests;
}

std::vector<Test> lemmings_table_limits() {
    return terrain_limits(true);
}

std::vector<Test> lemmings_limits() {
    return terrain_limits(false);
}

std::vector<Test> piata_limits() {
    const std::string f = "piata.in", top = "2147483647";
    // Each input keeps the smaller row and column in its first corner, as piata does. The last
    // four are the same numbers, 12 1 10 2 12, with other line ends, other whitespace, signs and
    // zeros, or text after them, so their answers must be alike.
    return {
        in_file(f, "n=1, o dala", "1\n1 1\n1 1\n"),
        in_file(f, "n=2147483647, o dala",
                top + "\n" + top + " " + top + "\n" + top + " " + top + "\n"),
        in_file(f, "n=2147483647, un rand de dale",
                top + "\n" + top + " 1\n" + top + " " + top + "\n"),
        in_file(f, "n=2147483647, o coloana de dale", top + "\n1 1\n" + top + " 1\n"),
        in_file(f, "n=10, toata piata", "10\n1 1\n10 10\n"),
        in_file(f, "n=1000000000, dreptunghi",
                "1000000000\n999999990 999999995\n1000000000 1000000000\n"),
        in_file(f, "n=12, CR LF", "12\r\n1 10\r\n2 12\r\n"),
        in_file(f, "n=12, tab, VT, FF, CR", "12\t1\v10\f2\r12"),
        in_file(f, "n=12, semne si zerouri", "+0012 01 +10 002 012\n"),
        in_file(f, "n=12, text dupa numere", "12 1 10 2 12 abc\n"),
    };
}

std::vector<Test> ciocolata_drum_limits() {
    const std::string f = "ciocolata.in";
    const std::string example = "2 3\n-1 0 5\n-1 -1 -4\n";
    // In the 1 x 5 grid, the three values after the -1s add up to 2147483647 * 2 + 2 = 2^32, which
    // a 32-bit sum would turn into 0. The remainders of (i + j) % 3 are 0 to 2, so that grid has
    // no -1. The last four tests all hold the grid of `example`.
    return {
        in_file(f, "0 x 0, fara patratele", "0 0\n"),
        in_file(f, "0 x 20, fara patratele", "0 20\n"),
        in_file(f, "20 x 0, fara patratele", "20 0\n"),
        in_file(f, "1 x 1, un -1", "1 1\n-1\n"),
        in_file(f, "1 x 1, fara -1", "1 1\n5\n"),
        in_file(f, "1 x 2, totalul 0", "1 2\n-1 -1\n"),
        in_file(f, "2 x 1, totalul 0", "2 1\n-1\n-1\n"),
        in_file(f, "1 x 5, totalul peste 32 de biti", "1 5\n-1 -1 2147483647 2147483647 2\n"),
        in_file(f, "2 x 2, valori extreme", "2 2\n-2147483648 -1\n-1 2147483647\n"),
        in_file(f, "20 x 20, toate -1", cells(20, 20, [](int, int) { return -1; })),
        in_file(f, "20 x 20, fara -1", cells(20, 20, [](int i, int j) { return (i + j) % 3; })),
        in_file(f, "2 x 3, CR LF", "2 3\r\n-1 0 5\r\n-1 -1 -4\r\n"),
        in_file(f, "2 x 3, tab, VT, FF, CR", "2\t3\v-1\f0\r5\n-1\t-1 -4"),
        in_file(f, "2 x 3, semne si zerouri", "+2 03\n-1 +0 05\n-01 -1 -4\n"),
        in_file(f, "2 x 3, text dupa numere", example + "-1 -1 xyz\n"),
    };
}

std::vector<Test> imagine_zone_limits() {
    const std::string f = "imagine.in";
    // The chess board has 1201 ones that touch only at their corners, and the isolated cells are
    // 25 * 25 = 625 that do not touch at all. In the 3 x 4 grid, the 1 ending the first row and
    // the 1 starting the second are neighbours in a flat array but not in the grid.
    return {
        in_file(f, "0 x 0, fara puncte", "0 0\n"),
        in_file(f, "0 x 5, fara puncte", "0 5\n"),
        in_file(f, "5 x 0, fara puncte", "5 0\n"),
        in_file(f, "1 x 1, un punct", "1 1\n1\n"),
        in_file(f, "1 x 1, fara puncte", "1 1\n0\n"),
        in_file(f, "49 x 49, plina", cells(49, 49, [](int, int) { return 1; })),
        in_file(f, "49 x 49, tabla de sah",
                cells(49, 49, [](int i, int j) { return (i + j) % 2 == 0; })),
        in_file(f, "49 x 49, celule izolate",
                cells(49, 49, [](int i, int j) { return i % 2 == 0 && j % 2 == 0; })),
        in_file(f, "1 x 49, celule izolate", cells(1, 49, [](int, int j) { return j % 2 == 0; })),
        in_file(f, "49 x 1, celule izolate", cells(49, 1, [](int i, int) { return i % 2 == 0; })),
        in_file(f, "3 x 4, capete de rand", "3 4\n0 0 0 1\n1 0 0 0\n0 0 0 0\n"),
        in_file(f, "2 x 2, doar pe diagonala", "2 2\n0 1\n1 0\n"),
        in_file(f, "3 x 3, fundal 2, -1, valori extreme",
                "3 3\n1 2 1\n-1 2147483647 -2147483648\n1 0 1\n"),
        in_file(f, "4 x 5, CR LF", "4 5\r\n1 1 0 0 1\r\n0 1 0 1 0\r\n0 0 0 0 0\r\n1 2 1 0 1\r\n"),
        in_file(f, "4 x 5, tab, VT, FF, CR", "4\t5\v1\f1\r0 0 1\n0\t1 0 1 0\n0 0 0 0 0\n1 2 1 0 1"),
        in_file(f, "4 x 5, semne si zerouri",
                "+04 5\n1 +1 00 -0 1\n0 01 0 +1 0\n0 0 0 0 0\n1 2 +01 0 1\n"),
        in_file(f, "1 x 1, text dupa numere", "1 1 1 abc"),
    };
}

std::vector<Test> zile_limits() {
    using namespace std::string_literals;
    // Some literals are cut in two after a hex escape, because a letter from a to f, or A to F,
    // right after it would be read as more of the escape. The mark BOM is tried first, doubled,
    // after blanks and after a letter, so that a program treating it differently by its place
    // shows it.
    return {
        typed("caractere de 3 si 4 octeti",
              "\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82\xAC\xF0\x9F\x98\x80"
              "a\n"),
        typed("octeti invalizi", "\xE2\x82"
                                 "A\xC0\x80\n"),
        typed("surogat si peste U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80\n"),
        typed("forme supralungi", "\xE0\x80\x80\xF0\x80\x80\x80\n"),
        typed("octeti invalizi, U+10FFFF", "\xC3\xC3\xA9\xF4\x8F\xBF\xBF"
                                           "ab\n"),
        typed("BOM dupa spatii albe", " \t" + BOM + "abcde\n"),
        typed("doi BOM la inceput", BOM + BOM + "bcde\n"),
        typed("spatii albe dupa BOM", BOM + " \ta b c d e\n"),
        typed("secventa neterminata la sfarsit", "abc\xE2\x82"),
        typed("ultimul caracter de 4 octeti", "abcd\xF0\x9F\x98\x80"),
        typed("semn combinat", "a\xCC\x86"
                               "bcd\n"),
        typed("BOM dupa luni", "a" + BOM + "cde\n"),
        typed("tab, CR LF, VT, FF", "\ta\r\nb\vc\fd e\n"),
        typed("caractere la fel", "xxxxx\n"),
        typed("cifre si semne", "1+2=3\n"),
        typed("U+00A0", "\xC2\xA0"
                        "abcd\n"),
        typed("text dupa al cincilea caracter", "abcdefgh\nmai mult\n"),
    };
}

std::vector<Test> fraza_cuvinte_limits() {
    using namespace std::string_literals;
    const std::string f = "fraza.in";
    std::string distinct, same;
    for (int k = 0; k < 20000; k++) {
        // The number makes each word distinct, and the separator is a space after the even ones
        // and a comma after the odd. 20000 words is also the most that fraza_cuvinte generates.
        distinct += "c" + num(k) + (k % 2 ? "," : " ");
        same += "ana ";
    }
    // Several inputs stop without a line end, after a whole letter, after a CR or in the middle of
    // a letter, so that a reader meets the end of the file where it expects another byte.
    return {
        in_file(f, "fisier gol", ""),
        in_file(f, "primul rand gol, 2 randuri", "\nana are mere\n"),
        in_file(f, "doar separatori, 2 randuri", " ,/ , /\nana\n"),
        in_file(f, "CR LF, 2 randuri", "ana are, ana\r\nalt rand\r\n"),
        in_file(f, "CR CR LF", "a b a\r\r\n"),
        in_file(f, "CR la sfarsit, fara LF", "ana are ana\r"),
        in_file(f, "CR in rand", "ana\rare ana\rare ana\n"),
        in_file(f, "tab", "a\tb a b a\tb\n"),
        in_file(f, "VT, FF", "a\vb a\fb a\vb\n"),
        in_file(f, "BOM in rand", "ana " + BOM + "ana ana\n"),
        in_file(f, "litere mari si mici", "Ana ana ANA ana\n"),
        in_file(f, "caractere de 2 pana la 4 octeti",
                "m\xC3\xA2\xC8\x9B\xC4\x83 \xE2\x82\xAC \xF0\x9F\x98\x80 m\xC3\xA2\xC8\x9B\xC4\x83 "
                "\xF0\x9F\x98\x80\n"),
        in_file(f, "octeti invalizi", "a\xFF b \xC0\x80 a\xFF \xE2\x82\n"),
        in_file(f, "fara sfarsit de linie", "ana are mere ana"),
        in_file(f, "ultimul caracter de 2 octeti", "ana m\xC4\x83"),
        in_file(f, "ultimul caracter de 4 octeti", "ana \xF0\x9F\x98\x80"),
        in_file(f, "2 din 3 octeti la sfarsit", "ana \xE2\x82"),
        in_file(f, "BOM la octetul 0, BOM la octetul 3", BOM + BOM + "ana\n"),
        in_file(f, "BOM la octetul 1", "a" + BOM + " a\n"),
        in_file(f, "un octet", "a"),
        in_file(f, "20000 de cuvinte, fara repetitii", distinct + "\n"),
        in_file(f, "20000 de cuvinte, toate la fel", same + "\n"),
    };
}

// The texts that every program reading all characters of a file is tried on; both statements
// name the byte 0 among the characters taken.
std::vector<Test> text_limits(const std::string& f) {
    using namespace std::string_literals;
    // The test with the byte 0 needs its s suffix: a std::string made from the plain literal would
    // stop at the first \0, which here is the very first byte, and the test would be empty. The
    // long text has 1000000 characters, the most that the generators of text ask for.
    return {
        in_file(f, "fisier gol", ""),
        in_file(f, "doar spatii albe", " \t\r\n\v\f\n"),
        in_file(f, "BOM in text", "a" + BOM + "a\n"),
        in_file(f, "tab, VT, FF", "a\tb\vc\fd\ve\n"),
        in_file(f, "CR LF, 3 randuri", "ab\r\nba\r\ncd\r\n"),
        in_file(f, "CR singur", "a\rb\ra\n"),
        in_file(f, "caractere de 2 pana la 4 octeti",
                "\xC4\x83"
                "a\xC4\x83\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82\xAC\xF0\x9F\x98\x80"
                "\xF4\x8F\xBF\xBF\n"),
        in_file(f, "octeti invalizi",
                "\xE2\x82"
                "A\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xFF\xFE\xFF\xE0\x80\x80"
                "\xF0\x80\x80\x80\xC3\xC3\xF5\x80\xE2\x82\xC3\xA9\n"),
        in_file(f, "secventa neterminata la sfarsit", "ab\xF0\x9F\x98"),
        in_file(f, "1 din 2 octeti la sfarsit", "ab\xC4"),
        in_file(f, "2 din 3 octeti la sfarsit", "ab\xE2\x82"),
        in_file(f, "ultimul caracter de 2 octeti", "ab\xC4\x83"),
        in_file(f, "ultimul caracter de 3 octeti", "ab\xE2\x82\xAC"),
        in_file(f, "ultimul caracter de 4 octeti", "ab\xF0\x9F\x98\x80"),
        in_file(f, "BOM la octetul 0, BOM la octetul 3", BOM + BOM + "a\n"),
        in_file(f, "BOM la octetul 2", "ab" + BOM + "\n"),
        in_file(f, "BOM la octetul 3",
                "\xC4\x83"
                "a" +
                    BOM + "b\n"),
        in_file(f, "un octet", "a"),
        in_file(f, "semn combinat", "a\xCC\x86 \xC4\x83 a\xCC\x86\n"),
        in_file(f, "octetul 0, U+00A0, cod 1, cod 127", "\0a\xC2\xA0\x01\0\x7F\n"s),
        in_file(f, "litere mari si mici", "AaAa\n"),
        in_file(f, "fara sfarsit de linie", "ana are"),
        in_file(f, "1000000 de caractere, toate la fel", std::string(1000000, 'a') + "\n"),
    };
}

std::vector<Test> fraza_litere_limits() {
    return text_limits("fraza.in");
}

std::vector<Test> cuvant_lista_limits() {
    return text_limits("cuvant.in");
}

std::vector<Test> cuvant_st_dr_limits() {
    using namespace std::string_literals;
    const std::string f = "cuvant.in";
    std::string pairs;
    // 32767 pairs are 65534 bytes; with "w " before them and "c" after, the file has the 65537
    // bytes that its label gives, and its last byte falls alone into a second block of 64 KB.
    for (int k = 0; k < 32767; k++)
        pairs += "ab";
    return {
        in_file(f, "fisier gol", ""),
        in_file(f, "doar spatii albe", " \t\r\n\v\f\n"),
        in_file(f, "un cuvant", "cuvant\n"),
        in_file(f, "un cuvant, fara sfarsit de linie", "cuvant"),
        in_file(f, "spatii albe dupa BOM", BOM + " a bc\n"),
        in_file(f, "un octet", "w"),
        in_file(f, "ultimul caracter de 2 octeti", "w a\xC4\x83"),
        in_file(f, "ultimul caracter de 4 octeti", "w \xF0\x9F\x98\x80"),
        in_file(f, "2 din 3 octeti la sfarsit", "w a\xE2\x82"),
        in_file(f, "BOM la octetul 0, BOM la octetul 3", BOM + BOM + " a b\n"),
        in_file(f, "BOM la octetul 1", "w" + BOM + " a b\n"),
        in_file(f, "spatii albe la inceput", "\n\t  abc def\n"),
        in_file(f, "sarit un spatiu alb", "w a b\n"),
        in_file(f, "litere lipite", "w abcdefg\n"),
        in_file(f, "caractere de 2 pana la 4 octeti",
                "w \xC4\x83\xC3\xA2\xE2\x82\xAC\xF0\x9F\x98\x80\xC8\x9B\n"),
        in_file(f, "octeti invalizi",
                "w \xE2\x82"
                "A\xC0\x80\xFF\xFE\xED\xA0\x80\xE0\x80\x80\xF4\x90\x80\x80"
                "\xC3\xC3\n"),
        in_file(f, "CR LF, 3 randuri", "w\r\na b\r\ncd\r\n"),
        in_file(f, "BOM in text", "w a" + BOM + "b" + BOM + "\n"),
        in_file(f, "tab, VT, FF", "w a\tb\vc\fd e\n"),
        in_file(f, "U+00A0",
                "w a\xC2\xA0"
                "b\n"),
        in_file(f, "primul cuvant de 100000 de litere", std::string(100000, 'w') + " abc\n"),
        // One byte past a read of 64 KB, as a model that reads in blocks of 64 KB meets it.
        in_file(f, "fisier de 65537 de octeti", "w " + pairs + "c"),
    };
}

// The inputs that every program reading typed numbers is tried on; `example` is typed with its
// lines ended by CR LF.
std::vector<Test> number_limits(const std::string& example) {
    // The example must end in a plain LF, since its last byte is cut off and CR LF written
    // instead: "1 2 3 0\n" is typed as "1 2 3 0\r\n". Line ends inside it are left as they are, so
    // the caller writes those as CR LF already.
    return {
        typed("intrare goala", ""),
        typed("doar spatii albe", " \n\t\n"),
        typed("o valoare, apoi sfarsitul intrarii", "5"),
        typed("se incheie cu -0", "4 6 -0 3\n"),
        typed("text dupa valoarea de sfarsit", "4 -5 abc\n"),
        typed("CR LF", example.substr(0, example.size() - 1) + "\r\n"),
        typed("tab, VT, FF", "11\t3\v\f-2\n"),
        typed("semne si zerouri", "+011 003 -02\n"),
    };
}

std::vector<Test> stiva_resturi_limits() {
    std::vector<Test> tests = number_limits("11\r\n3\r\n-2\n");
    // -2147483648 and -1 are the one pair whose 32-bit division overflows, which C and C++ leave
    // undefined; a program that takes the remainder before it checks for the end meets it here.
    std::vector<Test> more = {
        typed("prima valoare 0", "0 7 -1\n"),
        typed("-2147483648 urmat de -1", "-2147483648 -1\n"),
        typed("2147483647, 1 si -2147483648", "2147483647 1 2 -2147483648\n"),
        typed("resturi egale cu 1", "7 3 2 6 -1\n"),
    };
    tests.insert(tests.end(), more.begin(), more.end());
    return tests;
}

std::vector<Test> stiva_simpla_limits() {
    std::vector<Test> tests = number_limits("12\r\n5\r\n-3\n");
    // The first two end the reading at once, by 0 and by the smallest int, with a 5 still typed
    // that must not be taken.
    std::vector<Test> more = {
        typed("prima valoare 0", "0 5\n"),
        typed("prima valoare -2147483648", "-2147483648 5\n"),
        typed("2147483647 si -2147483648", "2147483647 -2147483648\n"),
    };
    tests.insert(tests.end(), more.begin(), more.end());
    return tests;
}

std::vector<Test> lista_stergeri_limits() {
    std::vector<Test> tests = number_limits("1\r\n24\r\n3\r\n13\r\n0\n");
    // In 12 2147483647 72 the digits meet at both joins: 12 ends in the 2 that the next value
    // begins with, and that one ends in the 7 that 72 begins with.
    std::vector<Test> more = {
        typed("o valoare, apoi 0", "5 0\n"),
        typed("prima valoare 0, stearsa", "0 10 -1\n"),
        typed("valori egale la rand", "3 3 3 3 -1\n"),
        typed("ultimul element sters", "1 21 -5\n"),
        typed("valori de o cifra si de doua", "90 9 10 -1\n"),
        typed("2147483647", "12 2147483647 72 -3\n"),
        typed("se incheie cu -2147483648", "5 15 -2147483648\n"),
    };
    tests.insert(tests.end(), more.begin(), more.end());
    return tests;
}

std::vector<Test> lista_inversa_limits() {
    std::vector<Test> tests = number_limits("1 2 3 0\n");
    std::string large;
    // The values go down by 1000 from 2147483647; the last, at k = 99999, is 2047484647, so all of
    // them differ and have ten digits.
    for (long long k = 0; k < 100000; k++)
        large += num(2147483647 - k * 1000) + (k % 10 == 9 ? "\n" : " ");
    std::vector<Test> more = {
        typed("prima valoare -2147483648", "-2147483648 5\n"),
        typed("2147483647", "2147483647 1 -1\n"),
        typed("100000 de valori de 10 cifre", large + "0\n"),
    };
    tests.insert(tests.end(), more.begin(), more.end());
    return tests;
}

std::vector<Test> majuscule_limits() {
    using namespace std::string_literals;
    std::string letters;
    // Each letter and its space take two bytes, so 50000 of them make a line of 100000 bytes, the
    // most that majuscule asks of grow.
    for (int k = 0; k < 50000; k++)
        letters += std::string(1, static_cast<char>('a' + k % 26)) + " ";
    // The signs `, {, @ and [ stand right beside a, z, A and Z in ASCII, so a range test off by
    // one would take them for letters. As with the other texts, the byte 0 is kept only by the s
    // suffix.
    return {
        typed("intrare goala", ""),
        typed("rand gol, 2 randuri", "\nana are\n"),
        typed("doar separatori", " ,.-123\t\n"),
        typed("2 randuri", "ana are\nmere pere\n"),
        typed("3 randuri", "ana\nbob\ncici\n"),
        typed("CR LF, 2 randuri", "ana are\r\nmere\r\n"),
        typed("CR in rand", "ana\rare\n"),
        typed("BOM in rand", "ana" + BOM + "are\n"),
        typed("caractere de 2 pana la 4 octeti", "m\xC3\xA2ine \xE2\x82\xAC \xF0\x9F\x98\x80x\n"),
        typed("octeti invalizi, octetul 0", "ab\xFF"
                                            "cd\0ef\xC0\x80gh\n"s),
        typed("litere mari la inceput", "Ana ELEV eLEV zZ\n"),
        typed("capetele alfabetului si vecinii lor", "a z A Z `b{c@d[e\n"),
        typed("fara sfarsit de linie", "ana are mere"),
        typed("un octet", "a"),
        typed("ultimul caracter de 2 octeti", "ana m\xC4\x83"),
        typed("ultimul caracter de 4 octeti", "ana \xF0\x9F\x98\x80"),
        typed("2 din 3 octeti la sfarsit", "ana \xE2\x82"),
        typed("un cuvant de 100000 de litere", std::string(100000, 'q') + "\n"),
        typed("50000 de cuvinte de o litera", letters + "\n"),
    };
}

// Each exercise's generator, in the order of exercitii.txt.
const Generator GENERATORS[] = {
#define EXERCITIU(name, reads, writes) name,
#include "exercitii.inc"
#undef EXERCITIU
};

} // namespace

Generator generator(size_t index) {
    // The index is the exercise's place in exercitii.inc, as listed in exercitii.cpp counts it,
    // and must be below the number of exercises there.
    return GENERATORS[index];
}

std::string counted(long long n, const std::string& one, const std::string& many) {
    // Leaves `none` out, so zero is written with its number: "0 randuri".
    return count(n, one, many);
}

// Each name in exercitii.inc is pasted into a call of its own limits function, so an exercise
// added there without one does not compile. A name that is not in the list gets no fixed tests.
std::vector<Test> boundary_tests(const std::string& exercise) {
#define EXERCITIU(name, reads, writes)                                                             \
    if (exercise == #name)                                                                         \
        return name##_limits();
#include "exercitii.inc"
#undef EXERCITIU
    return {};
}

std::string profile(Profile kind, long long n, std::mt19937& random) {
    std::string moves;
    for (long long i = 0; i < n; i++) {
        // Rising and zigzag moves use no draws, so they leave the engine as it was; five zigzag
        // moves are SJSJS. Any kind besides the first three falls to the last branch and draws
        // each move.
        if (kind == Profile::rising)
            moves += 'S';
        else if (kind == Profile::zigzag)
            moves += i % 2 ? 'J' : 'S';
        else if (kind == Profile::valleys) // of random depth, with level steps at the bottom
            moves += "JJJOSSS"[i % 7];
        else
            moves += "JOS"[between(random, 0, 2)];
    }
    // A second pass, made once all the moves stand: about one in ten is drawn again, and as the
    // new letter may be the old one, about one in fifteen really changes. The length stays n.
    if (kind == Profile::valleys)
        for (auto& c : moves)
            if (between(random, 0, 9) == 0)
                c = "JOS"[between(random, 0, 2)];
    return moves;
}

} // namespace notare
