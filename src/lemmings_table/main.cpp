// lemmings_table: the least cost of walking a terrain profile from its first point to its last,
// with at most m jumps between points of equal height, by dynamic programming over the full table
// l[i][j] = least cost of reaching point i with at most j jumps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

const int NMAX = 100000;
const int MMAX = 3000;

int d, inc, p;            // costs: level step, slope step, jump per unit of distance
int n, m;                 // number of moves, largest number of jumps
std::vector<int> y;       // y[i] = height of point i; y[0] = 0
std::vector<int> inceput; // inceput[i] = the point a jump into i starts from, or -1
std::ifstream fin("lemmings.in");

static void eroare(const std::string& mesaj) {
    std::cerr << "lemmings_table: " << mesaj << '\n';
    std::exit(1);
}

// Reads one integer as >> does, telling a missing value apart from a malformed one.
static int citeste_numar() {
    fin >> std::ws;
    if (fin.bad())
        eroare("nu se poate citi lemmings.in");
    if (fin.eof())
        eroare("prea putine valori in lemmings.in");
    int x;
    if (!(fin >> x))
        eroare("valoare invalida in lemmings.in");
    return x;
}

static void citire() {
    if (!fin)
        eroare("nu se poate deschide lemmings.in");
    d = citeste_numar();
    inc = citeste_numar();
    p = citeste_numar();
    n = citeste_numar();
    m = citeste_numar();
    if (n < 0 || n > NMAX)
        eroare("n trebuie sa fie intre 0 si 100000");
    if (m < 0 || m > MMAX)
        eroare("m trebuie sa fie intre 0 si 3000");

    // Moves may be run together or separated by whitespace: >> skips it.
    y.assign(n + 1, 0);
    for (int i = 1; i <= n; i++) {
        char c;
        if (!(fin >> c))
            eroare(fin.bad() ? "nu se poate citi lemmings.in"
                             : "prea putine mutari in lemmings.in");
        if (c == 'O')
            y[i] = y[i - 1];
        else if (c == 'S')
            y[i] = y[i - 1] + 1;
        else if (c == 'J')
            y[i] = y[i - 1] - 1;
        else
            eroare("mutare invalida in lemmings.in");
    }
    fin.close();
}

// A jump ends only at a point entered by a slope step and starts at the nearest earlier point of
// the same height. That depends on i alone, so one pass over the heights finds every start.
static void cauta_salturi() {
    std::vector<int> ultimul(2 * n + 1, -1); // last point seen at height h, indexed by h + n
    inceput.assign(n + 1, -1);
    for (int i = 0; i <= n; i++) {
        if (i > 0 && y[i] != y[i - 1])
            inceput[i] = ultimul[y[i] + n];
        ultimul[y[i] + n] = i;
    }
}

// Fills the table with cells of type Celula and returns l[n][m]. The caller picks 32-bit cells
// only when n * k fits in them (see main); every sum below is then at most i * k in absolute
// value, so it fits in Celula too.
template <typename Celula> static int64_t dinamica() {
    const size_t w = static_cast<size_t>(m) + 1;
    std::vector<Celula> l((static_cast<size_t>(n) + 1) * w); // row 0 is 0 for every j
    for (int i = 1; i <= n; i++) {
        Celula* linie = &l[i * w];
        const Celula* anterior = &l[(i - 1) * w];
        const Celula e = y[i] == y[i - 1] ? d : inc;
        for (size_t j = 0; j < w; j++)
            linie[j] = anterior[j] + e;

        const int i1 = inceput[i];
        if (i1 < 0)
            continue;
        const Celula* start = &l[i1 * w];
        const Celula salt = static_cast<Celula>(static_cast<int64_t>(i - i1) * p);
        for (size_t j = 1; j < w; j++)
            linie[j] = std::min<Celula>(linie[j], start[j - 1] + salt);
    }
    return l[n * w + m];
}

int main() {
    citire();
    cauta_salturi();

    // Every path covers the distance n once, each unit costing at most k in absolute value,
    // so every cost of the table lies within n * k.
    const int64_t k = std::max({std::llabs(d), std::llabs(inc), std::llabs(p)});
    const int64_t cost =
        static_cast<int64_t>(n) * k <= INT32_MAX ? dinamica<int32_t>() : dinamica<int64_t>();

    std::ofstream fout("lemmings.out");
    if (!fout)
        eroare("nu se poate scrie lemmings.out");
    fout << cost / 10.0;
    fout.close();
    if (!fout)
        eroare("nu se poate scrie lemmings.out");
    return 0;
}
