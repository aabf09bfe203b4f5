// zile: after the five weekday prompts, one character typed for each, every sequence x[1..5] of
// values 1..7 that valid accepts, written as the characters of those values in increasing
// lexicographic order.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

const char* const NUME = "zile";
const char* const UTILIZARE =
    "Utilizare: zile\n"
    "Cere de la tastatura cate un caracter dupa fiecare din cele cinci zile, luni ... vineri\n"
    "(spatiile si Enter sunt sarite), apoi scrie pe ecran fiecare sir de cinci valori acceptat,\n"
    "cu caracterele tastate in locul valorilor 1, 2, 3 ...\n"
    "Enuntul problemei: evaluator zile --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/zile/enunt.md (programele instalate)\n"
    "  examples/zile/enunt.md (in sursa)\n";

int x[10];        // x[k] = the value at position k, for k = 1..5
std::string s[8]; // s[v] = the character typed after prompt v (one UTF-8 character)

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static size_t lungime_utf8(const std::string& text, size_t i);
static void verifica_iesirea();
static bool citeste_caracter(std::string& ch);

// x[1..k] may be kept: every value before position k is at most 3, and two neighbouring values
// add up to at most 4.
static int valid(int k) {
    for (int i = 1; i < k; i++)
        if (x[i] > 3)
            return 0;
    if (k > 1 && x[k - 1] + x[k] > 4)
        return 0;
    return 1;
}

static void afisare() {
    for (int i = 1; i <= 5; i++)
        std::cout << s[x[i]] << " ";
    std::cout << "\n";
}

static void back(int k) {
    for (x[k] = 1; x[k] <= 7; x[k]++)
        if (valid(k)) {
            if (k == 5)
                afisare();
            else
                back(k + 1);
        }
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    const char* zile[5] = {"luni", "marti", "miercuri", "joi", "vineri"};
    const char* al[5] = {"primul", "al doilea", "al treilea", "al patrulea", "al cincilea"};
    for (int v = 1; v <= 5; v++) {
        std::cout << zile[v - 1] << std::flush;
        if (!citeste_caracter(s[v])) {
            if (isatty(STDOUT_FILENO))
                std::fputc('\n', stderr); // the prompt is still open on the terminal
            eroare(std::string("intrarea s-a terminat inainte de ") + al[v - 1] +
                   " caracter, cel de dupa " + zile[v - 1]);
        }
    }
    back(1);
    verifica_iesirea();
    return 0;
}

// ---- plumbing ----

// Reads one typed character, skipping whitespace: a whole UTF-8 character, or a byte that is
// not part of one. False at the end of the input; a read error is reported. A byte order mark
// that opens the input is skipped.
static bool citeste_caracter(std::string& ch) {
    static std::string rest;   // bytes read past a broken UTF-8 sequence; each stands alone
    static bool primul = true; // the first character may be a byte order mark
    for (;;) {
        if (rest.empty()) {
            int b = std::getchar();
            while (b != EOF && std::isspace(b))
                b = std::getchar();
            if (b == EOF) {
                if (std::ferror(stdin)) {
                    if (isatty(STDOUT_FILENO))
                        std::fputc('\n', stderr);
                    eroare("nu se poate citi intrarea");
                }
                return false;
            }
            rest = static_cast<char>(b);
            // Take the continuation bytes that may follow; a lead byte tells how many at most.
            const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            while (rest.size() < n) {
                const int u = std::getchar();
                if (u < 0x80 || u > 0xBF) {
                    if (u != EOF)
                        std::ungetc(u, stdin);
                    break;
                }
                rest += static_cast<char>(u);
            }
        }
        const size_t n = lungime_utf8(rest, 0);
        ch = rest.substr(0, n);
        rest.erase(0, n);
        const bool bom = primul && ch == "\xEF\xBB\xBF";
        primul = false;
        if (!bom)
            return true;
    }
}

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

// Bytes of the UTF-8 character that starts text[i]: a valid sequence of 2 to 4 bytes, or 1 for
// an ASCII byte or a byte that starts no complete, valid sequence (it then stands alone).
static size_t lungime_utf8(const std::string& text, size_t i) {
    const unsigned char b = text[i];
    const size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 1;
    if (i + n > text.size())
        return 1;
    // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
    const unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    for (size_t k = 1; k < n; k++) {
        const unsigned char u = text[i + k];
        if (u < (k == 1 ? lo : 0x80) || u > (k == 1 ? hi : 0xBF))
            return 1;
    }
    return n;
}

// A console that could not be written is an error, not a silent success.
static void verifica_iesirea() {
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
}
