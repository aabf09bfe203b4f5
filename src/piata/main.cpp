// piata: on an n x n square whose cell (i, j) holds ((j + n - i) mod n) + 1, the sum of the digit
// sums of the numbers in a rectangle. A number depends only on j - i, so it is the same along a
// diagonal going down and to the right: one digit sum per diagonal, weighted by its cell count.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

const char* const NUME = "piata";
const char* const INTRARE = "piata.in";
const char* const IESIRE = "piata.out";
const char* const UTILIZARE =
    "Utilizare: piata\n"
    "Citeste din piata.in, din directorul curent, latura n a patratului si colturile\n"
    "dreptunghiului: i1 j1 (stanga sus) si i2 j2 (dreapta jos), cu 1 <= i1 <= i2 <= n si\n"
    "1 <= j1 <= j2 <= n. Scrie in piata.out suma cifrelor tuturor numerelor din dreptunghi.\n"
    "Enuntul problemei: evaluator piata --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/piata/enunt.md (programele instalate)\n"
    "  examples/piata/enunt.md (in sursa)\n";

// The square may have 2^31 - 1 rows, so coordinates and weights are 64-bit, and the total, up to
// about 4.6 * 10^18 cells of digit sum up to 82, needs 128 bits.
__extension__ typedef __int128 suma_t;

int n;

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

// The number in cell (i, j), for 1 <= i, j <= n.
static int64_t numar(int64_t i, int64_t j) {
    return (j + n - i) % n + 1;
}

// Digit sum of the number in cell (i, j).
static int f(int64_t i, int64_t j) {
    int s = 0;
    for (int64_t d = numar(i, j); d != 0; d /= 10)
        s += static_cast<int>(d % 10);
    return s;
}

// Cells of the rectangle rows i..i2, columns j1..j2 on the diagonal that starts at (i, j1).
static int64_t nrdst(int64_t i, int64_t j1, int64_t i2, int64_t j2) {
    return std::min(j2 - j1 + 1, i2 - i + 1);
}

// Cells of the rectangle rows i1..i2, columns j..j2 on the diagonal that starts at (i1, j).
static int64_t nrdsus(int64_t i1, int64_t j, int64_t i2, int64_t j2) {
    return std::min(i2 - i1 + 1, j2 - j + 1);
}

// s0 = the sum of ds(x) and s1 = the sum of x * ds(x) over 0 <= x < X, ds being the digit sum.
// The numbers below X are blocks: X's leading digits, one smaller digit c at position k, then
// any k digits, along which every position runs through 0..9 equally often. For k free digits,
// d0[k], r[k] and d1[k] are the sums of ds(t), t and t * ds(t) over 0 <= t < 10^k.
static void sume_sub(int64_t X, suma_t& s0, suma_t& s1) {
    suma_t p[11], d0[11], r[11], d1[11];
    p[0] = 1, d0[0] = 0, r[0] = 0, d1[0] = 0;
    for (int k = 0; k < 10; k++) { // x = c * 10^k + t with c = 0..9 and t < 10^k
        p[k + 1] = p[k] * 10;
        d0[k + 1] = 45 * p[k] + 10 * d0[k];
        r[k + 1] = 45 * p[k] * p[k] + 10 * r[k];
        d1[k + 1] = 285 * p[k] * p[k] + 45 * p[k] * d0[k] + 45 * r[k] + 10 * d1[k];
    }
    s0 = s1 = 0;
    suma_t sus = 0;    // the value of the digits above position k
    int64_t cifre = 0; // and their digit sum
    for (int k = 10; k >= 0; k--) {
        const int cifra = static_cast<int>(X / static_cast<int64_t>(p[k]) % 10);
        for (int c = 0; c < cifra; c++) {
            const suma_t baza = sus + c * p[k], a = cifre + c; // x = baza + t, ds(x) = a + ds(t)
            s0 += a * p[k] + d0[k];
            s1 += baza * a * p[k] + baza * d0[k] + a * r[k] + d1[k];
        }
        sus += cifra * p[k];
        cifre += cifra;
    }
}

