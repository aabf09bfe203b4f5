// lemmings: the terrain walk of lemmings_table, solved layer by layer with two rolling rows of
// costs (layer j = the costs with exactly j jumps), so that memory grows with n, not with m.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

const int NMAX = 100000;
const int64_t NEATINS = INT64_MAX; // marks a point that a layer does not reach

std::vector<int> v(NMAX + 1); // v[i] = height of point i, later minus h_min
int D, I, P;                  // costs: level step, slope step, jump per unit of distance
int N, M;                     // number of moves, largest number of jumps
int H;                        // h_max - h_min
int h_min, h_max;

struct salt {
    int de, la;   // a jump from point de to point la
    int64_t pret; // and its cost
};

static void eroare(const char* mesaj) {
    fprintf(stderr, "lemmings: %s\n", mesaj);
    exit(1);
}

// Reads one integer the way "%d" does (whitespace, an optional sign, digits), but a value outside
// 32 bits is reported instead of being left undefined.
static int citeste_numar() {
    int ch;
    do
        ch = getchar();
    while (ch != EOF && isspace(ch));
    if (ch == EOF)
        eroare(ferror(stdin) ? "nu se poate citi lemmings.in"
                             : "prea putine valori in lemmings.in");
    bool negativ = ch == '-';
    if (ch == '-' || ch == '+')
        ch = getchar();
    int64_t x = 0;
    int cifre = 0;
    for (; ch != EOF && isdigit(ch); ch = getchar(), cifre++) {
        x = x * 10 + (ch - '0');
        if (x > INT64_C(2147483648))
            eroare("valoare invalida in lemmings.in");
    }
    if (cifre == 0)
        eroare("valoare invalida in lemmings.in");
    ungetc(ch, stdin);
    x = negativ ? -x : x;
    if (x > INT32_MAX)
        eroare("valoare invalida in lemmings.in");
    return static_cast<int>(x);
}

// The moves follow the numbers as one unbroken run of N characters.
static void citire() {
    D = citeste_numar();
    I = citeste_numar();
    P = citeste_numar();
    N = citeste_numar();
    M = citeste_numar();
    if (N < 0 || N > NMAX)
        eroare("N trebuie sa fie intre 0 si 100000");
    if (M < 0)
        eroare("M nu poate fi negativ");
    if (scanf(" ") < 0 && ferror(stdin))
        eroare("nu se poate citi lemmings.in");
    for (int i = 1; i <= N; i++) {
        char c;
        if (scanf("%c", &c) != 1)
            eroare("prea putine mutari in lemmings.in");
        if (c == 'J')
            v[i] = v[i - 1] - 1;
        else if (c == 'O')
            v[i] = v[i - 1];
        else if (c == 'S')
            v[i] = v[i - 1] + 1;
        else
            eroare("mutare invalida in lemmings.in");
        if (v[i] < h_min)
            h_min = v[i];
        if (v[i] > h_max)
            h_max = v[i];
    }
}

static int64_t dinamica() {
    // jump_to[k] = the first later point of the same height, when it is entered by a slope step.
    std::vector<int> last_at(H + 1, -1);
    std::vector<int> jump_to(N + 1, -1);
    for (int i = 0; i <= N; i++) {
        if (i > 0 && v[i] != v[i - 1] && last_at[v[i]] != -1)
            jump_to[last_at[v[i]]] = i;
        last_at[v[i]] = i;
    }
    // The cost of the step from k to k + 1 (every move is J, O or S), and every jump with its
    // cost, in increasing order of its start.
    std::vector<int64_t> pas(N);
    std::vector<salt> salturi;
    for (int k = 0; k < N; k++) {
        pas[k] = v[k + 1] == v[k] ? D : I;
        if (jump_to[k] != -1)
            salturi.push_back({k, jump_to[k], static_cast<int64_t>(jump_to[k] - k) * P});
    }

    std::vector<int64_t> cost[2] = {std::vector<int64_t>(N + 1, NEATINS),
                                    std::vector<int64_t>(N + 1, NEATINS)};
    cost[0][0] = 0;
    int64_t best = NEATINS;
    int primul = 0; // the first point reached in layer j; walking reaches every point after it
    size_t s = 0;   // salturi[s] is the first jump that starts at or after primul
    for (int64_t j = 0; j <= M; j++) {
        std::vector<int64_t>& cur = cost[j % 2];
        std::vector<int64_t>& nxt = cost[(j + 1) % 2];
        // Jumps only go forward, so the next layer reads nothing before this layer's first point.
        std::fill(nxt.begin() + primul, nxt.end(), NEATINS);

        // cur[k] already holds the jumps into k from layer j - 1; walking adds the steps. The
        // running cost stays in a local, so that each step waits on no memory write.
        int64_t aici = cur[primul];
        for (int k = primul; k < N; k++) {
            aici = std::min(cur[k + 1], aici + pas[k]);
            cur[k + 1] = aici;
        }
        if (cur[N] < best)
            best = cur[N];

        while (s < salturi.size() && salturi[s].de < primul)
            s++;
        // No jump reaches layer j + 1, nor any layer after it.
        if (s == salturi.size())
            break;
        int urmatorul = N; // jumps nest, so the first one need not land first
        for (size_t t = s; t < salturi.size(); t++) {
            const salt& x = salturi[t];
            nxt[x.la] = std::min(nxt[x.la], cur[x.de] + x.pret);
            urmatorul = std::min(urmatorul, x.la);
        }
        primul = urmatorul;
    }
    return best;
}

int main() {
    if (!freopen("lemmings.in", "r", stdin))
        eroare("nu se poate deschide lemmings.in");
    citire();
    for (int i = 0; i <= N; i++)
        v[i] -= h_min;
    H = h_max - h_min;
    const int64_t best = dinamica(); // point N is always reached by walking

    // The output is opened only now, so that bad input leaves it untouched.
    if (!freopen("lemmings.out", "w", stdout))
        eroare("nu se poate scrie lemmings.out");
    printf("%lf\n", static_cast<double>(best) / 10.0);
    if (fclose(stdout) != 0)
        eroare("nu se poate scrie lemmings.out");
    return 0;
}
