// fraza_cuvinte: the words of the first line of fraza.in in a doubly linked list, written both
// ways, then again both ways once every repeated word is removed.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>

const char* const NUME = "fraza_cuvinte";
const char* const INTRARE = "fraza.in";
const char* const UTILIZARE =
    "Utilizare: fraza_cuvinte\n"
    "Citeste primul rand din fraza.in, din directorul curent, si il desparte in cuvinte la\n"
    "virgule, spatii si bare (/). Scrie pe ecran lista cuvintelor in ambele sensuri, apoi din\n"
    "nou in ambele sensuri dupa ce a sters cuvintele care se repeta.\n"
    "Enuntul problemei: evaluator fraza_cuvinte --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/fraza_cuvinte/enunt.md (programele instalate)\n"
    "  examples/fraza_cuvinte/enunt.md (in sursa)\n";

struct nod {
    std::string inf; // the word, whole, however long
    nod* next;
    nod* prev;
};
typedef nod* lista;

const std::string separatori = ", /";

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static std::string citeste_fisier(const char* nume);
static void verifica_iesirea();

static void creare(lista& prim, lista& ultim) {
    std::string s = citeste_fisier(INTRARE);
    s.erase(std::min(s.find('\n'), s.size())); // the first line only
    if (!s.empty() && s.back() == '\r')
        s.pop_back(); // a CR LF line end reads like LF

    prim = ultim = nullptr;
    size_t start = s.find_first_not_of(separatori);
    while (start != std::string::npos) {
        size_t sfarsit = s.find_first_of(separatori, start);
        if (sfarsit == std::string::npos)
            sfarsit = s.size();
        lista p = new nod{s.substr(start, sfarsit - start), nullptr, ultim};
        if (prim == nullptr)
            prim = p;
        else
            ultim->next = p;
        ultim = p;
        start = s.find_first_not_of(separatori, sfarsit);
    }
}

static void afisare_st_dr(lista p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

static void afisare_dr_st(lista p) {
    for (; p != nullptr; p = p->prev)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    lista prim, ultim;
    creare(prim, ultim);
    std::cout << "iata lista initiala afisata cap coada: \n";
    afisare_st_dr(prim);
    std::cout << "iata lista initiala afisata coada cap: \n";
    afisare_dr_st(ultim);

    // Keep the first occurrence of every word: one walk, remembering the words already seen
    // (the set holds views of the words of the nodes that stay). Later and adjacent repeats go,
    // and the words left keep their order: the same list as comparing every pair of nodes.
    std::unordered_set<std::string_view> vazute;
    for (lista p = prim; p != nullptr;) {
        lista q = p->next;
        if (vazute.insert(p->inf).second) {
            p = q;
            continue;
        }
        lista aux = p; // a repeat; never the first node, so it has a node before it
        aux->prev->next = q;
        if (q != nullptr)
            q->prev = aux->prev;
        else
            ultim = aux->prev;
        delete aux;
        p = q;
    }

    std::cout << "iata lista finala afisata cap coada: \n";
    afisare_st_dr(prim);
    std::cout << "iata lista finala afisata coada cap: \n";
    afisare_dr_st(ultim);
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

// A console that could not be written is an error, not a silent success.
static void verifica_iesirea() {
    std::cout.flush();
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
}
