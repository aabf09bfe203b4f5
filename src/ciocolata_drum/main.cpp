// ciocolata_drum: a backtracking search for paths through the cells holding -1 of a chocolate bar
// read from ciocolata.in, started once from every cell; each reported path is written after the
// display grid, which shows the path's step numbers.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <new>
#include <string>

const char* const NUME = "ciocolata_drum";
const char* const INTRARE = "ciocolata.in";
const char* const UTILIZARE =
    "Utilizare: ciocolata_drum\n"
    "Citeste din ciocolata.in, din directorul curent, numarul n de randuri si m de coloane\n"
    "(0..20), apoi cele n * m numere ale ciocolatei, rand cu rand. Scrie pe ecran fiecare\n"
    "drum gasit prin celulele cu -1, dupa grila cu numerele pasilor lui.\n"
    "Enuntul problemei: evaluator ciocolata_drum --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/ciocolata_drum/enunt.md (programele instalate)\n"
    "  examples/ciocolata_drum/enunt.md (in sursa)\n";
const int LMAX = 20; // rows and columns are 1..LMAX; row 0 and column 0 are never used

struct pas {
    int l, c; // row and column
};

int a[LMAX + 1][LMAX + 1]; // the bar; a cell on the path holds its step number, one left holds 0
int c[LMAX + 1][LMAX + 1]; // the display grid: the current path's step numbers, 0 elsewhere
int n, m;
pas d[LMAX + 1]; // d[k] = the cell at step k

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
// The task file, read whole, and where the next read starts in it.
std::string intrare;
size_t poz;
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static std::string citeste_fisier(const char* nume);
static int citeste_numar();
static void verifica_limite(const char* nume, int64_t valoare, int64_t min, int64_t max);
static std::string locul();
static std::string cuvantul();
static std::string in_ghilimele(std::string cuvant);
static void verifica_iesirea();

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

// Entering a cell that holds -1 as step k raises the total by k + 1, and a cell left behind
// stays at 0, one more than its -1. So a start whose total is not 0 is reported alone, and from
// a start whose total is 0 any neighbour entered brings it to at least 3: a reported path has
// one or two cells, and the search never goes past step 2.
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
        back(i - 1, j, k + 1); // above
        back(i + 1, j, k + 1); // below
        back(i, j + 1, k + 1); // right
        back(i, j - 1, k + 1); // left
    }
    a[i][j] = 0; // not back to -1: a cell is entered at most once in a run
    c[i][j] = 0;
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    intrare = citeste_fisier(INTRARE);
    n = citeste_numar();
    m = citeste_numar();
    verifica_limite("n", n, 0, LMAX);
    verifica_limite("m", m, 0, LMAX);
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++)
            a[i][j] = citeste_numar();

    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= m; j++)
            back(i, j, 1);
    verifica_iesirea();
    return 0;
}

// ---- plumbing ----

// Bad input, a failed read or write, a wrong size: one line on standard error, exit status 1.
// Output files are written only after all input is good, so none is created or changed.
[[noreturn]] static void eroare(const std::string& mesaj) {
    std::fprintf(stderr, "%s: %s\n", NUME, mesaj.c_str());
    std::exit(1);
}

// Called when new finds no memory. It builds no string, since there is no memory for one.
static void fara_memorie() {
    std::fputs(NUME, stderr);
    std::fputs(": memorie insuficienta\n", stderr);
    std::exit(1);
}

// The program takes no arguments: --help or -h writes the usage and exits 0, anything else
// writes it to standard error and exits 2. Either way nothing is read and no file is touched.
static void argumente(int argc, char** argv) {
    if (argc < 2)
        return;
    const std::string arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
        std::fputs(UTILIZARE, stdout);
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    }
    std::fprintf(stderr, "%s: argument necunoscut \"%s\"\n%s", NUME, argv[1], UTILIZARE);
    std::exit(2);
}

