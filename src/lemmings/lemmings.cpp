// lemmings: the terrain walk of lemmings_table, solved layer by layer with two rolling rows of
// costs (layer j = the costs with exactly j jumps), so that memory grows with N, not with M.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

const char* const NUME = "lemmings";
const char* const INTRARE = "lemmings.in";
const char* const IESIRE = "lemmings.out";
const char* const UTILIZARE =
    "Utilizare: lemmings\n"
    "Citeste din lemmings.in, din directorul curent, cinci numere: costul unui pas pe loc drept,\n"
    "al unui pas in panta, al unui salt pe unitatea de distanta, numarul N de mutari (0..100000)\n"
    "si numarul M de salturi (cel putin 0), apoi cele N mutari J (jos), O (drept), S (sus),\n"
    "scrise una dupa alta. Scrie in lemmings.out costul minim impartit la 10, cu sase zecimale.\n"
    "Enuntul problemei: evaluator lemmings --enunt, sau fisierul\n"
    "  PREFIX/share/cerc_informatica/examples/lemmings/enunt.md (programele instalate)\n"
    "  examples/lemmings/enunt.md (in sursa)\n";
const int NMAX = 100000;
const int64_t NEATINS = INT64_MAX; // marks a point not reached yet

std::vector<int> v(NMAX + 1); // v[i] = height of point i, later minus h_min
int D, I, P;                  // costs: level step, slope step, jump per unit of distance
int N, M;                     // number of moves, largest number of jumps
int H;                        // h_max - h_min
int h_min, h_max;

struct salt {
    int de, la;   // a jump from point de to point la
    int64_t pret; // and its cost
};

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

// The moves follow the numbers and the whitespace after them as one unbroken run of N
// characters, read as "%c" reads them.
static void citire() {
    intrare = citeste_fisier(INTRARE);
    D = citeste_numar();
    I = citeste_numar();
    P = citeste_numar();
    N = citeste_numar();
    M = citeste_numar();
    verifica_limite("N", N, 0, NMAX);
    verifica_limite("M", M, 0, INT32_MAX);
    while (poz < intrare.size() && std::isspace(static_cast<unsigned char>(intrare[poz])))
        poz++;
    for (int i = 1; i <= N; i++, poz++) {
        const char c = poz < intrare.size() ? intrare[poz] : '\n';
        if (c == 'J')
            v[i] = v[i - 1] - 1;
        else if (c == 'O')
            v[i] = v[i - 1];
        else if (c == 'S')
            v[i] = v[i - 1] + 1;
        else if (intrare.find_first_not_of(" \t\n\v\f\r", poz) == std::string::npos)
            eroare(std::string(INTRARE) + ": prea putine mutari, " + std::to_string(i - 1) +
                   " din " + std::to_string(N));
        else
            eroare(mutare_gresita(i, c));
        h_min = std::min(h_min, v[i]);
        h_max = std::max(h_max, v[i]);
    }
}

// jump_to[k] = the first later point of the same height, when it is entered by a slope step.
static std::vector<int> tabel_salturi() {
    std::vector<int> last_at(H + 1, -1);
    std::vector<int> jump_to(N + 1, -1);
    for (int i = 0; i <= N; i++) {
        if (i > 0 && v[i] != v[i - 1] && last_at[v[i]] != -1)
            jump_to[last_at[v[i]]] = i;
        last_at[v[i]] = i;
    }
    return jump_to;
}

// pas[k] = the cost of the step from k to k + 1 (every move is J, O or S), and drum[k] that of
// walking from point 0 to point k.
static void pasi(std::vector<int64_t>& pas, std::vector<int64_t>& drum) {
    pas.assign(N, 0);
    drum.assign(N + 1, 0);
    for (int k = 0; k < N; k++) {
        pas[k] = v[k + 1] == v[k] ? D : I;
        drum[k + 1] = drum[k] + pas[k];
    }
}

// A jump that costs no less than walking its stretch is never needed: walking there costs no
// more and leaves one more jump for later. The others, in increasing order of their start.
static std::vector<salt> salturi_utile(const std::vector<int>& jump_to,
                                       const std::vector<int64_t>& drum) {
    std::vector<salt> salturi;
    for (int k = 0; k < N; k++) {
        const int la = jump_to[k];
        if (la != -1 && static_cast<int64_t>(la - k) * P < drum[la] - drum[k])
            salturi.push_back({k, la, static_cast<int64_t>(la - k) * P});
    }
    return salturi;
}

