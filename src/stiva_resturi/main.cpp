// stiva_resturi: typed integers, in the order typed, in a singly linked list. After each node go
// nodes holding its last digit, one for every later node by which it divides with a remainder
// other than 1.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

const char* const NUME = "stiva_resturi";
const char* const UTILIZARE =
    "Utilizare: stiva_resturi\n"
    "Cere numere intregi de la tastatura: primul oricum, apoi pana la unul mai mic sau egal\n"
    "cu 0 (sau Ctrl-D). Scrie lista, apoi lista cu resturile adaugate dupa fiecare numar.\n"
    "Enuntul problemei: evaluator stiva_resturi --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/stiva_resturi/enunt.md (programele instalate)\n"
    "  examples/stiva_resturi/enunt.md (in sursa)\n";

struct nod {
    int inf;
    nod* next;
};

// The plumbing, described where it is defined at the end of the file, in the same text in
// every program that has it.
[[noreturn]] static void eroare(const std::string& mesaj);
static void fara_memorie();
static void argumente(int argc, char** argv);
static bool citeste(int& v);
static void consola();
static int tastat();
static std::string in_ghilimele(std::string cuvant);
static void verifica_iesirea();

static void afish(nod* p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    consola();
    nod* prim = nullptr;
    int v;
    // The first value is taken whatever its sign; the reading ends after the first later value
    // that is 0 or negative, which stays in the list.
    std::cout << "iata primul element ";
    if (citeste(v)) {
        prim = new nod{v, nullptr};
        nod* ultim = prim;
        do {
            std::cout << "baga un element ";
            if (!citeste(v))
                break;
            ultim->next = new nod{v, nullptr};
            ultim = ultim->next;
        } while (v > 0);
    }
    afish(prim);

    // The remainder pass. The nodes a step inserts go right after q and are passed over: the
    // walk goes on at the node that followed q before the step.
    for (nod* q = prim; q != nullptr && q->next != nullptr;) {
        nod* urmator = q->next;
        for (nod* r = urmator; r != nullptr; r = r->next) {
            if (r->inf == 0)
                continue; // no remainder by 0
            // In 64 bits, so that -2147483648 by -1 gives 0 instead of trapping.
            if (static_cast<int64_t>(q->inf) % r->inf != 1)
                q->next = new nod{q->inf % 10, q->next};
        }
        q = urmator;
    }
    afish(prim);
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

// Reads one typed integer as >> reads it: whitespace, an optional sign, digits; whatever follows
// the digits stays for the next read. False at the end of the input, which ends the reading as
// the value that ends it would. A read error, or a token that is not a 32-bit integer, stops the
// program; on a terminal the message starts on a new line unless the token began a typed line.
// The message quotes the whole whitespace-separated word, as typed: "2.5", not ".5".
static bool citeste(int& v) {
    static bool primul = true;     // only the very first bytes may be a byte order mark
    static bool la_inceput = true; // nothing read yet from the current typed line
    static std::string lipit;      // the start of the word, read before when no blank followed
    std::string cuvant;            // the token, for a message
    int c = tastat();
    if (primul) {
        primul = false;
        for (const char* bom = "\xEF\xBB\xBF";
             *bom != '\0' && c == static_cast<unsigned char>(*bom); bom++, c = tastat())
            cuvant += static_cast<char>(c);
        if (cuvant.size() == 3)
            cuvant.clear();
    }
    const char* mesaj = " nu este un numar intreg";
    if (cuvant.empty()) {
        for (; c != EOF && std::isspace(c); c = tastat()) {
            la_inceput = la_inceput || c == '\n';
            lipit.clear();
        }
        if (c == EOF && !std::cin.bad())
            return false;
        if (c == '-' || c == '+') {
            cuvant += static_cast<char>(c);
            c = tastat();
        }
        const size_t semn = cuvant.size();
        int64_t x = 0;
        for (; c != EOF && std::isdigit(c); c = tastat()) {
            cuvant += static_cast<char>(c);
            x = std::min<int64_t>(x * 10 + (c - '0'), INT64_C(2147483649)); // no overflow
        }
        const bool negativ = semn == 1 && cuvant[0] == '-';
        if (cuvant.size() > semn) {
            if (x <= (negativ ? INT64_C(2147483648) : INT64_C(2147483647))) {
                if (c != EOF)
                    std::cin.rdbuf()->sungetc();
                v = static_cast<int>(negativ ? -x : x);
                la_inceput = false;
                if (lipit.size() <= 20) // a quote shows no more
                    lipit += cuvant;
                return true;
            }
            mesaj = " nu este intre -2147483648 si 2147483647";
        }
    }
    cuvant.insert(0, lipit);
    for (; c != EOF && !std::isspace(c) && cuvant.size() <= 20; c = tastat())
        cuvant += static_cast<char>(c);
    std::cout.flush(); // the prompts before the message
    if (isatty(STDOUT_FILENO) && !(isatty(STDIN_FILENO) && la_inceput))
        std::fputc('\n', stderr); // the prompt before it is still open on the terminal
    if (std::cin.bad())
        eroare("nu se poate citi intrarea");
    eroare(in_ghilimele(cuvant) + mesaj);
}

// The console's streams get buffers of their own instead of sharing C's, so that the reader can
// tell a typed byte already buffered from a read that would wait. Called before any use of the
// console.
static void consola() {
    std::ios::sync_with_stdio(false);
}

// The next typed byte, or EOF. A prompt needs to be out only before the program waits, so the
// console is flushed only when no typed byte is buffered: with piped input the prompts go out in
// large blocks, and on a terminal each still shows before its wait. The bytes come straight from
// the buffer, which reports a failed read by throwing; that is kept as the bad state of std::cin,
// which tells it from the end of the input.
static int tastat() {
    std::streambuf* tastatura = std::cin.rdbuf();
    try {
        if (tastatura->in_avail() <= 0)
            std::cout.flush();
        return tastatura->sbumpc();
    } catch (const std::ios_base::failure&) {
        std::cin.setstate(std::ios::badbit);
        return EOF;
    }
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
