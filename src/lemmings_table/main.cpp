// lemmings_table: the least cost of walking a terrain profile from its first point to its last,
// with at most m jumps between points of equal height, by dynamic programming over the full table
// l[i][j] = least cost of reaching point i with at most j jumps.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

const char* const NUME = "lemmings_table";
const char* const INTRARE = "lemmings.in";
const char* const IESIRE = "lemmings.out";
const char* const UTILIZARE =
    "Utilizare: lemmings_table\n"
    "Citeste din lemmings.in, din directorul curent, cinci numere: costul unui pas pe loc drept,\n"
    "al unui pas in panta, al unui salt pe unitatea de distanta, numarul n de mutari (0..100000)\n"
    "si numarul m de salturi (0..3000), apoi cele n mutari J (jos), O (drept), S (sus).\n"
    "Scrie in lemmings.out costul minim al drumului, impartit la 10.\n"
    "Enuntul problemei: evaluator lemmings_table --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/lemmings_table/enunt.md (programele instalate)\n"
    "  examples/lemmings_table/enunt.md (in sursa)\n";
const int NMAX = 100000;
const int MMAX = 3000;

int d, inc, p;       // costs: level step, slope step, jump per unit of distance
int n, m;            // number of moves, largest number of jumps
std::vector<int> y;  // y[i] = height of point i; y[0] = 0
std::vector<int> i1; // i1[i] = the point the jump into i starts from, or -1 when none can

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
static std::string mutare_gresita(int i, char c);
static void scrie_fisier(const char* nume, const std::string& text);

static void citire() {
    intrare = citeste_fisier(INTRARE);
    d = citeste_numar();
    inc = citeste_numar();
    p = citeste_numar();
    n = citeste_numar();
    m = citeste_numar();
    verifica_limite("n", n, 0, NMAX);
    verifica_limite("m", m, 0, MMAX);

    // Each move is read as >> reads a character: whitespace first, so the moves may be run
    // together or spread over lines.
    y.assign(n + 1, 0);
    for (int i = 1; i <= n; i++) {
        while (poz < intrare.size() && std::isspace(static_cast<unsigned char>(intrare[poz])))
            poz++;
        if (poz == intrare.size())
            eroare(std::string(INTRARE) + ": prea putine mutari, " + std::to_string(i - 1) +
                   " din " + std::to_string(n));
        const char c = intrare[poz];
        if (c == 'O')
            y[i] = y[i - 1];
        else if (c == 'S')
            y[i] = y[i - 1] + 1;
        else if (c == 'J')
            y[i] = y[i - 1] - 1;
        else
            eroare(mutare_gresita(i, c));
        poz++;
    }
}

// A jump ends only at a point entered by a slope step and starts at the nearest earlier point of
// the same height. That depends on i alone, not on j, so one pass over the heights finds every
// start instead of a scan back for each cell.
static void cauta_salturi() {
    std::vector<int> ultimul(2 * n + 1, -1); // the last point seen at height h, indexed by h + n
    i1.assign(n + 1, -1);
    for (int i = 0; i <= n; i++) {
        if (i > 0 && y[i] != y[i - 1])
            i1[i] = ultimul[y[i] + n];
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

        // Column j may end in the jump from i1[i], which leaves j - 1 jumps for the rest.
        if (i1[i] < 0)
            continue;
        const Celula* start = &l[i1[i] * w];
        const Celula salt = static_cast<Celula>(static_cast<int64_t>(i - i1[i]) * p);
        for (size_t j = 1; j < w; j++)
            linie[j] = std::min<Celula>(linie[j], start[j - 1] + salt);
    }
    return l[n * w + m];
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    citire();
    cauta_salturi();

    // Every path covers the distance n once, each unit costing at most k in absolute value,
    // so every cost of the table lies within n * k.
    const int64_t k = std::max({std::llabs(d), std::llabs(inc), std::llabs(p)});
    const int64_t cost =
        static_cast<int64_t>(n) * k <= INT32_MAX ? dinamica<int32_t>() : dinamica<int64_t>();

    std::ostringstream text; // a double as a stream writes it: 2, 12.5, 1e+06
    text << cost / 10.0;
    scrie_fisier(IESIRE, text.str());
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

// The message for move i, the character c at the reading position, which is not J, O or S.
static std::string mutare_gresita(int i, char c) {
    const unsigned char u = c;
    char ce[32];
    if (c == ' ')
        std::snprintf(ce, sizeof ce, "un spatiu");
    else if (c == '\n' || c == '\r')
        std::snprintf(ce, sizeof ce, "un sfarsit de linie");
    else if (u > ' ' && u < 0x7F)
        std::snprintf(ce, sizeof ce, "\"%c\"", c);
    else
        std::snprintf(ce, sizeof ce, "octetul 0x%02X", u);
    std::string mesaj = locul() + ": mutarea " + std::to_string(i) + " este " + ce;
    // A move inside a longer word (after "4 1.5" the count is 1 and the first move ".") is
    // shown in that word, which is what the user wrote.
    if (!std::isspace(u) && cuvantul() != in_ghilimele(std::string(1, c)))
        mesaj += " din " + cuvantul();
    return mesaj + ", nu J, O sau S";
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
