// stiva_resturi: typed integers, in the order typed, in a singly linked list. After each node go
// nodes holding its last digit, one for every later node by which it divides with a remainder
// other than 1.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

struct nod {
    int inf;
    nod* next;
};

static void eroare(const std::string& mesaj) {
    std::cerr << "stiva_resturi: " << mesaj << '\n';
    std::exit(1);
}

// Reads one typed integer. False at the end of the input, which ends the reading as the value
// that ends it would; anything but a 32-bit integer stops the program.
static bool citeste(int& v) {
    std::cin >> std::ws;
    if (std::cin.bad())
        eroare("nu se poate citi intrarea");
    if (std::cin.eof())
        return false;
    if (!(std::cin >> v))
        eroare("valoare invalida");
    return true;
}

static void afish(nod* p) {
    for (; p != nullptr; p = p->next)
        std::cout << p->inf << " ";
    std::cout << std::endl;
}

int main() {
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
    if (!std::cout)
        eroare("nu se poate scrie iesirea");
    return 0;
}