// With no limit on jumps: the least cost of reaching each point and the fewest jumps that a walk
// of that cost needs, as (cost, jumps) pairs compared lexicographically, in one pass in point
// order.
static std::vector<std::pair<int64_t, int64_t>> fara_limita(const std::vector<int64_t>& pas,
                                                            const std::vector<salt>& salturi) {
    std::vector<std::pair<int64_t, int64_t>> liber(N + 1, {NEATINS, 0});
    liber[0] = {0, 0};
    for (size_t s = 0, k = 0; k <= static_cast<size_t>(N); k++) {
        if (k > 0)
            liber[k] = std::min(liber[k], {liber[k - 1].first + pas[k - 1], liber[k - 1].second});
        for (; s < salturi.size() && salturi[s].de == static_cast<int>(k); s++) {
            const std::pair<int64_t, int64_t> prin_salt = {liber[k].first + salturi[s].pret,
                                                           liber[k].second + 1};
            liber[salturi[s].la] = std::min(liber[salturi[s].la], prin_salt);
        }
    }
    return liber;
}

// The layers, with layer j the least cost of reaching each point with at most j jumps: the walk
// from the point before within layer j, or a jump from layer j - 1. Layer 0 is drum and the
// answer is layer M at point N. M is below the fewest jumps that the least cost needs, so every
// layer up to M lowers that answer: none can be skipped, and no early stop can happen. But each
// layer needs only a band of the points:
// - below primul(j), the first point that a walk with exactly j jumps reaches, layers j - 1,
//   j, j + 1, ... all hold the least cost with no limit, liber;
// - a walk from point k to N can make at most mai_pot[k] more jumps, so layer j at k leads
//   to layer M at N only if mai_pot[k] >= M - j, and only through points where that holds
//   too. A block stops at the last point where it holds for its top layer: what its lower
//   layers hold past their own last such point, and whatever that feeds, is never used.
//
// A jump only goes forward, so layer j + 1 at a point needs layer j only at earlier points:
// BLOC layers advance together along the profile, point by point. A row holds their values at
// a point side by side, after that of the layer before the block, so that the step for all of
// them is one loop the compiler turns into vector instructions; each layer gets exactly the
// values it would get on its own. Each value is the cost of some walk, a whole number that a
// double holds exactly: below 2^53 in size (at most 100000 steps and jumps, which cover
// separate stretches, each at most 2^31 per unit of distance). When no walk can cost 2^24 or
// more, floats hold them exactly too, and a vector instruction takes twice as many.
// The row of a point where a jump starts is kept until the jump lands; such rows are reused,
// so that those in use stay few and in the cache.
const int BLOC = 32;
const size_t LUNGIME = BLOC + 1;

// Where the blocks of layers keep their rows and how far each block goes.
struct benzi {
    std::vector<int> vine, pleaca; // the jump that lands at, starts at k
    std::vector<size_t> rand_de;   // the row of the point where salturi[t] starts
    size_t randuri = 2;            // rows in use at most
    std::vector<int64_t> mai_pot;  // the most jumps that a walk from k to N can still make
    std::vector<int> urmatoarea;   // urmatoarea[t] = the nearest landing of salturi[t...]
};

static benzi pregateste_benzi(const std::vector<salt>& salturi) {
    benzi b;
    b.vine.assign(N + 1, -1);
    b.pleaca.assign(N + 1, -1);
    for (size_t t = 0; t < salturi.size(); t++) {
        b.vine[salturi[t].la] = static_cast<int>(t);
        b.pleaca[salturi[t].de] = static_cast<int>(t);
    }
    // Rows 0 and 1 serve the points where no jump starts; a jump starting at k takes a free row
    // before the jump landing at k frees its own, which is still being read there.
    b.rand_de.assign(salturi.size(), 0);
    std::vector<size_t> libere;
    for (int k = 0; k <= N; k++) {
        if (b.pleaca[k] != -1) {
            b.rand_de[b.pleaca[k]] = libere.empty() ? b.randuri++ : libere.back();
            if (!libere.empty())
                libere.pop_back();
        }
        if (b.vine[k] != -1)
            libere.push_back(b.rand_de[b.vine[k]]);
    }
    b.mai_pot.assign(N + 1, 0);
    for (int k = N - 1; k >= 0; k--) {
        b.mai_pot[k] = b.mai_pot[k + 1];
        if (b.pleaca[k] != -1)
            b.mai_pot[k] = std::max(b.mai_pot[k], 1 + b.mai_pot[salturi[b.pleaca[k]].la]);
    }
    b.urmatoarea.assign(salturi.size() + 1, N + 1);
    for (size_t t = salturi.size(); t-- > 0;)
        b.urmatoarea[t] = std::min(b.urmatoarea[t + 1], salturi[t].la);
    return b;
}

