// imagine_zone: the number of regions of an image, the largest groups of cells holding 1 that are
// connected through any of a cell's eight neighbours, written to imagine.out.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

const char* const NUME = "imagine_zone";
const char* const INTRARE = "imagine.in";
const char* const IESIRE = "imagine.out";
const char* const UTILIZARE =
    "Utilizare: imagine_zone\n"
    "Citeste din imagine.in, din directorul curent, numarul N de randuri si M de coloane\n"
    "(0..49), apoi cele N * M numere ale imaginii, rand cu rand. Scrie in imagine.out numarul\n"
    "de zone: grupuri de celule cu 1 legate prin oricare din cei opt vecini.\n"
    "Enuntul problemei: evaluator imagine_zone --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/imagine_zone/enunt.md (programele instalate)\n"
    "  examples/imagine_zone/enunt.md (in sursa)\n";
const int LMAX = 49; // rows and columns are 1..LMAX; row 0 and column 0 are never used

int N, M;
int a[LMAX + 1][LMAX + 1];
int cnt;
// The eight neighbours: right, below, left, above, then the four diagonals.
int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
int dy[8] = {1, 0, -1, 0, 1, -1, 1, -1};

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
static void scrie_fisier(const char* nume, const std::string& text);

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

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    intrare = citeste_fisier(INTRARE);
    N = citeste_numar();
    M = citeste_numar();
    verifica_limite("N", N, 0, LMAX);
    verifica_limite("M", M, 0, LMAX);
    for (int i = 1; i <= N; i++)
        for (int j = 1; j <= M; j++)
            a[i][j] = citeste_numar();

    // Each region is counted at its first cell in row order, then erased.
    for (int i = 1; i <= N; i++)
        for (int j = 1; j <= M; j++)
            if (a[i][j] == 1) {
                cnt++;
                bkt(i, j);
            }

    scrie_fisier(IESIRE, std::to_string(cnt) + "\n");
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

// Writes the whole answer to a new file beside the output file, and renames it over the output
// file only once it is written and closed: a write that fails, as on a full disk, leaves the old
// output as it was. The new file is removed on every failure.
static void scrie_fisier(const char* nume, const std::string& text) {
    const std::string nou = std::string(nume) + ".tmp";
    FILE* f = std::fopen(nou.c_str(), "w");
    if (f == nullptr)
        eroare(std::string("nu se poate scrie ") + nume);
    const bool scris = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !scris) {
        std::remove(nou.c_str());
        eroare(std::string("nu se poate scrie ") + nume);
    }
    if (std::rename(nou.c_str(), nume) == 0)
        return;
    // POSIX rename replaces an existing file, but Windows refuses (EEXIST, or EACCES in some
    // runtimes): there the old output has to go first. On POSIX these codes come only from a
    // directory that forbids the change, and then removing the old file fails as well.
    const int cod = errno;
    if ((cod == EEXIST || cod == EACCES) && std::remove(nume) == 0 &&
        std::rename(nou.c_str(), nume) == 0)
        return;
    std::remove(nou.c_str());
    if (cod == EISDIR)
        eroare(std::string(nume) + " este un director, nu un fisier");
    eroare(std::string("nu se poate scrie ") + nume);
}
