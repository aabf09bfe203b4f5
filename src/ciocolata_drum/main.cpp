// ciocolata_drum: a backtracking search for paths through the cells holding -1 of a chocolate bar
// read from ciocolata.in, started once from every cell; each reported path is written after the
// display grid, which shows the path's step numbers.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

struct pas {
    int l, c; // row and column
};

int a[21][21]; // the bar; a cell on the path holds its step number, a cell left behind holds 0
int c[21][21]; // the display grid: the current path's step numbers, 0 elsewhere
int n, m;
pas d[21]; // d[k] = the cell at step k

static void eroare(const std::string& mesaj) {
    std::cerr << "ciocolata_drum: " << mesaj << '\n';
    std::exit(1);
}

static int citeste_numar(std::ifstream& fin) {
    fin >> std::ws;
    if (fin.bad())
        eroare("nu se poate citi ciocolata.in");
    if (fin.eof())
        eroare("prea putine valori in ciocolata.in");
    int x;
    if (!(fin >> x))
        eroare("valoare invalida in ciocolata.in");
    return x;
}

// 400 cells of 32 bits: the total needs 64.
static int64_t suma() {
    int64_t s = 0;
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++)
            s += a[i][j];
    return s;
}

static void afish(int k) {
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= m; j++)
            std::cout << std::setw(4) << c[i][j];
        std::cout << "\n";
    }
    for (int i = 1; i <= k; i++)
        std::cout << "(" << d[i].l << "," << d[i].c << ")";
}

static void back(int i, int j, int k) {
    if (i < 1 || i > n || j < 1 || j > m)
        return;
    if (c[i][j] != 0 || a[i][j] != -1)
        return;
    a[i][j] = k;
    c[i][j] = k;
    d[k].l = i;
    d[k].c = j;
    if (suma() != 0) {
        afish(k);
    } else {
        back(i - 1, j, k + 1);
        back(i + 1, j, k + 1);
        back(i, j + 1, k + 1);
        back(i, j - 1, k + 1);
    }
    a[i][j] = 0; // not back to -1: a cell is entered at most once in a run
    c[i][j] = 0;
}

int main() {
    std::ifstream fin("ciocolata.in");
    if (!fin)
        eroare("nu se poate deschide ciocolata.in");
    n = citeste_numar(fin);
    m = citeste_numar(fin);
    if (n < 0 || n > 20 || m < 0 || m > 20)
        eroare("n si m trebuie sa fie intre 0 si 20");
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++)
            a[i][j] = citeste_numar(fin);
    fin.close();

    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++)
            back(i, j, 1);
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