// The sum of (w + dw * t) * ds(x_t) for t = 0..lungime-1, where x_0 = x and each next number is
// one more (pas = 1) or one less (pas = -1), wrapping from n to 1 or from 1 to n. That is the
// weighted digit sum of a run of diagonals whose weights change by dw from one to the next. Each
// stretch between wraps is a range a..b of numbers whose weight is alfa * x + gama, and sums to
// alfa * (S1(b + 1) - S1(a)) + gama * (S0(b + 1) - S0(a)) with the sums of sume_sub.
static suma_t suma_diagonale(int64_t x, int pas, int64_t lungime, int64_t w, int64_t dw) {
    suma_t s = 0;
    for (int64_t t = 0; t < lungime;) {
        const int64_t bucata = std::min(lungime - t, pas > 0 ? n - x + 1 : x);
        const int64_t a = pas > 0 ? x : x - bucata + 1, b = a + bucata - 1;
        const suma_t alfa = pas * dw, gama = pas > 0 ? w + dw * (t - a) : w + dw * (t + x);
        suma_t s0a, s1a, s0b, s1b;
        sume_sub(a, s0a, s1a);
        sume_sub(b + 1, s0b, s1b);
        s += alfa * (s1b - s1a) + gama * (s0b - s0a);
        t += bucata;
        x = pas > 0 ? 1 : n;
    }
    return s;
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    intrare = citeste_fisier(INTRARE);
    n = citeste_numar();
    const int64_t i1 = citeste_numar(), j1 = citeste_numar();
    const int64_t i2 = citeste_numar(), j2 = citeste_numar();
    verifica_limite("n", n, 1, INT32_MAX);
    verifica_limite("i1", i1, 1, n);
    verifica_limite("j1", j1, 1, n);
    verifica_limite("i2", i2, i1, n);
    verifica_limite("j2", j2, j1, n);

    // Row i holds numar(i, j1), numar(i, j1 + 1), ..., one more each step; column j holds one
    // less each row down. So the loops of the exercise, one digit sum per row and per column,
    // are runs for suma_diagonale. A single cell, a row and a column are rectangles whose every
    // diagonal has one cell, so the general formula would give them the same total.
    const int64_t H = i2 - i1 + 1, W = j2 - j1 + 1;
    suma_t s = 0;
    if (i1 == i2 && j1 == j2) {
        s = f(i1, j1);
    } else if (i1 == i2) {
        s = suma_diagonale(numar(i1, j1), 1, W, 1, 0); // f(i1, j) for j = j1..j2
    } else if (j1 == j2) {
        s = suma_diagonale(numar(i1, j1), -1, H, 1, 0); // f(i, j1) for i = i1..i2
    } else {
        // nrdst(i, ...) * f(i, j1) for i = i1..i2: the weight is W while the diagonal fits
        // whole (i <= i2 - W + 1), then one less each row.
        const int64_t plin = std::max<int64_t>(0, H - W + 1);
        s += suma_diagonale(numar(i1, j1), -1, plin, nrdst(i1, j1, i2, j2), 0);
        const int64_t i = i1 + plin;
        s += suma_diagonale(numar(i, j1), -1, i2 - i + 1, nrdst(i, j1, i2, j2), -1);
        // nrdsus(i1, j, ...) * f(i1, j) for j = j1 + 1..j2: H while j <= j2 - H + 1, then less.
        const int64_t lat = std::max<int64_t>(0, W - H);
        s += suma_diagonale(numar(i1, j1 + 1), 1, lat, nrdsus(i1, j1 + 1, i2, j2), 0);
        const int64_t j = j1 + 1 + lat;
        s += suma_diagonale(numar(i1, j), 1, j2 - j + 1, nrdsus(i1, j, i2, j2), -1);
    }

    std::string text; // the total in decimal: no standard stream writes 128 bits
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(s % 10)));
        s /= 10;
    } while (s != 0);
    scrie_fisier(IESIRE, text);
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
