// imagine_zone: the number of regions of an image, the largest groups of cells holding 1 that are
// connected through any of a cell's eight neighbours, written to imagine.out.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

FILE* fin = fopen("imagine.in", "r");
FILE* fout; // opened only once the image is read whole, so that bad input leaves it untouched
int N, M;
int a[50][50]; // rows and columns 1..49; row 0 and column 0 are never used
int cnt;
// The eight neighbours: right, below, left, above, then the four diagonals.
int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
int dy[8] = {1, 0, -1, 0, 1, -1, 1, -1};

static void eroare(const char* mesaj) {
    fprintf(stderr, "imagine_zone: %s\n", mesaj);
    exit(1);
}

// Reads one integer the way "%d" does (whitespace, an optional sign, digits), but a value outside
// 32 bits is reported instead of being left undefined.
static int citeste_numar() {
    int ch;
    do
        ch = getc(fin);
    while (ch != EOF && isspace(ch));
    if (ch == EOF)
        eroare(ferror(fin) ? "nu se poate citi imagine.in" : "prea putine valori in imagine.in");
    bool negativ = ch == '-';
    if (ch == '-' || ch == '+')
        ch = getc(fin);
    int64_t x = 0;
    int cifre = 0;
    for (; ch != EOF && isdigit(ch); ch = getc(fin), cifre++) {
        x = x * 10 + (ch - '0');
        if (x > INT64_C(2147483648))
            eroare("valoare invalida in imagine.in");
    }
    if (cifre == 0)
        eroare("valoare invalida in imagine.in");
    ungetc(ch, fin);
    x = negativ ? -x : x;
    if (x > INT32_MAX)
        eroare("valoare invalida in imagine.in");
    return static_cast<int>(x);
}

// Erases the region of cell (i, j). The cell is cleared before its neighbours are looked at, so
// no cell is entered twice; the bounds are tested before a cell is read.
static void bkt(int i, int j) {
    a[i][j] = 0;
    for (int k = 0; k < 8; k++) {
        int ii = i + dx[k];
        int jj = j + dy[k];
        if (ii != 0 && jj != 0 && ii <= N && jj <= M && a[ii][jj] == 1)
            bkt(ii, jj);
    }
}

int main() {
    if (!fin)
        eroare("nu se poate deschide imagine.in");
    N = citeste_numar();
    M = citeste_numar();
    if (N < 0 || N > 49 || M < 0 || M > 49)
        eroare("N si M trebuie sa fie intre 0 si 49");
    for (int i = 1; i <= N; i++)
        for (int j = 1; j <= M; j++)
            a[i][j] = citeste_numar();
    fclose(fin);

    // Each region is counted at its first cell in row order, then erased.
    for (int i = 1; i <= N; i++)
        for (int j = 1; j <= M; j++)
            if (a[i][j] == 1) {
                cnt++;
                bkt(i, j);
            }

    fout = fopen("imagine.out", "w");
    if (!fout)
        eroare("nu se poate scrie imagine.out");
    fprintf(fout, "%d\n", cnt);
    if (fclose(fout) != 0)
        eroare("nu se poate scrie imagine.out");
    return 0;
}