// Layer M at point N, in blocks of BLOC layers, with the values held as T.
template <typename T>
static int64_t straturi(const std::vector<int64_t>& pas, const std::vector<int64_t>& drum,
                        const std::vector<std::pair<int64_t, int64_t>>& liber,
                        const std::vector<salt>& salturi, const benzi& b) {
    const std::vector<int>& vine = b.vine;
    const std::vector<int>& pleaca = b.pleaca;
    const std::vector<size_t>& rand_de = b.rand_de;
    std::vector<T> cost(b.randuri * LUNGIME);
    std::vector<T> ultimul(drum.begin(), drum.end()); // the layer before the block
    int primul = 0, sfarsit = 0;   // primul(i), and the last point that the block needs
    int64_t i = 0, best = drum[N]; // layer 0, when M = 0
    size_t s = 0;                  // salturi[s] is the first jump that starts at or after primul(i)
    for (int64_t j = 1; j <= M; j += BLOC) {
        // A walk with j jumps exists, since j <= M < the fewest jumps; the first point of i + 1
        // jumps is the nearest landing of a jump that starts at or after the first point of i.
        for (; i < j; i++) {
            while (s < salturi.size() && salturi[s].de < primul)
                s++;
            primul = b.urmatoarea[s];
        }
        const int inceput = primul - 1;
        while (sfarsit < N && b.mai_pot[sfarsit + 1] >= M - (j + BLOC - 1))
            sfarsit++;

        T* inainte = &cost[0];
        std::fill(inainte, inainte + LUNGIME, static_cast<T>(liber[inceput].first));
        for (int k = inceput; k <= sfarsit; k++) {
            T* aici =
                pleaca[k] != -1 ? &cost[rand_de[pleaca[k]] * LUNGIME] : &cost[(k % 2) * LUNGIME];
            if (k > inceput) {
                const T pret_pas = static_cast<T>(pas[k - 1]);
                aici[0] = ultimul[k];
                if (vine[k] == -1) {
                    for (int l = 1; l <= BLOC; l++)
                        aici[l] = inainte[l] + pret_pas;
                } else if (const salt& x = salturi[vine[k]]; x.de >= inceput) {
                    // Column l, layer j + l - 1, takes the jump from layer j + l - 2 at the
                    // start: column l - 1 of the row there.
                    const T* la_start = &cost[rand_de[vine[k]] * LUNGIME];
                    const T pret = static_cast<T>(x.pret);
                    for (int l = 1; l <= BLOC; l++)
                        aici[l] = std::min(inainte[l] + pret_pas, la_start[l - 1] + pret);
                } else {
                    const T prin_salt = static_cast<T>(liber[x.de].first + x.pret);
                    for (int l = 1; l <= BLOC; l++)
                        aici[l] = std::min(inainte[l] + pret_pas, prin_salt);
                }
            } else if (aici != inainte) {
                std::copy(inainte, inainte + LUNGIME, aici);
            }
            ultimul[k] = aici[BLOC];
            inainte = aici;
        }
        if (M - j < BLOC)
            best = static_cast<int64_t>(inainte[M - j + 1]);
    }
    return best;
}

// When M allows as many jumps as the least cost needs, that cost is the answer; otherwise the
// layers.
static int64_t dinamica() {
    const std::vector<int> jump_to = tabel_salturi();
    std::vector<int64_t> pas, drum;
    pasi(pas, drum);
    const std::vector<salt> salturi = salturi_utile(jump_to, drum);
    const std::vector<std::pair<int64_t, int64_t>> liber = fara_limita(pas, salturi);
    if (liber[N].second <= M)
        return liber[N].first;

    const benzi b = pregateste_benzi(salturi);
    int64_t marginea = 0; // no walk costs more than this in size
    for (int k = 0; k < N; k++)
        marginea += std::abs(pas[k]) + std::abs(static_cast<int64_t>(P));
    return marginea < (INT64_C(1) << 24) ? straturi<float>(pas, drum, liber, salturi, b)
                                         : straturi<double>(pas, drum, liber, salturi, b);
}

int main(int argc, char** argv) {
    argumente(argc, argv);
    std::set_new_handler(fara_memorie);
    citire();
    for (int i = 0; i <= N; i++)
        v[i] -= h_min;
    H = h_max - h_min;
    const int64_t best = dinamica(); // point N is always reached by walking

    char text[64];
    std::snprintf(text, sizeof text, "%lf\n", static_cast<double>(best) / 10.0);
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