// Reads a task file whole. A byte order mark at its start, as some editors save it, is dropped.
static std::string citeste_fisier(const char* nume) {
    FILE* f = std::fopen(nume, "rb");
    if (f == nullptr) {
        if (errno == ENOENT)
            eroare(std::string("nu exista ") + nume + " in directorul curent");
        if (errno == EACCES)
            eroare(std::string(nume) + " nu poate fi citit: acces interzis");
        eroare(std::string("nu se poate deschide ") + nume);
    }
    std::string text;
    char bloc[1 << 16];
    for (size_t citit; (citit = std::fread(bloc, 1, sizeof bloc, f)) > 0;)
        text.append(bloc, citit);
    const int cod = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (cod == EISDIR)
        eroare(std::string(nume) + " este un director, nu un fisier");
    if (cod != 0)
        eroare(std::string("nu se poate citi ") + nume);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return text;
}

// Reads one integer as >> and %d read it: whitespace, an optional sign, digits; whatever follows
// the digits stays for the next read. The end of the file, a token that is not a number and a
// number outside 32 bits are reported with the line and the token.
static int citeste_numar() {
    while (poz < intrare.size() && std::isspace(static_cast<unsigned char>(intrare[poz])))
        poz++;
    if (poz == intrare.size())
        eroare(std::string(INTRARE) + ": prea putine valori");
    const bool negativ = intrare[poz] == '-';
    size_t i = poz + (intrare[poz] == '-' || intrare[poz] == '+');
    const size_t cifre = i;
    int64_t x = 0;
    for (; i < intrare.size() && std::isdigit(static_cast<unsigned char>(intrare[i])); i++)
        x = std::min<int64_t>(x * 10 + (intrare[i] - '0'), INT64_C(2147483649)); // no overflow
    if (i == cifre)
        eroare(locul() + ": " + cuvantul() + " nu este un numar intreg");
    if (x > (negativ ? INT64_C(2147483648) : INT64_C(2147483647)))
        eroare(locul() + ": " + cuvantul() + " nu este intre -2147483648 si 2147483647");
    poz = i;
    return static_cast<int>(negativ ? -x : x);
}

// A size or coordinate outside its bounds is reported with its name, its value and the bounds.
static void verifica_limite(const char* nume, int64_t valoare, int64_t min, int64_t max) {
    if (valoare < min || valoare > max)
        eroare(std::string(INTRARE) + ": " + nume + " = " + std::to_string(valoare) +
               ", trebuie sa fie intre " + std::to_string(min) + " si " + std::to_string(max));
}

// The file and line where the next read starts, for a message.
static std::string locul() {
    const long linia = 1 + std::count(intrare.begin(), intrare.begin() + poz, '\n');
    return std::string(INTRARE) + ", linia " + std::to_string(linia);
}

// The whitespace-separated word in which the reading position stands: a read may stop inside a
// word (after the 2 of 2.5), and the whole word is what the user wrote. In a long word the quote
// starts a few bytes before the reading position, so that it shows the byte at fault.
static std::string cuvantul() {
    size_t inceput = poz, sfarsit = poz;
    while (inceput > 0 && !std::isspace(static_cast<unsigned char>(intrare[inceput - 1])))
        inceput--;
    while (sfarsit < intrare.size() && !std::isspace(static_cast<unsigned char>(intrare[sfarsit])))
        sfarsit++;
    std::string inainte;
    if (poz - inceput > 10) {
        const size_t cuvant = inceput;
        inceput = poz - 10;
        while (inceput > cuvant && (static_cast<unsigned char>(intrare[inceput]) & 0xC0) == 0x80)
            inceput--; // not into the middle of a character
        inainte = "...";
    }
    return in_ghilimele(inainte + intrare.substr(inceput, sfarsit - inceput));
}

// A token for a message: in quotes, cut to about 20 bytes at a character boundary.
static std::string in_ghilimele(std::string cuvant) {
    if (cuvant.size() > 20) {
        size_t taietura = 20;
        while (taietura > 0 && (static_cast<unsigned char>(cuvant[taietura]) & 0xC0) == 0x80)
            taietura--;
        cuvant = cuvant.substr(0, taietura) + "...";
    }
    return "\"" + cuvant + "\"";
}

// A console that could not be written is an error, not a silent success.
static void verifica_iesirea() {
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
}
