// cuvant_lista: every character of cuvant.in that is not whitespace, in file order, in a doubly
// linked list written on one line. A character is a UTF-8 character, not a byte.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

const char* const NUME = "cuvant_lista";
const char* const INTRARE = "cuvant.in";
const char* const UTILIZARE =
    "Utilizare: cuvant_lista\n"
    "Citeste toate caracterele din cuvant.in, din directorul curent, fara spatii si\n"
    "sfarsituri de linie, si le scrie pe ecran pe un singur rand.\n"
    "Enuntul problemei: evaluator cuvant_lista --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/cuvant_lista/enunt.md (programele instalate)\n"
    "  examples/cuvant_lista/enunt.md (in sursa)\n";

struct nod {
    char inf[4];           // one character: a UTF-8 sequence of up to four bytes
    unsigned char lungime; // how many bytes of inf it takes
    nod* next;
    nod* prev;
};
typedef nod* listad;

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static std::string citeste_fisier(const char* nume);
static size_t lungime_utf8(const std::string& text, size_t i);
static void verifica_iesirea();

static void creare(listad& prim, listad& ultim) {
    const std::string text = citeste_fisier(INTRARE);
    prim = ultim = nullptr;
    for (size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
            continue;
        }
        const size_t n = lungime_utf8(text, i);
        listad p = new nod{{}, static_cast<unsigned char>(n), nullptr, ultim};
        text.copy(p->inf, n, i);
        if (prim == nullptr)
            prim = p;
        else
            ultim->next = p;
        ultim = p;
        i += n;
    }
}

static void afisare(listad p) {
    for (; p != nullptr; p = p->next)
        std::cout.write(p->inf, p->lungime) << " ";
    std::cout << std::endl;
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    listad prim, ultim;
    creare(prim, ultim);
    afisare(prim);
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
