// majuscule: the words of a typed line, each on its own line with its first letter in upper case.
// Every character outside the 52 basic Latin letters separates words.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

const char* const NUME = "majuscule";
const char* const UTILIZARE =
    "Utilizare: majuscule\n"
    "Citeste un rand de la tastatura (se termina cu Enter sau Ctrl-D) si scrie pe ecran fiecare\n"
    "cuvant al lui pe cate un rand, cu prima litera mare. Orice caracter care nu este o litera\n"
    "a-z sau A-Z desparte cuvintele.\n"
    "Enuntul problemei: evaluator majuscule --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/majuscule/enunt.md (programele instalate)\n"
    "  examples/majuscule/enunt.md (in sursa)\n";

const std::string litere = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static void verifica_iesirea();

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    std::string s;
    std::getline(std::cin, s); // the whole line, however long; nothing read leaves it empty
    if (std::ferror(stdin))    // std::cin shows a read error as the end of the input
        eroare("nu se poate citi intrarea");
    // A byte order mark that opens the input needs no care: its three bytes are not letters.

    for (size_t i = 0; i < s.size(); i++)
        if (litere.find(s[i]) == std::string::npos)
            s[i] = ' ';

    // Only letters and spaces are left, so strtok can split the line in place.
    for (char* p = std::strtok(s.data(), " "); p != nullptr; p = std::strtok(nullptr, " ")) {
        p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        std::cout << p << std::endl;
    }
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

// A console that could not be written is an error, not a silent success.
static void verifica_iesirea() {
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
}
