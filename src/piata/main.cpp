// piata: on an n x n square whose cell (i, j) holds ((j + n - i) mod n) + 1, the sum of the digit
// sums of the numbers in a rectangle. A number depends only on j - i, so it is the same along a
// diagonal going down and to the right: one digit sum per diagonal, weighted by its cell count.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

// The square may have 2^31 - 1 rows, so coordinates and weights are 64-bit and the total, up to
// about 4.6 * 10^18 cells of digit sum up to 82, needs 128 bits.
__extension__ typedef unsigned __int128 total_t;

int n;
unsigned char cifre[100000]; // cifre[x] = digit sum of x, so that f takes five digits at a time

static void eroare(const std::string& mesaj) {
    std::cerr << "piata: " << mesaj << '\n';
    std::exit(1);
}

static int citeste_numar(std::ifstream& fin) {
    fin >> std::ws;
    if (fin.bad())
        eroare("nu se poate citi piata.in");
    if (fin.eof())
        eroare("prea putine valori in piata.in");
    int x;
    if (!(fin >> x))
        eroare("valoare invalida in piata.in");
    return x;
}

// Digit sum of the number in cell (i, j). For 1 <= i, j <= n, j + n - i lies in 1 .. 2n - 1, so
// the remainder by n is one subtraction away.
static int f(int64_t i, int64_t j) {
    int64_t d = j + n - i;
    if (d >= n)
        d -= n;
    // x is at most n < 2^31, so x / 100000 stays below 21475, inside the table; unsigned
    // 32-bit division is also the quickest.
    const uint32_t x = static_cast<uint32_t>(d + 1);
    return cifre[x % 100000] + cifre[x / 100000];
}

// Cells of the rectangle rows i..i2, columns j1..j2 on the diagonal that starts at (i, j1).
static int64_t nrdst(int64_t i, int64_t j1, int64_t i2, int64_t j2) {
    return std::min(j2 - j1 + 1, i2 - i + 1);
}

// Cells of the rectangle rows i1..i2, columns j..j2 on the diagonal that starts at (i1, j).
static int64_t nrdsus(int64_t i1, int64_t j, int64_t i2, int64_t j2) {
    return std::min(i2 - i1 + 1, j2 - j + 1);
}

static std::string zecimal(total_t s) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(s % 10)));
        s /= 10;
    } while (s != 0);
    return text;
}

int main() {
    std::ifstream fin("piata.in");
    if (!fin)
        eroare("nu se poate deschide piata.in");
    n = citeste_numar(fin);
    const int64_t i1 = citeste_numar(fin), j1 = citeste_numar(fin);
    const int64_t i2 = citeste_numar(fin), j2 = citeste_numar(fin);
    fin.close();
    if (n < 1)
        eroare("n trebuie sa fie cel putin 1");
    if (std::min({i1, j1, i2, j2}) < 1 || std::max({i1, j1, i2, j2}) > n)
        eroare("colturile trebuie sa fie intre 1 si n");
    if (i1 > i2 || j1 > j2)
        eroare("primul colt trebuie sa fie deasupra si la stanga celui de-al doilea");

    for (int x = 1; x < 100000; x++)
        cifre[x] = static_cast<unsigned char>(cifre[x / 10] + x % 10);

    total_t s = 0;
    if (i1 == i2 && j1 == j2) {
        s = f(i1, j1);
    } else if (i1 == i2) {
        for (int64_t j = j1; j <= j2; j++)
            s += f(i1, j);
    } else if (j1 == j2) {
        for (int64_t i = i1; i <= i2; i++)
            s += f(i, j1);
    } else {
        for (int64_t i = i1; i <= i2; i++)
            s += nrdst(i, j1, i2, j2) * f(i, j1);
        for (int64_t j = j1 + 1; j <= j2; j++)
            s += nrdsus(i1, j, i2, j2) * f(i1, j);
    }

    std::ofstream fout("piata.out");
    if (!fout)
        eroare("nu se poate scrie piata.out");
    fout << zecimal(s);
    fout.close();
    if (!fout)
        eroare("nu se poate scrie piata.out");
    return 0;
}
